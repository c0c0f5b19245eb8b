// SPDX-License-Identifier: GPL-3.0-or-later
// Posters: the journal's picture drawn again N times larger, saved from "Sauve" and printed.
#include "editor/poster.h"

#include <gtest/gtest.h>

#include <map>

#include "base/error.h"
#include "base/random.h"
#include "editor/editor.h"
#include "editor/journal.h"
#include "editor/replay.h"
#include "formats/picture_files.h"
#include "panel/keyboard.h"
#include "support/fake_platform.h"
#include "support/pictures.h"
#include "support/poster_drawing.h"
#include "support/temp_dir.h"

namespace velimo::test {
namespace {

class Posters : public ::testing::Test {
protected:
    TempDir dir;
    FakePlatform pf;
    Editor e{pf};

    Posters() { e.parts().history.in_background = false; }
    ~Posters() override { replace_clock(0); }

    void stroke(std::initializer_list<Point> points) {
        auto p = points.begin();
        e.on_press(MouseButton::left, p->x, p->y);
        for (++p; p != points.end(); ++p) e.on_move(p->x, p->y);
        e.on_release(MouseButton::left, (points.end() - 1)->x, (points.end() - 1)->y);
    }
    // Start-up on a screen of w × h, and a stroke.
    void start(int w, int h) {
        pf.directory = dir.path();
        pf.width = w;
        pf.height = h;
        e.start();
        e.on_activation();
        stroke({{w / 4, h / 4}, {w / 2, h / 3}, {w - 5, h - 3}});
        // The generic name taken: "Sauve" proposes the next one without a word.
        write(e.controls().directory_label.caption() + "image.bmp", "x");
    }
};

// The drawing of every kind, with its colours drawn from a few seeds: at a scale of 1 the
// live picture bit for bit; larger, the replay takes the same road (its own picture is the
// live one) and the poster, made smaller again, is the picture within 25 dB.
TEST_F(Posters, ThePosterIsTheDrawingNTimesLarger) {
    for (std::uint32_t seed : {1u, 7u, 2024u}) {
        replace_clock(seed);
        TempDir here;
        FakePlatform platform;
        Editor editor(platform);
        editor.parts().history.in_background = false;
        PosterDrawing(editor, platform, here).draw();
        const Picture& live = editor.picture();
        const std::string journal = editor.journal().bytes();
        // The journal holds the whole drawing since the picture opened, with pictures from
        // the history kept as their difference from the picture before.
        std::map<std::int64_t, int> pictures;
        const ReadJournal read = read_journal(journal);
        ASSERT_EQ(read.entries.front().kind, EntryKind::checkpoint);
        for (const Entry& en : read.entries)
            if (en.kind == EntryKind::picture) ++pictures[en.number(2)];
        EXPECT_GE(pictures[1], 1) << seed;

        const std::optional<Picture> one = draw_poster(journal, 1);
        ASSERT_TRUE(one);
        EXPECT_TRUE(*one == live) << seed;
        for (int scale : {2, 3}) {
            Replay replay(journal);
            ScaledCopy copy(scale);
            replay.draw_also_into(copy);
            replay.to_end();
            EXPECT_TRUE(replay.picture() == live) << seed << " at " << scale;
            const std::optional<Picture> poster = draw_poster(journal, scale);
            ASSERT_TRUE(poster);
            EXPECT_TRUE(*poster == copy.picture()) << seed << " at " << scale;
            ASSERT_EQ(poster->width(), PosterDrawing::kWidth * scale);
            ASSERT_EQ(poster->height(), PosterDrawing::kHeight * scale);
            EXPECT_GE(psnr(live, reduced(*poster, scale)), 25.0) << seed << " at " << scale;
        }
    }
}

// Rubber bands, rubber curves and the curve's guide mark go on in XOR and come off again, in
// the poster too: a line cancelled and a curve of two points leave nothing at any scale.
TEST_F(Posters, RubberBandsAndGuideMarksComeOffAtEveryScale) {
    pf.directory = dir.path();
    pf.width = 200;
    pf.height = 150;
    e.start();
    e.on_activation();
    PanelControls& c = e.controls();
    for (int kind : {1, 4}) {
        e.user_index(c.stroke_kind_choice, kind);
        e.on_press(MouseButton::left, 30, 40);
        e.on_release(MouseButton::left, 30, 40);
        for (Point p : {Point{90, 60}, Point{150, 130}, Point{20, 110}}) e.on_move(p.x, p.y, false);
        e.on_press(MouseButton::middle, 20, 110);
        e.on_release(MouseButton::middle, 20, 110);
    }
    e.user_index(c.stroke_kind_choice, 5);
    for (Point p : {Point{40, 30}, Point{120, 90}}) {
        e.on_move(p.x, p.y);  // the pointer comes to the point, then clicks
        e.on_press(MouseButton::left, p.x, p.y);
        e.on_release(MouseButton::left, p.x, p.y);
        for (Point q : {Point{p.x + 30, p.y + 7}, Point{p.x - 11, p.y + 40}}) e.on_move(q.x, q.y);
    }
    // Ended where the pointer last stood, as the curve takes its rubber arc off.
    e.on_press(MouseButton::right, 109, 130);
    e.on_release(MouseButton::right, 109, 130);
    ASSERT_EQ(span_count(e.picture(), colours::black), 200 * 150);
    for (int scale : {2, 3, 4}) {
        const std::optional<Picture> poster = draw_poster(e.journal().bytes(), scale);
        ASSERT_TRUE(poster);
        EXPECT_EQ(span_count(*poster, colours::black), 200 * 150 * scale * scale) << scale;
    }
    // With a third point the arcs stay and the mark goes: the poster is the arc's alone.
    for (Point p : {Point{40, 30}, Point{100, 40}, Point{130, 80}}) {
        e.on_move(p.x - 20, p.y + 9);
        e.on_move(p.x, p.y);
        e.on_press(MouseButton::left, p.x, p.y);
        e.on_release(MouseButton::left, p.x, p.y);
    }
    e.on_move(170, 60);
    e.on_press(MouseButton::right, 170, 60);
    e.on_release(MouseButton::right, 170, 60);
    const std::optional<Picture> three = draw_poster(e.journal().bytes(), 3);
    ASSERT_TRUE(three);
    EXPECT_GE(psnr(e.picture(), reduced(*three, 3)), 25.0);
    // The mark stood at 2·P3 − P2 = (160, 120): none of it is left, there or in the poster.
    for (int y = 114; y <= 126; ++y)
        for (int x = 154; x <= 166; ++x) {
            ASSERT_EQ(e.picture().pixel(x, y), colours::black) << x << "," << y;
            for (int k = 0; k < 9; ++k)
                EXPECT_EQ(three->pixel(3 * x + k % 3, 3 * y + k / 3), colours::black)
                    << x << "," << y;
        }
}

TEST_F(Posters, NoLargerThanTheLargestSide) {
    struct Case {
        int width, height, scale;
    };
    for (const Case c : {Case{1920, 1080, 4}, Case{4096, 10, 4}, Case{4097, 10, 3},
                         Case{5461, 2000, 3}, Case{5462, 2000, 2}, Case{8192, 8192, 2},
                         Case{8193, 10, 1}, Case{16384, 16384, 1}, Case{0, 0, 4}})
        EXPECT_EQ(largest_poster_scale(c.width, c.height), c.scale) << c.width << "x" << c.height;
    start(4200, 30);
    const std::string journal = e.journal().bytes();
    try {
        draw_poster(journal, 4);
        FAIL() << "a poster of 16800 pixels";
    } catch (const CopyTooLarge& t) {
        EXPECT_EQ(t.width, 16800);
        EXPECT_EQ(t.height, 120);
    }
    const std::optional<Picture> three = draw_poster(journal, 3);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->width(), 12600);
}

TEST_F(Posters, ItsProgressGoesToTheEndOrStopsIt) {
    start(120, 90);
    for (int i = 0; i < 40; ++i) stroke({{i, 2 * i}, {100 - i, 80 - i}});
    const std::string journal = e.journal().bytes();
    std::vector<std::size_t> seen;
    std::size_t total = 0;
    ASSERT_TRUE(draw_poster(journal, 2, [&](std::size_t done, std::size_t of) {
        seen.push_back(done);
        total = of;
        return true;
    }));
    ASSERT_GT(seen.size(), 3u);
    EXPECT_EQ(seen.front(), 1u);  // the checkpoint in place
    EXPECT_EQ(seen.back(), total);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    int calls = 0;
    EXPECT_FALSE(draw_poster(journal, 2, [&](std::size_t, std::size_t) { return ++calls < 3; }));
    EXPECT_EQ(calls, 3);
}

TEST_F(Posters, SauveSavesThePosterOfTheTypeChosen) {
    start(160, 120);
    stroke({{10, 100}, {150, 20}});
    // The save dialog lists the posters after the pictures and the films.
    pf.save_paths = {dir.file("grand.png"), dir.file("grand.bmp"), dir.file("petit.png")};
    pf.save_types = {6, 5, 1};
    for (int i = 0; i < 3; ++i) e.user_click(e.controls().save_button);
    ASSERT_EQ(pf.saves.size(), 3u);
    EXPECT_NE(pf.saves[0].filter.find("|Affiche PNG ×2 (*.png)|*.png|Affiche PNG ×3 (*.png)|*.png|"
                                      "Affiche PNG ×4 (*.png)|*.png"),
              std::string::npos)
        << pf.saves[0].filter;
    const std::string journal = e.journal().bytes();
    EXPECT_TRUE(read_picture(dir.file("grand.png"), colours::black) == *draw_poster(journal, 3));
    EXPECT_TRUE(read_picture(dir.file("grand.bmp"), colours::black) == *draw_poster(journal, 2));
    EXPECT_TRUE(read_picture(dir.file("petit.png"), colours::black) == e.picture());
    // Its progress was shown and closed, and nothing was said.
    EXPECT_FALSE(pf.progress_seen.empty());
    EXPECT_EQ(pf.progress_seen.back().done, pf.progress_seen.back().total);
    EXPECT_EQ(pf.progress_ends, 2);
    EXPECT_TRUE(pf.messages.empty());
    // The saves changed nothing of the drawing: its journal replays to the live picture.
    stroke({{5, 5}, {100, 100}});
    Replay replay(e.journal().bytes());
    replay.to_end();
    EXPECT_TRUE(replay.picture() == e.picture());

    // Cancelled on its way: no file, and said so.
    pf.save_paths = {dir.file("annule.png")};
    pf.save_types = {7};
    pf.progress_answers = {true, false};
    e.user_click(e.controls().save_button);
    EXPECT_FALSE(std::filesystem::exists(dir.file("annule.png")));
    EXPECT_EQ(pf.messages, std::vector<std::string>{"L'affiche " + dir.file("annule.png") +
                                                    " n'a pas été enregistrée : annulée."});
}

TEST_F(Posters, APosterTooLargeIsReportedAndNotSaved) {
    start(4200, 30);
    pf.save_paths = {dir.file("immense.png")};
    pf.save_types = {7};
    e.user_click(e.controls().save_button);
    EXPECT_FALSE(std::filesystem::exists(dir.file("immense.png")));
    ASSERT_EQ(pf.messages.size(), 1u);
    EXPECT_EQ(pf.messages[0], "Impossible d'enregistrer l'affiche " + dir.file("immense.png") +
                                  " : elle aurait 16800 × 120 pixels, plus de 16384 de côté.");
    // Refused before its drawing began: no progress box was opened for it.
    EXPECT_TRUE(pf.progress_seen.empty());
    EXPECT_EQ(pf.progress_ends, 0);
}

TEST_F(Posters, CtrlPPrintsThePictureAtTheScaleThePageNeeds) {
    start(160, 120);
    const Modifiers ctrl{.ctrl = true};
    // Cancelled: no picture is drawn.
    e.key_down(17, ctrl);
    e.key_down(keys::letter_p, ctrl);
    EXPECT_EQ(pf.print_dialogs, 1);
    EXPECT_TRUE(pf.printed.empty());
    // P's own command did not run, and the centre choice Ctrl armed went again.
    EXPECT_EQ(e.controls().paint_mode_choice.value(), PaintMode::draw);
    EXPECT_FALSE(e.parts().pointer.centre_pick);
    // At the scale the page asks for: 1, the picture itself; 3, its poster.
    for (int scale : {1, 3}) {
        pf.print_answers = {true};
        pf.print_scale = scale;
        e.key_down(keys::letter_p, ctrl);
        ASSERT_FALSE(pf.printed.empty());
        const FakePlatform::Printed& printed = pf.printed.back();
        EXPECT_EQ(printed.width, 160);
        EXPECT_EQ(printed.height, 120);
        EXPECT_EQ(printed.largest_scale, 4);
        ASSERT_TRUE(printed.picture);
        EXPECT_TRUE(*printed.picture == *draw_poster(e.journal().bytes(), scale)) << scale;
    }
    // A held key prints once.
    e.key_down(keys::letter_p, ctrl, true);
    EXPECT_EQ(pf.print_dialogs, 3);
    // Its drawing stopped: nothing printed.
    pf.print_answers = {true};
    pf.print_scale = 2;
    pf.progress_answers = {false};
    e.key_down(keys::letter_p, ctrl);
    EXPECT_FALSE(pf.printed.back().picture);
    EXPECT_TRUE(pf.messages.empty());
}

TEST_F(Posters, TheBoxEndsAStrokeInProgressInTheReplayToo) {
    start(160, 120);
    e.on_press(MouseButton::left, 20, 20);
    e.on_move(60, 80);
    // Ctrl+P during the stroke: the box takes the release, the stroke ends there.
    pf.print_answers = {true};
    e.key_down(keys::letter_p, Modifiers{.ctrl = true});
    EXPECT_FALSE(e.parts().mouse_stroke.stroke_held);
    e.on_move(100, 100, false);
    e.on_release(MouseButton::left, 100, 100);
    stroke({{30, 100}, {140, 10}});
    Replay replay(e.journal().bytes());
    replay.to_end();
    EXPECT_TRUE(replay.picture() == e.picture());
}

}  // namespace
}  // namespace velimo::test
