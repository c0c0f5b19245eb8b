// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "base/error.h"
#include "base/numbers.h"
#include "editor/replay.h"
#include "formats/bmp.h"
#include "support/arrows.h"
#include "support/editor_fixture.h"
#include "support/fake_platform.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

namespace velimo {
namespace {

using test::differences;
using test::span_count;

class MouseStrokes : public test::EditorFixture {
protected:
    Picture background;
    void SetUp() override {
        start(200, 160);
        set_seed(3);
        e.controls().thickness_field.type_text("1");
        // A background of random colours: any pixel left over by a rubber band shows.
        background = test::random_picture(200, 160, 9);
        e.parts().image.draw(0, 0, background);
    }
    void type(StrokeKind t) { e.controls().stroke_kind_choice.click_select(t); }
    void symmetry(Symmetry s) { e.controls().symmetry_choice.click_select(s); }
    void click(MouseButton button, int x, int y) {
        e.on_press(button, x, y);
        e.on_release(button, x, y);
    }
};

TEST_F(MouseStrokes, APressAndReleaseWithoutMoveDrawsNothingButEndsAStroke) {
    for (StrokeKind t : {StrokeKind::freehand, StrokeKind::fan, StrokeKind::dots}) {
        type(t);
        const int before = e.parts().history.last;
        const Colour colour = e.parts().colours.pen;
        click(MouseButton::left, 50, 60);
        EXPECT_EQ(differences(e.parts().image, background), 0) << int(t);
        EXPECT_EQ(e.parts().history.last, before + 1) << int(t);
        EXPECT_EQ(e.parts().colours.previous_pen, colour) << int(t);
        EXPECT_NE(e.parts().colours.pen, colour) << int(t);
        EXPECT_EQ(e.controls().pen_colour_button.colour(), e.parts().colours.pen);
        EXPECT_EQ(e.controls().pen_swatch.colour(), e.parts().colours.pen);
        EXPECT_FALSE(e.parts().mouse_stroke.stroke_held);
    }
}

TEST_F(MouseStrokes, TheRubberBandLeavesNoTraceAndTheFinalLineIsPmCopy) {
    symmetry(Symmetry::rosette);  // 24 petals
    type(StrokeKind::lines);
    e.controls().pen_mode_list.set_index_silently(4);
    e.controls().pen_mode_list.click();  // PenMode::xor_pen chosen: the final line ignores it
    e.on_press(MouseButton::left, 120, 90);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{125, 95}, {140, 70}, {60, 100}})
        e.on_move(x, y);
    EXPECT_GT(differences(e.parts().image, background), 0);
    e.on_press(MouseButton::middle, 60, 100);  // cancel
    EXPECT_EQ(differences(e.parts().image, background), 0);
    EXPECT_FALSE(e.parts().mouse_stroke.line_pending);
    e.on_press(MouseButton::middle, 60, 100);  // nothing left to cancel: nothing drawn
    EXPECT_EQ(differences(e.parts().image, background), 0);

    symmetry(Symmetry::single);
    e.on_press(MouseButton::left, 20, 30);
    e.on_move(70, 40);
    e.on_move(90, 50);
    e.on_press(MouseButton::left, 90, 50);
    Picture expected = background;
    expected.set_pen_colour(e.parts().colours.pen);
    expected.move_to(20, 30);
    expected.line_to(90, 50);
    EXPECT_EQ(differences(e.parts().image, expected), 0);
    EXPECT_FALSE(e.parts().mouse_stroke.line_pending);
}

