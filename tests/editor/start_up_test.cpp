// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats/bmp.h"
#include "panel/keyboard.h"
#include "support/editor_fixture.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

namespace velimo {
namespace {

class StartUp : public test::EditorFixture {
protected:
    void SetUp() override { pf.directory = dir.path(); }
};

TEST_F(StartUp, CreationGivesTheStartValues) {
    e.start();
    EXPECT_EQ(pf.full_screen_calls, 1);
    EXPECT_EQ(e.parts().image.width(), 1920);
    EXPECT_EQ(e.parts().image.height(), 1080);
    EXPECT_EQ(test::span_count(e.parts().image, colours::black), 1920 * 1080);
    EXPECT_EQ(e.parts().renderer.centre.x, 960);
    EXPECT_EQ(e.parts().renderer.centre.y, 540);
    EXPECT_EQ(e.controls().pen_colour_button.colour(), colours::green);
    EXPECT_EQ(e.controls().pen_swatch.colour(), colours::green);
    EXPECT_EQ(e.controls().paint_colour_button.colour(), colours::aqua);
    // The tool panel docked at the bottom in the menu colour; its home is its top edge.
    EXPECT_EQ(e.controls().tool_panel.alignment(), Alignment::bottom);
    EXPECT_EQ(e.controls().tool_panel.colour(), 0x4080FFu);
    EXPECT_EQ(e.controls().tool_panel.top(), 1080 - 132);
    EXPECT_EQ(e.controls().tool_panel.width(), 1920);
    EXPECT_EQ(e.parts().auto_hide.home_top, 1080 - 132);
    EXPECT_EQ(e.controls().picture_area_height(), 1080 - 132);
    for (const Control* p : std::initializer_list<const Control*>{
             &e.controls().quit_button, &e.controls().centre_button,
             &e.controls().menu_colour_button, &e.controls().open_button, &e.controls().save_button,
             &e.controls().sweep_button, &e.controls().previous_button, &e.controls().next_button,
             &e.controls().help_button, &e.controls().stop_button, &e.controls().help_panel})
        EXPECT_EQ(p->colour(), 0xBEE496u) << p->name();
    EXPECT_EQ(e.controls().gradient_origin_button.colour(), colours::red);
    EXPECT_EQ(e.controls().help_panel.left(), (1920 - 401) / 2);
    EXPECT_EQ(e.controls().help_panel.top(), (1080 - 385) / 2);
    EXPECT_FALSE(e.controls().help_panel.visible());
    EXPECT_EQ(e.controls().centre_prompt.caption(), "");
    for (const OptionGroup* g : std::initializer_list<const OptionGroup*>{
             &e.controls().pen_colour_choice, &e.controls().paint_colour_choice,
             &e.controls().symmetry_choice, &e.controls().stroke_kind_choice,
             &e.controls().paint_mode_choice, &e.controls().colour_type_choice})
        EXPECT_EQ(g->index(), 0) << g->name();
    EXPECT_EQ(e.controls().pen_mode_list.index(), 0);
    EXPECT_EQ(e.parts().colours.mode, PenMode::copy);
    EXPECT_EQ(e.parts().history.current, -1);
    EXPECT_EQ(e.parts().history.last, -1);
    EXPECT_EQ(e.controls().counters_before_trace.caption(), "-1/-1");
    EXPECT_EQ(e.controls().counters_after_trace.caption(), " -> -1/-1");
    EXPECT_FALSE(e.controls().counters_before_trace.visible());
    EXPECT_EQ(e.parts().program_directory, dir.path());
    EXPECT_EQ(e.controls().directory_label.caption(), dir.path());
    EXPECT_EQ(e.parts().renderer.painter().clone_count, 1);
    EXPECT_EQ(e.parts().curve.mark.x, -50);
    EXPECT_EQ(e.parts().curve.sines[0], 0.0L);
    EXPECT_EQ(e.parts().curve.sines[181], 1.0L);
    EXPECT_EQ(e.parts().curve.cosines[0], 1.0L);
    EXPECT_LT(e.parts().curve.cosines[181], 1e-18L);
    EXPECT_NEAR(static_cast<double>(e.parts().curve.sines[90]),
                std::sin(90 * 3.141592653589793 / 362), 1e-15);
}

TEST_F(StartUp, CustomColoursAToP) {
    e.start();
    const std::vector<std::string> expected = {
        "ColorA=4080FF", "ColorB=DAFEE7", "ColorC=D9FAFF", "ColorD=FFE0B3",
        "ColorE=E1EAFD", "ColorF=FDE1EC", "ColorG=FDE1FB", "ColorH=DDF5FF",
        "ColorI=4080FF", "ColorJ=8AF0FF", "ColorK=FFC164", "ColorL=FFC46A",
        "ColorM=ADC6FA", "ColorN=FBC8DC", "ColorO=F9FBB7", "ColorP=B0D8F5"};
    EXPECT_EQ(e.parts().colour_dialog.custom_colours, expected);
    EXPECT_EQ(e.parts().colour_dialog.custom_values()[3], rgb(179, 224, 255));
    // The dialog opens on the colour chosen last in it.
    pf.colours = {0x112233, std::nullopt};
    EXPECT_EQ(e.parts().colour_dialog.open(), 0x112233u);
    EXPECT_EQ(e.parts().colour_dialog.open(), std::nullopt);
    EXPECT_EQ(pf.initial_colours, (std::vector<Colour>{colours::black, 0x112233}));
    EXPECT_EQ(pf.custom_colours.back().size(), 16u);
}

TEST_F(StartUp, ToolPanelContentIsCentredOnTheScreen) {
    for (auto [width, offset] : std::vector<std::pair<int, int>>{{1920, 271}, {1377, 0}}) {
        test::FakePlatform p;
        p.width = width;
        p.height = 768;
        p.directory = dir.path();
        Editor ed(p);
        ed.start();
        EXPECT_EQ(ed.controls().new_black_button.left(), 8 + offset) << width;
        EXPECT_EQ(ed.controls().menu_colour_button.left(), 1294 + offset) << width;
        EXPECT_EQ(ed.controls().counters_after_trace.left(), 1302 + offset) << width;
        EXPECT_EQ(ed.controls().pen_mode_list.left(), 677 + offset) << width;
        EXPECT_EQ(ed.controls().shadow_width_arrows.left(), 334 + offset) << width;
        EXPECT_EQ(ed.controls().centre_button.top(), 22) << width;
        EXPECT_EQ(ed.controls().tool_panel.height(), 132) << width;
        EXPECT_EQ(ed.controls().tool_panel.children.size(), 54u);
    }
}

TEST_F(StartUp, OnANarrowerScreenTheToolPanelIsScaledDownWhole) {
    for (int width : {1366, 1280, 1024}) {
        test::FakePlatform p;
        p.width = width;
        p.height = 600;
        p.directory = dir.path();
        Editor ed(p);
        ed.start();
        const double k = width / 1377.0;
        const auto& c = ed.controls();
        EXPECT_EQ(c.tool_panel.height(), std::lround(132 * k)) << width;
        EXPECT_EQ(c.tool_panel.top(), 600 - std::lround(132 * k)) << width;
        EXPECT_EQ(ed.parts().auto_hide.home_top, c.tool_panel.top()) << width;
        EXPECT_EQ(c.centre_button.left(), std::lround(749 * k)) << width;
        EXPECT_EQ(c.centre_button.width(), std::lround(56 * k)) << width;
        EXPECT_EQ(c.petals_field.font.height, std::lround(21 * k)) << width;
        for (const Control* e : c.tool_panel.children) {
            EXPECT_GE(e->left(), 0) << e->name() << " at " << width;
            EXPECT_LE(e->left() + e->width(), width) << e->name() << " at " << width;
            EXPECT_LE(e->top() + e->height(), c.tool_panel.height()) << e->name();
        }
    }
}

TEST_F(StartUp, OddScreenAndQuitPointer) {
    pf.width = 1365;
    pf.height = 767;
    e.start();
    EXPECT_EQ(e.parts().renderer.centre.x, 682);
    EXPECT_EQ(e.parts().renderer.centre.y, 383);
    e.ask_to_quit();
    EXPECT_EQ(pf.pointer_at, (Point{632, 383}));
}

TEST_F(StartUp, HelpPanelShownAndHidden) {
    e.start();
    e.controls().help_button.click();
    EXPECT_TRUE(e.controls().help_panel.visible());
    e.controls().help_button.click();
    EXPECT_FALSE(e.controls().help_panel.visible());
    e.toggle_help();
    e.controls().close_help_button.click();
    EXPECT_FALSE(e.controls().help_panel.visible());
    EXPECT_EQ(e.controls().help_text_area.lines.size(), 25u);
    EXPECT_EQ(e.controls().help_text_area.lines[0],
              "  F1 : montrer ou cacher cette aide, Echap : la fermer");
    // The help says what w and x do: the thickness steps by 4, up with w, down with x.
    EXPECT_EQ(e.controls().help_text_area.lines[23], "  w,W  => taille crayon + 4");
    EXPECT_EQ(e.controls().help_text_area.lines[24], "  x,X   => taille crayon - 4");
    // And the key that replays the making of the picture, after the melody's, with the one
    // that prints it, and the one that redraws it in the panel's symmetry; then how fingers
    // and a pen draw.
    EXPECT_EQ(e.controls().help_text_area.lines[11],
              "R : revoir la création du dessin ; Ctrl+P : l'imprimer");
    EXPECT_EQ(e.controls().help_text_area.lines[12],
              "Maj+R : tout redessiner dans la symétrie du panneau");
    EXPECT_EQ(e.controls().help_text_area.lines[13],
              "Doigts : un trait chacun ; le stylet, plus large s'il appuie");
    EXPECT_EQ(e.controls().help_text_area.lines[14],
              "fort ; sa gomme efface. Délié : appui long pour finir.");
    e.controls().tool_panel.set_visible(false);
    e.controls().thickness_field.type_text("10");
    for (auto [c, after] :
         std::vector<std::pair<char, std::string>>{{'w', "14"}, {'x', "10"}, {'x', "6"}}) {
        e.character_typed(c);
        EXPECT_EQ(e.controls().thickness_field.text(), after);
    }
}

// The undo history survives the program: started again in the same place, the last drawing is one
// F8 away and the next strokes come after it.
TEST_F(StartUp, AfterARestartF8BringsBackTheLastDrawing) {
    pf.width = 320;
    pf.height = 240;
    e.start();
    e.controls().symmetry_choice.click_select(Symmetry::single);
    for (int i = 0; i < 3; ++i) {
        e.on_press(MouseButton::left, 20 + 40 * i, 30);
        e.on_move(60 + 40 * i, 200);
        e.on_release(MouseButton::left, 60 + 40 * i, 200);
    }
    const Picture last = e.picture();
    const std::string first_file = test::contents(dir.file("~100.bmp"));
    ASSERT_FALSE(first_file.empty());
    ASSERT_FALSE(test::contents(dir.file("~102.bmp")).empty());

    // A second run in the same directory (the first one ended, or was killed).
    test::FakePlatform again;
    again.directory = dir.path();
    again.width = 320;
    again.height = 240;
    Editor next(again);
    next.parts().history.in_background = false;
    next.start();
    EXPECT_EQ(test::span_count(next.picture(), colours::black), 320 * 240);
    next.key_down(keys::f8, {});
    EXPECT_TRUE(next.picture() == last);
    next.key_down(keys::f9, {});
    next.key_down(keys::f8, {});
    EXPECT_TRUE(next.picture() == last);
    // A stroke goes after the last drawing: ~103, ~100 is kept.
    next.controls().symmetry_choice.click_select(Symmetry::single);
    next.on_press(MouseButton::left, 300, 10);
    next.on_move(310, 20);
    next.on_release(MouseButton::left, 310, 20);
    EXPECT_EQ(next.parts().history.current, 3);
    EXPECT_TRUE(read_bmp(dir.file("~103.bmp")) == next.picture());
    EXPECT_TRUE(test::contents(dir.file("~100.bmp")) == first_file);
    next.key_down(keys::f8, {});
    EXPECT_TRUE(next.picture() == last);
}

TEST_F(StartUp, TheMelodysDiagnosticsGoToStandardOutput) {
    e.start();
    testing::internal::CaptureStdout();
    e.parts().music.tone(440, 0, 0.5);  // an empty tone: the one line the synthesiser writes
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: No audio has been created yet.\n");
}

TEST_F(StartUp, ANewScreenSizeLaysEverythingOutForIt) {
    struct Case {
        int l0, h0, l1, h1;
    };
    for (const Case c : {Case{1920, 1080, 1280, 720}, Case{1280, 720, 1920, 1080},
                         Case{1920, 1080, 1080, 1920}, Case{1366, 768, 1024, 600}}) {
        const std::string what = std::to_string(c.l0) + "x" + std::to_string(c.h0) + " -> " +
                                 std::to_string(c.l1) + "x" + std::to_string(c.h1);
        test::FakePlatform p;
        p.width = c.l0;
        p.height = c.h0;
        p.directory = dir.path();
        Editor ed(p);
        ed.start();
        ed.parts().renderer.centre = {10, 20};  // a centre the user chose
        p.width = c.l1;
        p.height = c.h1;
        ed.resize(c.l1, c.h1);

        test::FakePlatform q;
        q.width = c.l1;
        q.height = c.h1;
        q.directory = dir.path();
        Editor fresh(q);
        fresh.start();
        const auto& a = ed.controls().tool_panel;
        const auto& b = fresh.controls().tool_panel;
        EXPECT_EQ(a.top(), b.top()) << what;
        EXPECT_EQ(a.width(), c.l1) << what;
        EXPECT_EQ(a.height(), b.height()) << what;
        for (std::size_t i = 0; i < a.children.size(); ++i) {
            const Control& x = *a.children[i];
            const Control& y = *b.children[i];
            EXPECT_EQ(x.left(), y.left()) << x.name() << " " << what;
            EXPECT_EQ(x.top(), y.top()) << x.name() << " " << what;
            EXPECT_EQ(x.width(), y.width()) << x.name() << " " << what;
            EXPECT_EQ(x.height(), y.height()) << x.name() << " " << what;
            EXPECT_EQ(x.font.height, y.font.height) << x.name() << " " << what;
        }
        EXPECT_EQ(ed.parts().auto_hide.home_top, fresh.parts().auto_hide.home_top) << what;
        EXPECT_EQ(ed.parts().renderer.centre, (Point{c.l1 / 2, c.h1 / 2})) << what;
        EXPECT_EQ(ed.controls().help_panel.left(), fresh.controls().help_panel.left()) << what;
        EXPECT_EQ(ed.controls().help_panel.top(), fresh.controls().help_panel.top()) << what;
        EXPECT_EQ(ed.parts().image.width(), c.l1) << what;
        EXPECT_EQ(ed.parts().image.height(), c.h1) << what;
        // The quit question's pointer goes to the new middle.
        ed.ask_to_quit();
        EXPECT_EQ(p.pointer_at, (Point{c.l1 / 2 - 50, c.h1 / 2})) << what;
    }
}

// A new screen keeps the drawing: the picture takes the new size with the old pixels at its
// top left, cut or padded with the background colour, and the change is one step of the
// history, so that F8 gives the picture before it whole.
TEST_F(StartUp, ANewScreenSizeKeepsTheDrawing) {
    pf.width = 320;
    pf.height = 240;
    e.start();
    e.controls().symmetry_choice.click_select(Symmetry::single);
    e.controls().thickness_field.type_text("3");
    auto stroke = [this](Point a, Point b) {
        e.on_press(MouseButton::left, a.x, a.y);
        e.on_move(b.x, b.y);
        e.on_release(MouseButton::left, b.x, b.y);
    };
    stroke({10, 10}, {300, 230});
    const Picture drawn = e.picture();
    ASSERT_EQ(e.parts().history.current, 0);
    // The pen mode and the drawing choice are the user's, and stay.
    e.controls().pen_mode_list.set_index_silently(4);
    e.controls().pen_mode_list.click();
    e.controls().paint_mode_choice.click_select(PaintMode::fill_while);
    pf.pointer_at = {7, 8};
    struct Step {
        int w, h;
    };
    Picture before = drawn;
    int history = 0;
    for (const Step s : {Step{200, 150}, Step{320, 240}, Step{320, 100}, Step{100, 300}}) {
        const std::string what = std::to_string(s.w) + "x" + std::to_string(s.h);
        pf.width = s.w;
        pf.height = s.h;
        e.resize(s.w, s.h);
        ++history;
        Picture expected(s.w, s.h, colours::black);
        expected.draw(0, 0, before);
        EXPECT_TRUE(e.picture() == expected) << what;
        EXPECT_EQ(e.parts().renderer.centre, (Point{s.w / 2, s.h / 2})) << what;
        EXPECT_EQ(e.parts().history.current, history) << what;
        EXPECT_TRUE(read_bmp(e.parts().history.file(history)) == expected) << what;
        EXPECT_EQ(e.controls().paint_mode_choice.value(), PaintMode::fill_while) << what;
        EXPECT_EQ(e.parts().colours.mode, PenMode::xor_pen) << what;
        EXPECT_EQ(pf.pointer_at, (Point{7, 8})) << what;
        EXPECT_EQ(e.parts().image.pen_colour(), e.parts().colours.pen) << what;
        before = expected;
    }
    // Back on a screen of the first size, F8 as many times as screens came: the first
    // picture, whole.
    pf.width = 320;
    pf.height = 240;
    e.resize(320, 240);
    for (int i = 0; i < 5; ++i) e.key_down(keys::f8, {});
    EXPECT_TRUE(e.picture() == drawn);
    // The same size again changes nothing, not even a centre the user chose.
    e.parts().renderer.centre = {11, 12};
    const int current = e.parts().history.current;
    e.resize(320, 240);
    EXPECT_TRUE(e.picture() == drawn);
    EXPECT_EQ(e.parts().history.current, current);
    EXPECT_EQ(e.parts().renderer.centre, (Point{11, 12}));
}

// A picture with nothing drawn on it changes size without taking a place in the undo history (the
// window's sizes at start-up, a new picture on a new screen).
TEST_F(StartUp, ABlankPictureChangesSizeWithoutAHistoryStep) {
    pf.width = 320;
    pf.height = 240;
    e.start();
    for (const int w : {300, 320}) {
        pf.width = w;
        e.resize(w, 240);
        EXPECT_EQ(e.picture().width(), w);
        EXPECT_EQ(test::span_count(e.picture(), colours::black), w * 240);
    }
    EXPECT_EQ(e.parts().history.current, -1);
    EXPECT_TRUE(test::contents(dir.file("~100.bmp")).empty());
    // On white, white is the blank.
    e.controls().new_white_button.click();
    pf.width = 200;
    e.resize(200, 240);
    EXPECT_EQ(test::span_count(e.picture(), colours::white), 200 * 240);
    EXPECT_EQ(e.parts().history.current, -1);
}

// A stroke held while the screen changes ends on the picture it was drawn on, with its own
// history picture, before the change's.
TEST_F(StartUp, AStrokeHeldThroughANewScreenEndsFirst) {
    pf.width = 320;
    pf.height = 240;
    e.start();
    e.controls().symmetry_choice.click_select(Symmetry::single);
    e.on_press(MouseButton::left, 10, 100);
    e.on_move(300, 100);
    pf.width = 200;
    pf.height = 150;
    e.resize(200, 150);
    EXPECT_FALSE(e.parts().mouse_stroke.stroke_held);
    EXPECT_EQ(e.parts().history.current, 1);
    const Picture whole = read_bmp(e.parts().history.file(0));
    EXPECT_EQ(whole.width(), 320);
    EXPECT_NE(whole.pixel(250, 100), colours::black);
    Picture expected(200, 150);
    expected.draw(0, 0, whole);
    EXPECT_TRUE(e.picture() == expected);
}

TEST_F(StartUp, APanelThatSlidOutOfSightStaysOutOfSightOnANewScreen) {
    pf.width = 1920;
    pf.height = 1080;
    e.start();
    auto& p = e.controls().tool_panel;
    p.set_alignment(Alignment::none);
    p.set_top(1080);
    pf.width = 1280;
    pf.height = 720;
    e.resize(1280, 720);
    EXPECT_TRUE(p.visible());
    EXPECT_EQ(p.top(), 720);
    EXPECT_EQ(e.controls().picture_area_height(), 720);
    e.parts().auto_hide.toggle();  // brought home: the new home
    EXPECT_EQ(p.top(), 720 - p.height());
    EXPECT_EQ(e.parts().auto_hide.home_top, 720 - p.height());
}

}  // namespace
}  // namespace velimo
