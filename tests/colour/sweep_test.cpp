// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/error.h"
#include "support/editor_fixture.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

namespace velimo {
namespace {

class ColouringSweepTest : public test::EditorFixture {
protected:
    static constexpr Colour A = 0x0A0A0A, B = 0x141414;
    void SetUp() override {
        start(400, 300);
        pf.pointer_at = {37, 53};  // the new picture put the pointer at the centre
        set_seed(8);
    }
    // A checkerboard: a surface fill there changes one pixel, so the changed pixels are the
    // sample points.
    void checkerboard() {
        for (int y = 0; y < e.parts().image.height(); ++y)
            for (int x = 0; x < e.parts().image.width(); ++x)
                e.parts().image.set_pixel(x, y, (x + y) % 2 ? A : B);
    }
    std::vector<std::pair<int, int>> changes() const {
        std::vector<std::pair<int, int>> r;
        for (int y = 0; y < e.picture().height(); ++y)
            for (int x = 0; x < e.picture().width(); ++x)
                if (e.picture().pixel(x, y) != ((x + y) % 2 ? A : B)) r.push_back({x, y});
        return r;
    }
};

TEST_F(ColouringSweepTest, GridSweepSamplesAGridFromThePointer) {
    e.controls().symmetry_choice.click_select(Symmetry::single);
    checkerboard();
    e.run_sweep();
    const auto c = changes();
    ASSERT_GE(c.size(), 4u);
    const int step = c[1].first - c[0].first;
    EXPECT_GE(step, 100);
    EXPECT_LE(step, 149);
    std::vector<std::pair<int, int>> expected;
    for (int y = 53 % step; y < 300; y += step)
        for (int x = 37 % step; x < 400; x += step) expected.push_back({x, y});
    EXPECT_EQ(c, expected);
    EXPECT_EQ(e.controls().progress_x.caption(), "100 %");
    EXPECT_EQ(e.controls().progress_y.caption(), "100 %");
    EXPECT_EQ(e.parts().history.current, 0);
    EXPECT_EQ(pf.key_drops, 1);
    EXPECT_EQ(pf.cursor, Cursor::arrow);
    EXPECT_EQ(e.controls().paint_mode_choice.value(), PaintMode::draw);
}

TEST_F(ColouringSweepTest, GridPointsOnThePenColourAreSkipped) {
    e.controls().symmetry_choice.click_select(Symmetry::vertical_mirror);
    set_seed(8);
    const int step = 100 + random_below(50);
    set_seed(8);
    e.parts().image.set_brush_colour(colours::black);
    e.parts().image.fill_rect({0, 0, 400, 300});
    e.parts().image.set_pixel(37 % step, 53 % step, e.parts().colours.pen);
    e.run_sweep();
    EXPECT_EQ(e.parts().image.pixel(37 % step, 53 % step), e.parts().colours.pen);
    EXPECT_NE(e.parts().image.pixel(37 % step + 1, 53 % step),
              colours::black);  // filled by a later point
}

TEST_F(ColouringSweepTest, RowSweepNearTheCentre) {
    e.controls().symmetry_choice.click_select(Symmetry::rosette);
    e.controls().petals_field.type_text("1");
    checkerboard();
    e.run_sweep();
    const int y = 150 - 53 % 25;
    std::vector<std::pair<int, int>> expected;
    for (int x = 37 % 25; x < 400; x += 25) expected.push_back({x, y});
    EXPECT_EQ(changes(), expected);
    EXPECT_EQ(e.controls().progress_y.caption(), "100 %");
    EXPECT_EQ(e.controls().progress_x.caption(), progress_text(37 % 25 + 25 * 16, 410));
    EXPECT_GE(pf.repaints, 1);
    // The paint colour is the one read back at the last point.
    EXPECT_EQ(e.parts().colours.paint, e.parts().image.pixel(387, y));
    // A last point outside the picture reads back no colour: the colour used stays.
    pf.pointer_at = {0, 53};
    e.run_sweep();
    EXPECT_EQ(e.parts().colours.paint, e.controls().paint_colour_button.colour());
}

struct SelectionsCase {
    const char* name;
    StrokeKind type;  // at the start
    ColourSource paint_source;
    PaintMode paint_mode;
    PaintMode paint_mode_after;
    ColourSource paint_source_after;
    StrokeKind kind_after;
    bool fill;
};

TEST_F(ColouringSweepTest, SelectionsAreSetForTheSweepAndRestoredAfterIt) {
    const std::vector<SelectionsCase> cases = {
        {"crayon, random paint", StrokeKind::freehand, ColourSource::random, PaintMode::draw,
         PaintMode::draw, ColourSource::random, StrokeKind::freehand, true},
        {"crayon, chosen paint", StrokeKind::freehand, ColourSource::chosen, PaintMode::draw,
         PaintMode::draw, ColourSource::chosen, StrokeKind::freehand, true},
        {"another kind, random paint", StrokeKind::fan, ColourSource::random, PaintMode::draw,
         PaintMode::draw, ColourSource::random, StrokeKind::fan, true},
        {"peind j'usqu'à", StrokeKind::freehand, ColourSource::random, PaintMode::fill_until,
         PaintMode::fill_until, ColourSource::random, StrokeKind::freehand, true},
    };
    for (const auto& c : cases) {
        e.controls().symmetry_choice.click_select(Symmetry::single);
        e.controls().stroke_kind_choice.click_select(c.type);
        e.controls().paint_colour_choice.click_select(c.paint_source);
        e.controls().paint_mode_choice.click_select(c.paint_mode);
        e.controls().stroke_kind_choice.click_select(c.type);
        ASSERT_EQ(e.controls().paint_mode_choice.value(), c.paint_mode) << c.name;
        checkerboard();
        e.run_sweep();
        EXPECT_EQ(e.controls().paint_mode_choice.value(), c.paint_mode_after) << c.name;
        EXPECT_EQ(e.controls().paint_colour_choice.value(), c.paint_source_after) << c.name;
        EXPECT_EQ(e.controls().stroke_kind_choice.value(), c.kind_after) << c.name;
        EXPECT_EQ(changes().empty(), !c.fill) << c.name;
    }
}

// Whatever the stroke kind, the paint mode and the colour choices it starts from, the sweep
// gives the picture it gives from "crayon" in "dessiner", and every choice is afterwards as it
// was.
TEST_F(ColouringSweepTest, EveryKindSweepsAsCrayonAndEveryChoiceComesBack) {
    struct Start {
        StrokeKind kind;
        PaintMode mode;
    };
    std::vector<Start> starts;
    for (StrokeKind kind :
         {StrokeKind::freehand, StrokeKind::lines, StrokeKind::fan, StrokeKind::dots,
          StrokeKind::lozenges, StrokeKind::elliptic_curve, StrokeKind::none})
        starts.push_back({kind, PaintMode::draw});
    // The fills are chosen with "crayon" only; "none" comes from the settings file.
    for (PaintMode mode : {PaintMode::fill_while, PaintMode::fill_until, PaintMode::none})
        starts.push_back({StrokeKind::freehand, mode});
    auto& c = e.controls();
    for (Symmetry symmetry : {Symmetry::single, Symmetry::vertical_mirror, Symmetry::rosette}) {
        for (ColourSource paint : {ColourSource::random, ColourSource::chosen}) {
            for (ColourSource pen : {ColourSource::random, ColourSource::chosen}) {
                // The same picture, colours, pointer and random draws for every start.
                auto sweep_from = [&](Start s) {
                    c.symmetry_choice.set_index_silently(static_cast<int>(symmetry));
                    c.petals_field.type_text("3");
                    c.stroke_kind_choice.set_index_silently(static_cast<int>(s.kind));
                    c.paint_mode_choice.set_index_silently(static_cast<int>(s.mode));
                    c.paint_colour_choice.set_index_silently(static_cast<int>(paint));
                    c.pen_colour_choice.set_index_silently(static_cast<int>(pen));
                    e.parts().colours.pen = 0x123456;
                    e.parts().colours.previous_pen = 0x654321;
                    e.parts().colours.paint = colours::aqua;
                    checkerboard();
                    set_seed(8);
                    e.run_sweep();
                    return e.picture();
                };
                const Picture freehand_sweep = sweep_from({StrokeKind::freehand, PaintMode::draw});
                ASSERT_GE(changes().size(), 4u);
                for (const Start s : starts) {
                    const std::string what = "symmetry " + std::to_string(int(symmetry)) +
                                             ", kind " + std::to_string(int(s.kind)) + ", mode " +
                                             std::to_string(int(s.mode)) + ", paint " +
                                             std::to_string(int(paint)) + ", pen " +
                                             std::to_string(int(pen));
                    EXPECT_TRUE(sweep_from(s) == freehand_sweep) << what;
                    EXPECT_EQ(c.stroke_kind_choice.value(), s.kind) << what;
                    EXPECT_EQ(c.paint_mode_choice.value(), s.mode) << what;
                    EXPECT_EQ(c.paint_colour_choice.value(), paint) << what;
                    EXPECT_EQ(c.pen_colour_choice.value(), pen) << what;
                    EXPECT_EQ(e.parts().colours.pen, 0x123456u) << what;
                }
            }
        }
    }
}

// A sweep that fails on its way (a spiral factor that does not read) leaves the choices as
// they were too.
TEST_F(ColouringSweepTest, AFailedSweepGivesTheChoicesBack) {
    auto& c = e.controls();
    c.symmetry_choice.click_select(Symmetry::rosette);
    c.stroke_kind_choice.click_select(StrokeKind::lozenges);
    c.paint_colour_choice.click_select(ColourSource::chosen);
    c.stroke_kind_choice.click_select(StrokeKind::lozenges);
    ASSERT_EQ(c.paint_mode_choice.value(), PaintMode::draw);
    c.spiral_box.click_check(true);
    c.factor_field.type_text("9+");
    EXPECT_THROW(e.run_sweep(), Error);
    EXPECT_EQ(c.stroke_kind_choice.value(), StrokeKind::lozenges);
    EXPECT_EQ(c.paint_mode_choice.value(), PaintMode::draw);
    EXPECT_EQ(c.paint_colour_choice.value(), ColourSource::chosen);
}

TEST_F(ColouringSweepTest, StopReachesBothSweepsAfterEveryPoint) {
    for (Symmetry symmetry : {Symmetry::rosette, Symmetry::single}) {
        e.controls().symmetry_choice.click_select(symmetry);
        e.controls().petals_field.type_text("1");
        pf.during_sweep = nullptr;
        pf.stops_handled = 0;
        e.run_sweep();
        const int points = pf.stops_handled;
        ASSERT_GT(points, 3);
        for (int k = 1; k <= points; ++k) {
            int seen = 0;
            pf.stops_handled = 0;
            pf.key_drops = 0;
            const int history = e.parts().history.last;
            pf.during_sweep = [&] {
                if (++seen == k) e.controls().stop_button.click();
            };
            e.run_sweep();
            EXPECT_EQ(pf.stops_handled, k) << "symmetry " << int(symmetry);
            EXPECT_EQ(e.controls().paint_mode_choice.value(), PaintMode::draw);
            EXPECT_EQ(e.parts().history.last, std::min(history + 1, 9));
            EXPECT_EQ(pf.key_drops, 1);
            EXPECT_TRUE(e.parts().sweep.stop_requested);
        }
    }
}

TEST(ProgressText, RoundsHalvesToEvenAndStopsAt100) {
    EXPECT_EQ(progress_text(25, 410), "6 %");
    EXPECT_EQ(progress_text(205, 410), "50 %");
    EXPECT_EQ(progress_text(1, 40), "2 %");
    EXPECT_EQ(progress_text(3, 40), "8 %");
    EXPECT_EQ(progress_text(500, 410), "100 %");
}

}  // namespace
}  // namespace velimo