TEST_F(MouseStrokes, RightButtonInTheLineKinds) {
    symmetry(Symmetry::single);
    // A chosen pen colour: a release between the two presses would draw a new random one.
    e.controls().pen_colour_choice.click_select(ColourSource::chosen);
    // Kind 1: a right press cancels the band and its release does not toggle the panel.
    type(StrokeKind::lines);
    e.on_press(MouseButton::left, 20, 30);
    e.on_release(MouseButton::left, 20, 30);
    e.on_move(60, 70);
    e.on_press(MouseButton::right, 60, 70);
    e.on_release(MouseButton::right, 60, 70);
    EXPECT_EQ(differences(e.parts().image, background), 0);
    EXPECT_TRUE(e.controls().tool_panel.visible());
    // Kind 4: the right button neither cancels nor toggles; the middle one cancels.
    type(StrokeKind::lozenges);
    e.on_press(MouseButton::left, 20, 30);
    e.on_move(60, 70);
    e.on_press(MouseButton::right, 60, 70);
    e.on_release(MouseButton::right, 60, 70);
    EXPECT_TRUE(e.parts().mouse_stroke.line_pending);
    EXPECT_TRUE(e.controls().tool_panel.visible());
    e.on_press(MouseButton::middle, 60, 70);
    EXPECT_FALSE(e.parts().mouse_stroke.line_pending);
    EXPECT_EQ(differences(e.parts().image, background), 0);
}

TEST_F(MouseStrokes, RightButtonInKindsZeroTwoThreeTogglesThePanel) {
    for (StrokeKind t : {StrokeKind::freehand, StrokeKind::fan, StrokeKind::dots}) {
        type(t);
        const int before = e.parts().history.last;
        e.on_press(MouseButton::right, 50, 50);
        e.on_move(80, 90);
        e.on_release(MouseButton::right, 80, 90);
        EXPECT_EQ(differences(e.parts().image, background), 0) << int(t);
        EXPECT_EQ(e.parts().history.last, before + 1);
        EXPECT_FALSE(e.controls().tool_panel.visible()) << int(t);
        EXPECT_FALSE(e.parts().auto_hide.armed);
        e.parts().auto_hide.toggle();
    }
}

TEST_F(MouseStrokes, FanSegmentsAllStartAtThePressPoint) {
    symmetry(Symmetry::single);
    type(StrokeKind::fan);
    e.on_press(MouseButton::left, 100, 80);
    Picture expected = background;
    expected.set_pen_colour(e.parts().colours.pen);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{150, 80}, {120, 20}, {40, 140}}) {
        e.on_move(x, y);
        expected.move_to(100, 80);
        expected.line_to(x, y);
    }
    EXPECT_EQ(differences(e.parts().image, expected), 0);
}

TEST_F(MouseStrokes, PointsPutOneUnrepeatedDotPerMoveWithTheCanvasPen) {
    symmetry(Symmetry::rosette);
    type(StrokeKind::dots);
    e.parts().image.set_pen_colour(colours::white);
    e.parts().image.set_brush_colour(colours::red);
    e.parts().image.set_pen_width(1);
    e.on_press(MouseButton::left, 30, 30);
    e.on_move(40, 40);
    e.on_move(60, 40);
    Picture expected = background;
    expected.set_pen_colour(colours::white);
    expected.set_brush_colour(colours::red);
    expected.ellipse(38, 38, 42, 42);
    expected.ellipse(58, 38, 62, 42);
    EXPECT_EQ(differences(e.parts().image, expected), 0);
    EXPECT_EQ(e.parts().renderer.painter().images_painted(), 0);
}

TEST_F(MouseStrokes, PaintModesFillAtThePressAndItsImagesAndMovesDrawNothing) {
    e.parts().image.set_brush_colour(colours::black);
    e.parts().image.fill_rect({0, 0, 200, 160});
    symmetry(Symmetry::quarters);  // four quarters around (100, 80)
    type(StrokeKind::freehand);
    e.controls().paint_mode_choice.click_select(PaintMode::fill_while);
    e.parts().colours.paint = colours::aqua;
    e.parts().image.set_pen_colour(colours::white);
    e.parts().image.move_to(0, 40);  // a white line splits the picture into bands
    e.parts().image.line_to(200, 40);
    e.on_press(MouseButton::left, 10, 10);
    // The four images: (10,10) and (190,10) in the top band, (190,150), (10,150) below.
    EXPECT_EQ(e.parts().image.pixel(10, 10), colours::aqua);
    EXPECT_EQ(e.parts().image.pixel(10, 150), colours::aqua);
    EXPECT_EQ(span_count(e.parts().image, colours::aqua), 200 * 160 - 200);
    const Picture after = e.parts().image;
    e.on_move(30, 30);
    e.on_move(60, 30);
    EXPECT_EQ(differences(e.parts().image, after), 0);
    // The release draws the next random paint colour.
    e.on_release(MouseButton::left, 60, 30);
    EXPECT_NE(e.parts().colours.paint, colours::aqua);
    EXPECT_EQ(e.controls().paint_colour_button.colour(), e.parts().colours.paint);
}

