// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/editor_fixture.h"
#include "support/pictures.h"

namespace velimo {
namespace {

using test::span_count;

class SegmentPainterTest : public test::EditorFixture {
protected:
    std::set<int> lit_columns(int y) {
        std::set<int> c;
        for (int x = 0; x < e.parts().image.width(); ++x)
            if (e.parts().image.pixel(x, y) != colours::black) c.insert(x);
        return c;
    }
};

TEST_F(SegmentPainterTest, ClonesAreSpreadAcrossTheScreenWidth) {
    pf.width = 800;  // the offsets follow the screen, not the picture
    picture(1920, 12);
    e.controls().symmetry_choice.click_select(Symmetry::single);
    const std::vector<std::pair<int, std::set<int>>> cases = {
        {0, {960}},
        {1, {960}},
        {2, {560, 960, 1360}},
        {3, {760, 960, 1160}},
        {4, {560, 760, 960, 1160, 1360}},
    };
    for (const auto& [n, expected] : cases) {
        e.new_picture();
        e.controls().clones_field.type_text(std::to_string(n));
        EXPECT_EQ(e.parts().renderer.painter().clone_count, n);
        e.draw({960, 2}, {960, 10}, PenMode::copy, colours::white);
        EXPECT_EQ(lit_columns(5), expected) << n << " clones";
    }
    e.new_picture();
    e.controls().clones_field.type_text("100");
    e.draw({960, 2}, {960, 10}, PenMode::copy, colours::white);
    std::set<int> hundred;
    for (int k = -50; k <= 50; ++k) hundred.insert(960 + 8 * k);
    EXPECT_EQ(lit_columns(5), hundred);
}

TEST_F(SegmentPainterTest, TheCloneOffsetIsAddedBeforeRounding) {
    pf.width = 2;  // two clones: offsets −1, 0, +1
    picture(10, 10);
    e.controls().clones_field.type_text("2");
    e.parts().image.set_pen_colour(colours::white);
    const StrokeSettings r = e.stroke_settings();
    SegmentPainter& painter = e.parts().renderer.painter();
    painter.begin(r);
    Colour c = colours::white;
    painter.paint({2.5, 1, 2.5, 8}, c);
    EXPECT_EQ(lit_columns(4), (std::set<int>{2, 4}));
}

TEST_F(SegmentPainterTest, DimmingDrawsSixtyOrSeventyPercentOfThePenColour) {
    picture(200, 200);
    e.controls().symmetry_choice.click_select(Symmetry::rosette);
    e.controls().stroke_kind_choice.click_select(StrokeKind::freehand);
    e.controls().random_width_box.click_check(true);
    e.parts().colours.pen = rgb(200, 100, 50);
    for (int i = 0; i < 5; ++i)
        e.draw({120, 100}, {160, 110}, PenMode::copy, e.parts().colours.pen);
    std::set<Colour> seen_colours;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (e.parts().image.pixel(x, y) != colours::black)
                seen_colours.insert(e.parts().image.pixel(x, y));
    EXPECT_EQ(seen_colours, (std::set<Colour>{rgb(120, 60, 30), rgb(140, 70, 35)}));

    // With clones and no shadow the copies keep the colour the caller gave.
    e.new_picture();
    e.controls().clones_field.type_text("3");
    e.draw({120, 100}, {160, 110}, PenMode::copy, e.parts().colours.pen);
    seen_colours.clear();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (e.parts().image.pixel(x, y) != colours::black)
                seen_colours.insert(e.parts().image.pixel(x, y));
    EXPECT_EQ(seen_colours, (std::set<Colour>{rgb(200, 100, 50)}));
}

struct ShadowCase {
    bool shadow_1;
    int width;
    std::vector<int> reds;  // red of pixel (20, 9 + k), last drawn by shadow line k
};

TEST_F(SegmentPainterTest, ShadowsAreGradedLinesStepingDownAndRight) {
    const std::vector<ShadowCase> cases = {
        {true, 4, {255, 143, 64, 16}},
        {false, 4, {0, 181, 255, 180}},
        {true, 1, {255}},
        {false, 1, {0}},
    };
    for (const auto& c : cases) {
        picture(60, 40);
        e.controls().symmetry_choice.click_select(Symmetry::single);
        e.controls().stroke_kind_choice.click_select(StrokeKind::lines);
        e.controls().shadow_width_field.type_text(std::to_string(c.width));
        (c.shadow_1 ? e.controls().shadow_1_box : e.controls().shadow_2_box).click_check(true);
        e.parts().image.fill_rect({0, 0, 60, 40});
        e.draw({10, 10}, {30, 10}, PenMode::copy, colours::red);
        for (int k = 0; k < c.width; ++k)
            EXPECT_EQ(e.parts().image.pixel(20, 9 + k), rgb(c.reds[k], 0, 0))
                << (c.shadow_1 ? "ombre 1" : "ombre 2") << " W=" << c.width << " k=" << k;
        // Each line has width 2 (two rows, the one above its points and theirs): the last
        // one ends a row lower.
        EXPECT_EQ(e.parts().image.pixel(20, 9 + c.width), rgb(c.reds.back(), 0, 0));
        EXPECT_EQ(e.parts().image.pixel(20, 9 + c.width + 1), colours::black);
        EXPECT_EQ(e.parts().image.pen_width(), 2);
        e.controls().shadow_1_box.click_check(false);
        e.controls().shadow_2_box.click_check(false);
    }
}

// "lignes" in "unique": a horizontal line lights as many rows as its thickness, a vertical
// one as many columns, the even thicknesses too (one more, once).
TEST_F(SegmentPainterTest, ALineLightsAsManyRowsAsItsThickness) {
    for (int w : {1, 2, 3, 6, 10, 11, 12}) {
        picture(60, 60);
        e.controls().symmetry_choice.click_select(Symmetry::single);
        e.controls().stroke_kind_choice.click_select(StrokeKind::lines);
        e.controls().thickness_field.type_text(std::to_string(w));
        e.new_picture();
        e.draw({10, 30}, {50, 30}, PenMode::copy, colours::white);
        std::set<int> rows;
        for (int y = 0; y < 60; ++y)
            if (e.parts().image.pixel(30, y) != colours::black) rows.insert(y);
        std::set<int> expected;
        for (int y = 30 - w / 2; y < 30 - w / 2 + w; ++y) expected.insert(y);
        EXPECT_EQ(rows, expected) << "horizontal, thickness " << w;

        e.new_picture();
        e.draw({30, 10}, {30, 50}, PenMode::copy, colours::white);
        EXPECT_EQ(lit_columns(30), expected) << "vertical, thickness " << w;
    }
}

TEST_F(SegmentPainterTest, ShadowBoxesExcludeEachOther) {
    e.controls().shadow_1_box.click_check(true);
    e.controls().shadow_2_box.click_check(true);
    EXPECT_FALSE(e.controls().shadow_1_box.checked());
    e.controls().shadow_1_box.click_check(true);
    EXPECT_FALSE(e.controls().shadow_2_box.checked());
    EXPECT_TRUE(e.controls().shadow_1_box.checked());
}

TEST_F(SegmentPainterTest, PaintModesFillInsteadOfDrawing) {
    picture(100, 100);
    e.controls().symmetry_choice.click_select(Symmetry::single);
    e.controls().stroke_kind_choice.click_select(
        StrokeKind::freehand);  // the paint modes go with "crayon"
    e.parts().image.set_brush_colour(colours::white);
    e.parts().image.fill_rect({20, 20, 40, 40});
    e.parts().colours.pen = colours::green;
    e.parts().colours.paint = colours::aqua;
    // Clones and shadows never apply to fills.
    e.controls().clones_field.type_text("3");
    e.controls().shadow_1_box.click_check(true);
    e.controls().paint_mode_choice.click_select(PaintMode::fill_while);
    e.draw({30, 30}, {30, 30}, PenMode::copy, e.parts().colours.pen);
    EXPECT_EQ(span_count(e.parts().image, colours::aqua), 400);
    EXPECT_EQ(e.parts().image.brush_colour(), colours::aqua);
    EXPECT_EQ(e.parts().image.pen_colour(), colours::aqua);
    // On a pixel of the stroke's own colour nothing happens.
    e.draw({30, 30}, {30, 30}, PenMode::copy, colours::aqua);
    e.parts().colours.paint = colours::red;
    e.draw({30, 30}, {30, 30}, PenMode::copy, colours::aqua);
    EXPECT_EQ(span_count(e.parts().image, colours::red), 0);
    // Outside the picture nothing is filled.
    e.draw({-5, 30}, {-5, 30}, PenMode::copy, e.parts().colours.pen);
    EXPECT_EQ(span_count(e.parts().image, colours::red), 0);

    // "peind j'usqu'à": up to the pen colour, through the other colours.
    e.new_picture();
    e.parts().image.set_pen_mode(PenMode::copy);
    e.parts().image.set_pen_width(1);
    e.parts().image.set_pen_colour(colours::green);
    e.parts().image.move_to(50, 0);
    e.parts().image.line_to(50, 100);
    e.parts().image.set_pixel(10, 10, colours::white);
    e.controls().paint_mode_choice.click_select(PaintMode::fill_until);
    e.draw({5, 5}, {5, 5}, PenMode::copy, e.parts().colours.pen);
    EXPECT_EQ(span_count(e.parts().image, colours::red), 50 * 100);
    EXPECT_EQ(span_count(e.parts().image, colours::green), 100);
}

TEST_F(SegmentPainterTest, CloneCountFollowsTheArrows) {
    e.controls().clones_arrows.step(+1);
    EXPECT_EQ(e.controls().clones_field.text(), "2");
    EXPECT_EQ(e.parts().renderer.painter().clone_count, 2);
    e.controls().clones_arrows.step(-1);
    e.controls().clones_arrows.step(-1);
    e.controls().clones_arrows.step(-1);
    EXPECT_EQ(e.controls().clones_field.text(), "0");
    EXPECT_EQ(e.parts().renderer.painter().clone_count, 0);
}

}  // namespace
}  // namespace velimo