TEST_F(MouseStrokes, CentrePick) {
    type(StrokeKind::freehand);
    e.parts().auto_hide.armed = true;
    e.controls().centre_button.click();
    EXPECT_EQ(e.controls().centre_prompt.caption(), "clik au centre");
    EXPECT_EQ(pf.cursor, Cursor::cross);
    EXPECT_FALSE(e.parts().auto_hide.armed);
    e.on_press(MouseButton::left, 33, 44);
    e.on_move(50, 60);
    EXPECT_EQ(e.parts().renderer.centre.x, 33);
    EXPECT_EQ(e.parts().renderer.centre.y, 44);
    EXPECT_EQ(differences(e.parts().image, background), 0);
    e.on_release(MouseButton::left, 50, 60);
    EXPECT_FALSE(e.parts().pointer.centre_pick);
    EXPECT_EQ(e.controls().centre_prompt.caption(), "");
    EXPECT_EQ(pf.cursor, Cursor::arrow);
    // In the curve kind the release goes to the curve tool: the pick stays pending.
    type(StrokeKind::elliptic_curve);
    e.arm_centre_pick();
    click(MouseButton::left, 70, 80);
    EXPECT_TRUE(e.parts().pointer.centre_pick);
    EXPECT_EQ(e.controls().centre_prompt.caption(), "clik au centre");
    e.on_press(MouseButton::left, 71, 81);
    EXPECT_EQ(e.parts().renderer.centre.x, 71);
    EXPECT_EQ(e.parts().curve.point_count, 0);
}

TEST_F(MouseStrokes, ALeftReleaseWithThePanelAtHomeArmsTheAutoHide) {
    type(StrokeKind::freehand);
    click(MouseButton::middle, 10, 10);
    EXPECT_FALSE(e.parts().auto_hide.armed);
    click(MouseButton::left, 10, 10);
    EXPECT_TRUE(e.parts().auto_hide.armed);
    e.parts().auto_hide.disarm();
    e.controls().tool_panel.set_alignment(Alignment::none);
    e.controls().tool_panel.set_top(e.parts().auto_hide.home_top + 5);
    click(MouseButton::left, 10, 10);
    EXPECT_FALSE(e.parts().auto_hide.armed);
    e.controls().tool_panel.set_top(e.parts().auto_hide.home_top);
    e.controls().tool_panel.set_visible(false);
    click(MouseButton::left, 10, 10);
    EXPECT_FALSE(e.parts().auto_hide.armed);
}

TEST_F(MouseStrokes, FreehandFollowsThePointer) {
    symmetry(Symmetry::single);
    type(StrokeKind::freehand);
    e.on_press(MouseButton::left, 10, 10);
    e.on_move(30, 10);
    e.on_move(30, 50);
    Picture expected = background;
    expected.set_pen_colour(e.parts().colours.pen);
    expected.move_to(10, 10);
    expected.line_to(30, 10);
    expected.line_to(30, 50);
    EXPECT_EQ(differences(e.parts().image, expected), 0);
    EXPECT_EQ(e.parts().mouse_stroke.start, (Point{30, 50}));
    EXPECT_EQ(e.parts().pointer.position.x, 30);
}

TEST_F(MouseStrokes, TheCentreMarkShowsOnlyWhileTheCentreIsChosenAndNeverInThePicture) {
    EXPECT_FALSE(e.centre_mark().visible);  // nothing at start
    symmetry(Symmetry::rosette);
    e.controls().petals_field.type_text("6");
    e.arm_centre_pick();
    CentreMark m = e.centre_mark();
    EXPECT_TRUE(m.visible);
    EXPECT_EQ(m.centre, e.parts().renderer.centre);
    EXPECT_EQ(m.rays, 6);
    // The axes follow the symmetry.
    const std::vector<std::tuple<Symmetry, int, bool, bool, bool>> axes = {
        {Symmetry::stained_glass, 6, true, false, false},
        {Symmetry::vertical_mirror, 0, false, true, false},
        {Symmetry::quarters, 0, false, true, true},
        {Symmetry::single, 0, false, false, false}};
    for (auto [s, rays, mirrored_rays, vertical, horizontal] : axes) {
        symmetry(s);
        e.arm_centre_pick();
        m = e.centre_mark();
        EXPECT_EQ(m.rays, rays) << int(s);
        EXPECT_EQ(m.mirrored_rays(), mirrored_rays) << int(s);
        EXPECT_EQ(m.vertical(), vertical) << int(s);
        EXPECT_EQ(m.horizontal(), horizontal) << int(s);
    }
    // The click sets the centre; the release ends the choice and the mark; the history
    // picture is the picture as it was, with no mark in it.
    const Picture before = e.parts().image;
    e.on_press(MouseButton::left, 33, 44);
    EXPECT_EQ(e.centre_mark().centre, (Point{33, 44}));
    e.on_release(MouseButton::left, 33, 44);
    EXPECT_FALSE(e.centre_mark().visible);
    EXPECT_EQ(differences(read_bmp(e.parts().history.current_file), before), 0);
    EXPECT_EQ(differences(e.parts().image, before), 0);
}

// ---- Strokes that end without their release ----

TEST_F(MouseStrokes, AModalBoxEndsTheStrokeItInterrupts) {
    // Escape in the middle of a stroke: "Quitter ?" opens, the button goes up while it is
    // shown (the box takes the release), the answer is no.
    symmetry(Symmetry::single);
    type(StrokeKind::freehand);
    const int before = e.parts().history.last;
    e.on_press(MouseButton::left, 20, 20);
    e.on_move(60, 20);
    const Picture stroke = e.parts().image;
    pf.answers = {false};
    e.key_down(27, {});
    ASSERT_EQ(pf.questions.size(), 1u);
    EXPECT_FALSE(e.parts().mouse_stroke.stroke_held);
    // The stroke's history picture, written as its release would have.
    EXPECT_EQ(e.parts().history.last, before + 1);
    EXPECT_EQ(differences(read_bmp(e.parts().history.current_file), stroke), 0);
    // The pointer then draws nothing.
    e.on_move(60, 90);
    e.on_move(150, 90);
    EXPECT_EQ(differences(e.parts().image, stroke), 0);
    // Every box the parts open does the same: a message, the dialogs.
    for (auto open :
         std::vector<std::function<void()>>{[&] { e.parts().platform.message("m"); },
                                            [&] { e.parts().platform.choose_colour(0, {}); },
                                            [&] { e.parts().platform.save_dialog({}); },
                                            [&] { e.parts().platform.open_dialog({}); }}) {
        e.on_press(MouseButton::left, 30, 30);
        const int n = e.parts().history.last;
        open();
        EXPECT_FALSE(e.parts().mouse_stroke.stroke_held);
        EXPECT_EQ(e.parts().history.last, std::min(n + 1, 9));
    }
}

TEST_F(MouseStrokes, AMoveWithNoButtonHeldEndsAStrokeWhoseReleaseWentElsewhere) {
    symmetry(Symmetry::single);
    type(StrokeKind::fan);
    e.controls().pen_colour_choice.click_select(ColourSource::random);
    const int before = e.parts().history.last;
    e.on_press(MouseButton::left, 100, 80);
    e.on_move(150, 80);
    const Picture stroke = e.parts().image;
    const Colour colour = e.parts().colours.pen;
    e.on_move(120, 20, false);
    EXPECT_FALSE(e.parts().mouse_stroke.stroke_held);
    EXPECT_EQ(differences(e.parts().image, stroke), 0);
    EXPECT_EQ(e.parts().history.last, before + 1);
    EXPECT_EQ(differences(read_bmp(e.parts().history.current_file), stroke), 0);
    EXPECT_NE(e.parts().colours.pen, colour);  // the next random colour, as after a release
    // No button went up: the panel neither toggles nor arms.
    EXPECT_TRUE(e.controls().tool_panel.visible());
    EXPECT_FALSE(e.parts().auto_hide.armed);
    // Moves with no stroke write nothing more; a line's rubber band still follows them.
    e.on_move(130, 30, false);
    EXPECT_EQ(e.parts().history.last, before + 1);
    type(StrokeKind::lines);
    click(MouseButton::left, 20, 20);
    e.on_move(60, 70, false);
    EXPECT_TRUE(e.parts().mouse_stroke.line_pending);
    EXPECT_TRUE(e.parts().mouse_stroke.rubber_band_shown());
}

TEST_F(MouseStrokes, AFailureDuringAStrokeEndsItAndIsReportedOnce) {
    // A spiral factor that does not read (the settings file can put anything there).
    symmetry(Symmetry::rosette);
    e.controls().spiral_box.click_check(true);
    e.controls().factor_field.type_text("abc");
    for (StrokeKind t : {StrokeKind::freehand, StrokeKind::lines}) {
        type(t);
        const int before = e.parts().history.last;
        e.on_press(MouseButton::left, 50, 50);
        int failures = 0;
        for (int x = 60; x < 100; x += 10) {
            try {
                e.on_move(x, 60);
            } catch (const Error& err) {
                ++failures;
                // Cleaned of all but its digits, the text is empty.
                EXPECT_EQ(std::string(err.what()), "'' n'est pas une valeur entière correcte");
            }
        }
        EXPECT_EQ(failures, 1) << int(t);
        EXPECT_FALSE(e.parts().mouse_stroke.stroke_held) << int(t);
        EXPECT_FALSE(e.parts().mouse_stroke.line_pending) << int(t);
        EXPECT_EQ(e.parts().history.last, before + 1) << int(t);
        EXPECT_EQ(differences(e.parts().image, background), 0) << int(t);
        e.on_release(MouseButton::left, 90, 60);
    }
    // A fill that fails at the press: the stroke ends there too.
    type(StrokeKind::freehand);
    e.controls().paint_mode_choice.click_select(PaintMode::fill_while);
    EXPECT_THROW(e.on_press(MouseButton::left, 50, 50), Error);
    EXPECT_FALSE(e.parts().mouse_stroke.stroke_held);
}

// A fill point's images fill each region once: an image whose seed lies in a region an
// earlier image of the same click filled is skipped, and the picture is the one that filling
// at every image gives (the same drawing with its fills recorded, which fills every image).
TEST(FillPoints, ARegionFilledByAnEarlierImageOfTheClickIsNotFilledAgain) {
    struct Case {
        const char* name;
        Symmetry symmetry;
        bool spiral, shadow;
        int clones;
        PaintMode mode;
        bool brush_is_border;  // the paint colour is the pen's
        int pen_mode_line;     // the pen-mode list's line the loops are drawn with
        bool skips;            // some images are skipped
    };
    const std::vector<Case> cases = {
        {"vitrail, spiral, shadow", Symmetry::stained_glass, true, true, 0, PaintMode::fill_until,
         false, 0, true},
        {"rosace, spiral, shadow", Symmetry::rosette, true, true, 0, PaintMode::fill_until, false,
         0, true},
        {"rosace, clones, xor", Symmetry::rosette, false, false, 3, PaintMode::fill_until, false, 4,
         true},
        {"quarters", Symmetry::quarters, false, false, 0, PaintMode::fill_until, false, 0, true},
        {"the brush of the border colour", Symmetry::rosette, true, false, 0, PaintMode::fill_until,
         true, 0, false},
        {"while the colour is the same", Symmetry::stained_glass, true, true, 0,
         PaintMode::fill_while, false, 0, false},
    };
    for (const Case& c : cases) {
        auto draw = [&c](bool recorded, std::int64_t* skipped) {
            test::TempDir dir;
            test::FakePlatform pf;
            pf.directory = dir.path();
            pf.width = 240;
            pf.height = 180;
            Editor e(pf);
            e.parts().history.in_background = false;
            e.start();
            set_seed(11);
            DrawingLog log;
            if (recorded) e.parts().image.record_into(&log);
            PanelControls& k = e.controls();
            k.symmetry_choice.click_select(c.symmetry);
            if (c.spiral) {
                k.spiral_box.click_check(true);
                test::set_by_arrows(e, k.turns_arrows, 20);
            }
            if (c.shadow) k.shadow_1_box.click_check(true);
            if (c.clones) test::set_by_arrows(e, k.clones_arrows, c.clones);
            e.user_index(k.pen_mode_list, c.pen_mode_line);
            // Fifteen freehand loops.
            for (int loop = 0; loop < 15; ++loop) {
                const double cx = 60 + (loop * 37) % 120, cy = 45 + (loop * 23) % 90;
                const double r = 8 + loop % 5 * 4;
                e.on_press(MouseButton::left, int(cx + r), int(cy));
                for (int a = 1; a <= 24; ++a)
                    e.on_move(int(std::lround(cx + r * std::cos(a * M_PI / 12))),
                              int(std::lround(cy + r * std::sin(a * M_PI / 12))));
                e.on_release(MouseButton::left, int(cx + r), int(cy));
            }
            k.paint_mode_choice.click_select(c.mode);
            if (c.brush_is_border) e.parts().colours.paint = e.parts().colours.pen;
            const std::int64_t before = e.parts().image.fills_skipped();
            e.on_press(MouseButton::left, 5, 5);
            e.on_release(MouseButton::left, 5, 5);
            if (skipped) *skipped = e.parts().image.fills_skipped() - before;
            e.parts().image.record_into(nullptr);
            return Picture(e.picture());
        };
        std::int64_t skipped = 0, skipped_recorded = 0;
        const Picture batched = draw(false, &skipped);
        const Picture each_image = draw(true, &skipped_recorded);
        EXPECT_EQ(differences(batched, each_image), 0) << c.name;
        EXPECT_EQ(skipped_recorded, 0) << c.name;
        EXPECT_EQ(skipped > 0, c.skips) << c.name << ": " << skipped;
    }
}

// A fill point of ten thousand images goes on in slices of bounded work: after each, "stop"
// is looked at (the platform's handle_stop, as during the sweep); a stop ends it where it is.
// Unstopped it ends on the picture of filling at every image; stopped or not, its journal
// replays to the same picture.
TEST(FillPoints, ALongFillGoesOnInSlicesAndStopEndsItWhereItIs) {
    struct Run {
        Picture picture;
        std::vector<std::int64_t> slices;  // the work at each look at "stop"
        std::int64_t images = 0;
        Picture replayed;
    };
    // `seeded`: the random colours those of a fixed seed (which the journal does not know:
    // not replayed then).
    auto run = [](bool recorded, int stop_at, bool seeded) {
        Run out;
        test::TempDir dir;
        test::FakePlatform pf;
        pf.directory = dir.path();
        pf.width = 200;
        pf.height = 150;
        Editor e(pf);
        e.parts().history.in_background = false;
        e.start();
        if (seeded) set_seed(4);
        DrawingLog log;
        if (recorded) e.parts().image.record_into(&log);
        PanelControls& k = e.controls();
        for (int loop = 0; loop < 6; ++loop) {
            const int cx = 30 + loop * 25, cy = 40 + loop % 3 * 30;
            e.on_press(MouseButton::left, cx, cy);
            e.on_move(cx + 15, cy + 10);
            e.on_move(cx, cy + 20);
            e.on_release(MouseButton::left, cx - 10, cy);
        }
        test::set_by_arrows(e, k.petals_arrows, 100);
        // Through the entry points, so that the journal has it all.
        e.user_check(k.spiral_box, true);
        test::set_by_arrows(e, k.turns_arrows, 100);
        e.user_check(k.shadow_1_box, true);
        e.user_index(k.paint_mode_choice, static_cast<int>(PaintMode::fill_until));
        SymmetricRenderer& r = e.parts().renderer;
        const std::int64_t images = r.painter().images_painted();
        out.slices.push_back(r.work());
        pf.during_sweep = [&] {
            out.slices.push_back(r.work());
            if (int(out.slices.size()) - 1 == stop_at) e.user_click(k.stop_button);
        };
        e.on_press(MouseButton::left, 3, 3);
        pf.during_sweep = nullptr;
        out.slices.push_back(r.work());
        e.on_release(MouseButton::left, 3, 3);
        e.parts().image.record_into(nullptr);
        out.images = r.painter().images_painted() - images;
        out.picture = e.picture();
        if (!seeded) {
            Replay replay(e.journal().bytes());
            replay.to_end();
            out.replayed = replay.picture();
        }
        return out;
    };
    const Run stepped = run(false, -1, true), each_image = run(true, -1, true),
              unseeded = run(false, -1, false), stopped = run(false, 1, false);
    // Unstopped: every image, the picture of filling at each, in several slices.
    EXPECT_EQ(stepped.images, 100 * 100);
    EXPECT_EQ(differences(stepped.picture, each_image.picture), 0);
    ASSERT_GE(stepped.slices.size(), 4u);
    // No slice does more than its share and one image (4096, and a fill of at most the
    // whole picture).
    for (std::size_t i = 1; i < stepped.slices.size(); ++i)
        EXPECT_LE(stepped.slices[i] - stepped.slices[i - 1],
                  SymmetricRenderer::kSliceWork + 4096 + 200 * 150)
            << i;
    // Stopped at the first look: the images after it are not drawn.
    EXPECT_LT(stopped.images, stepped.images);
    EXPECT_GT(stopped.images, 0);
    // Each journal replays to its own picture.
    EXPECT_EQ(differences(unseeded.replayed, unseeded.picture), 0);
    EXPECT_EQ(differences(stopped.replayed, stopped.picture), 0);
}

TEST_F(MouseStrokes, ANewPictureEndsWhatWasBeingDrawnFirst) {
    symmetry(Symmetry::rosette);  // 24 petals around (100, 80)
    type(StrokeKind::freehand);
    const int before = e.parts().history.last;
    e.on_press(MouseButton::left, 150, 80);
    e.on_move(160, 85);
    const Picture stroke = e.parts().image;
    e.key_down(69, {});  // E, the button still held
    EXPECT_FALSE(e.parts().mouse_stroke.stroke_held);
    // The stroke into the history, then the new picture as a step of its own.
    History& h = e.parts().history;
    EXPECT_EQ(h.last, before + 2);
    EXPECT_EQ(differences(read_bmp(h.file((h.current + 9) % 10)), stroke), 0);
    EXPECT_EQ(test::span_count(read_bmp(h.current_file), colours::black), 200 * 160);
    // The new picture moved the pointer to the centre: that move draws no star into it.
    const Picture empty = e.parts().image;
    EXPECT_EQ(test::span_count(empty, colours::black), 200 * 160);
    e.on_move(pf.pointer_at.x, pf.pointer_at.y);
    e.on_move(130, 40);
    EXPECT_EQ(differences(e.parts().image, empty), 0);
    e.on_release(MouseButton::left, 130, 40);

    // A line's rubber band goes with the old picture: the new one gets none of it.
    type(StrokeKind::lines);
    click(MouseButton::left, 20, 20);
    e.on_move(60, 70);
    e.new_picture();
    EXPECT_FALSE(e.parts().mouse_stroke.line_pending);
    e.on_move(90, 30);
    EXPECT_EQ(test::span_count(e.parts().image, colours::black), 200 * 160);

    // A curve in progress ends as a right release would: rubber arc and mark off, the curve
    // into the history, nothing of it on the new picture.
    e.parts().image.draw(0, 0, background);
    type(StrokeKind::elliptic_curve);
    for (Point p : {Point{40, 120}, Point{40, 40}, Point{120, 40}}) {
        e.on_move(p.x, p.y);
        click(MouseButton::left, p.x, p.y);
    }
    e.on_move(150, 90);
    const int curve = e.parts().history.last;
    e.new_picture();
    EXPECT_EQ(e.parts().curve.point_count, 0);
    EXPECT_EQ(e.parts().history.last, curve + 2);  // the curve, then the new picture
    const Picture arc = read_bmp(h.file((h.current + 9) % 10));
    Picture expected = background;
    {
        test::FakePlatform p;
        p.width = 200;
        p.height = 160;
        p.directory = dir.path();
        Editor alone(p);
        alone.start();
        alone.parts().image.draw(0, 0, background);
        alone.parts().curve.arc(
            {40, 120}, {40, 40}, {120, 40}, PenMode::copy, e.parts().colours.pen,
            read_integer(e.controls().thickness_field.text()), alone.stroke_settings());
        expected = alone.parts().image;
    }
    EXPECT_EQ(differences(arc, expected), 0);
    e.on_move(60, 60);
    EXPECT_EQ(test::span_count(e.parts().image, colours::black), 200 * 160);
}

// ---- Rubber bands taken off as they were drawn ----

TEST_F(MouseStrokes, ARubberBandComesOffWithWhatItWasDrawnWith) {
    struct Case {
        const char* what;
        std::function<void()> change;  // between two moves of the band
    };
    const std::vector<Case> cases = {
        {"petal count", [&] { e.controls().petals_field.type_text("12"); }},
        {"symmetry", [&] { e.controls().symmetry_choice.click_select(Symmetry::stained_glass); }},
        {"pen colour", [&] { e.parts().colours.pen = 0x123456; }},
        {"thickness", [&] { e.controls().thickness_field.type_text("5"); }},
        {"centre",
         [&] {
             e.parts().renderer.centre = {70, 30};
         }},
        {"random thickness", [&] { e.controls().random_width_box.click_check(true); }},
    };
    e.controls().pen_colour_choice.click_select(ColourSource::chosen);
    for (const Case& c : cases) {
        e.parts().image.draw(0, 0, background);
        symmetry(Symmetry::rosette);
        e.controls().petals_field.type_text("24");
        e.controls().thickness_field.type_text("1");
        e.controls().random_width_box.click_check(false);
        e.parts().colours.pen = colours::green;
        e.parts().renderer.centre = {100, 80};
        type(StrokeKind::lines);
        const int before = e.parts().history.last;
        click(MouseButton::left, 120, 90);
        e.on_move(140, 70);
        c.change();
        e.on_move(60, 100);
        e.on_move(70, 110);
        // Cancelled with a right click: nothing of the bands stays, nor in the history.
        click(MouseButton::right, 70, 110);
        EXPECT_EQ(differences(e.parts().image, background), 0) << c.what;
        EXPECT_EQ(e.parts().history.last, std::min(before + 2, 9)) << c.what;
        EXPECT_EQ(differences(read_bmp(e.parts().history.current_file), background), 0) << c.what;
    }
}

TEST_F(MouseStrokes, ALineWithoutAMoveBetweenItsPressesRunsFromItsFirstEnd) {
    symmetry(Symmetry::single);
    e.controls().pen_colour_choice.click_select(ColourSource::chosen);
    type(StrokeKind::lines);
    click(MouseButton::left, 10, 10);  // an earlier line, to leave an old band's ends
    e.on_move(100, 100);
    click(MouseButton::left, 100, 100);
    e.parts().image.draw(0, 0, background);
    click(MouseButton::left, 20, 30);
    click(MouseButton::left, 90, 50);
    Picture expected = background;
    expected.set_pen_colour(e.parts().colours.pen);
    expected.move_to(20, 30);
    expected.line_to(90, 50);
    EXPECT_EQ(differences(e.parts().image, expected), 0);
    // Cancelled before any move: there is no band to take off.
    e.parts().image.draw(0, 0, background);
    click(MouseButton::left, 40, 40);
    click(MouseButton::right, 40, 40);
    EXPECT_EQ(differences(e.parts().image, background), 0);
}

}  // namespace
}  // namespace velimo
