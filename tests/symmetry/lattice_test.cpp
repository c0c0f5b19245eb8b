// SPDX-License-Identifier: GPL-3.0-or-later
// The horizontal mirror, the kaleidoscope's triangles and the tiles' squares: the images of a
// segment at known cells, and strokes, fills and the sweep drawn through them.
#include "symmetry/lattice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/text.h"
#include "formats/picture_files.h"
#include "support/editor_fixture.h"
#include "support/pictures.h"

namespace velimo {
namespace {

const long double kRoot3 = std::sqrt(3.0L);

struct Expected {
    const char* cell;
    long double xd, yd, xf, yf;
};

bool near(const SegmentImage& s, const Expected& e) {
    constexpr long double kClose = 1e-9L;
    return std::fabs(s.xd - e.xd) < kClose && std::fabs(s.yd - e.yd) < kClose &&
           std::fabs(s.xf - e.xf) < kClose && std::fabs(s.yf - e.yf) < kClose;
}

void expect_among(const std::vector<SegmentImage>& images, const std::vector<Expected>& cells) {
    for (const Expected& c : cells) {
        int found = 0;
        for (const SegmentImage& s : images) found += near(s, c);
        EXPECT_EQ(found, 1) << c.cell;
    }
}

TEST(CellSide, ThePictureHeightDividedByThePetalsAndEightAtLeast) {
    EXPECT_EQ(cell_side(768, 6), 128);
    EXPECT_EQ(cell_side(768, 0), 768);  // 0 is one petal
    EXPECT_EQ(cell_side(768, 1), 768);
    EXPECT_EQ(cell_side(768, 100), 8);  // 7 would be too small
    EXPECT_EQ(cell_side(768, -3), 8);
    EXPECT_EQ(cell_side(100, 7), 14);  // integer division
}

// The square from the centre (100, 75) to (120, 95) and its reflections: the segment's own
// cell, the cell to its right (across x = 120), below (across y = 95), the cell left of the
// centre (across x = 100) and one two cells away (the same segment moved by 2L).
TEST(CellImages, TheSquaresReflectionsAtKnownCells) {
    std::vector<SegmentImage> out;
    cell_images(Images::squares, {100, 75}, 20, {105, 80}, {110, 90}, {61, 36, 178, 133}, out);
    // Cells −2…3 across (x from 60 to 180) and −2…2 down (y from 35 to 135).
    EXPECT_EQ(out.size(), 6u * 5u);
    expect_among(out, {{"own", 105, 80, 110, 90},
                       {"right", 135, 80, 130, 90},
                       {"below", 105, 110, 110, 100},
                       {"right and below", 135, 110, 130, 100},
                       {"left", 95, 80, 90, 90},
                       {"above", 105, 70, 110, 60},
                       {"two right", 145, 80, 150, 90},
                       {"two left, two up", 65, 40, 70, 50}});
    // From a start in another cell the same set: the mirrors map cells onto cells.
    std::vector<SegmentImage> from_left;
    cell_images(Images::squares, {100, 75}, 20, {95, 80}, {90, 90}, {61, 36, 178, 133}, from_left);
    EXPECT_EQ(from_left.size(), out.size());
    for (const SegmentImage& s : out) {
        int found = 0;
        for (const SegmentImage& t : from_left) found += s == t;
        EXPECT_EQ(found, 1) << s.xd << "," << s.yd;
    }
}

// The triangle C = (100, 100), C + (20, 0), C + (10, −10√3) and its neighbours: across its
// base (y' = 200 − y), across its left side (the line at 60° through C), across its right
// side (the line at −60° through C + (20, 0)), and a translation by (30, −10√3) (an upward
// cell whose vertices have the same classes).
TEST(CellImages, TheTrianglesReflectionsAtKnownCells) {
    std::vector<SegmentImage> out;
    cell_images(Images::triangles, {100, 100}, 20, {105, 95}, {105, 95}, {0, 0, 199, 199}, out);
    const long double r = kRoot3;
    expect_among(out, {{"own", 105, 95, 105, 95},
                       {"below the base", 105, 105, 105, 105},
                       {"left side", 100 + 2.5L * r - 2.5L, 100 - 2.5L * r - 2.5L,
                        100 + 2.5L * r - 2.5L, 100 - 2.5L * r - 2.5L},
                       {"right side", 127.5L - 2.5L * r, 100 - 7.5L * r - 2.5L, 127.5L - 2.5L * r,
                        100 - 7.5L * r - 2.5L},
                       {"moved", 135, 95 - 10 * r, 135, 95 - 10 * r}});
    // Every image of an inner point lies in the picture's cells: rows of height 10√3 from
    // y = 100 − 6·10√3 to 100 + 6·10√3, each with 2 × 11 or 2 × 12 cells meeting the area.
    for (const SegmentImage& s : out) {
        EXPECT_GT(s.yd, 100 - 7 * 10 * r);
        EXPECT_LT(s.yd, 100 + 7 * 10 * r);
    }
    // Six images around the centre: one in each cell with C as a vertex, at the distance of
    // the point from C.
    int around = 0;
    for (const SegmentImage& s : out)
        around += std::fabs(std::hypot(s.xd - 100.0L, s.yd - 100.0L) - std::sqrt(50.0L)) < 1e-9;
    EXPECT_EQ(around, 6);
}

// The mirror lines of the centre mark: the squares' every L pixels, the triangles' three
// families, one of each through the centre.
TEST(MirrorLines, TheCellsMirrorLinesAcrossThePicture) {
    const auto squares = mirror_lines(Images::squares, {100, 80}, 40, 200, 160);
    std::vector<SegmentImage> expected;
    for (double x : {20, 60, 100, 140, 180}) expected.push_back({x, 0, x, 160});
    for (double y : {0, 40, 80, 120, 160}) expected.push_back({0, y, 200, y});
    EXPECT_EQ(squares, expected);

    const auto triangles = mirror_lines(Images::triangles, {100, 80}, 40, 200, 160);
    int horizontal = 0, through_centre = 0;
    for (const SegmentImage& l : triangles) {
        const long double dx = l.xf - l.xd, dy = l.yf - l.yd;
        if (dy == 0) {
            ++horizontal;
        } else {
            EXPECT_NEAR(std::fabs(dy / dx), static_cast<double>(kRoot3), 1e-9);
        }
        // The line reaches across the picture's height or width.
        EXPECT_TRUE((dy == 0 && l.xd <= 0 && l.xf >= 200) ||
                    (std::min(l.yd, l.yf) <= 0 && std::max(l.yd, l.yf) >= 160));
        if (std::fabs(dx * (80 - l.yd) - dy * (100 - l.xd)) < 1e-6) ++through_centre;
    }
    // Rows of 20√3 ≈ 34.6: lines at 80 − 34.6·j for j from −3 to 3 (and one beyond each edge).
    EXPECT_GE(horizontal, 5);
    EXPECT_EQ(through_centre, 3);
    EXPECT_TRUE(mirror_lines(Images::reflections, {100, 80}, 40, 200, 160).empty());
}

class CellsDrawn : public test::EditorFixture {
protected:
    // Whether the picture is the same across every mirror line x = cx + k·L and y = cy + k·L
    // (as far as both sides lie in the picture).
    bool mirrored_in_squares(int cx, int cy, int l) {
        const Picture& p = e.picture();
        for (int k = -20; k <= 20; ++k) {
            const int mx = cx + k * l, my = cy + k * l;
            for (int y = 0; y < p.height(); ++y)
                for (int x = 0; x < p.width(); ++x) {
                    const int rx = 2 * mx - x, ry = 2 * my - y;
                    if (rx >= 0 && rx < p.width() && p.pixel(rx, y) != p.pixel(x, y)) return false;
                    if (ry >= 0 && ry < p.height() && p.pixel(x, ry) != p.pixel(x, y)) return false;
                }
        }
        return true;
    }
    // A small closed box in the cell at the centre, drawn with the current symmetry.
    void box() {
        e.draw({85, 85}, {95, 85}, PenMode::copy, colours::white);
        e.draw({95, 85}, {95, 95}, PenMode::copy, colours::white);
        e.draw({95, 95}, {85, 95}, PenMode::copy, colours::white);
        e.draw({85, 95}, {85, 85}, PenMode::copy, colours::white);
    }
};

TEST_F(CellsDrawn, TheHorizontalMirrorsRow) {
    picture(200, 150);  // centre (100, 75)
    e.controls().symmetry_choice.click_select(Symmetry::horizontal_mirror);
    e.draw({10, 20}, {30, 20}, PenMode::copy, colours::white);
    EXPECT_EQ(test::span_count(e.picture(), colours::white), 2 * 20);
    for (int x = 10; x < 30; ++x) {
        EXPECT_EQ(e.picture().pixel(x, 20), colours::white) << x;
        EXPECT_EQ(e.picture().pixel(x, 130), colours::white) << x;  // y' = 150 − 20
    }
    const auto before = e.parts().renderer.painter().images_painted();
    e.draw({10, 20}, {12, 22}, PenMode::copy, colours::white);
    EXPECT_EQ(e.parts().renderer.painter().images_painted() - before, 2);
}

// Picture edges on mirror lines (160 × 160, centre (80, 80), 4 petals: L = 40), so that
// every closed shape has its whole images: a box, its fill, then a colouring sweep; each
// leaves the picture the same across every mirror.
TEST_F(CellsDrawn, TilesStrokesFillsAndTheSweepStayMirrored) {
    start(160, 160);  // the sweep's history picture goes to the test's directory
    picture(160, 160);
    e.controls().symmetry_choice.click_select(Symmetry::tiles);
    e.controls().stroke_kind_choice.click_select(StrokeKind::freehand);  // fills go with it
    e.controls().petals_field.type_text("4");
    box();
    // 16 cells, each with its box of 4 × 10 pixels.
    EXPECT_EQ(test::span_count(e.picture(), colours::white), 16 * 40);
    EXPECT_EQ(e.picture().pixel(75, 85), colours::white);  // across x = 80
    EXPECT_TRUE(mirrored_in_squares(80, 80, 40));
    e.parts().colours.paint = colours::red;
    e.controls().paint_mode_choice.click_select(PaintMode::fill_while);
    e.draw({90, 90}, {90, 90}, PenMode::copy, colours::green);
    ASSERT_EQ(e.controls().paint_mode_choice.value(), PaintMode::fill_while);
    EXPECT_EQ(test::span_count(e.picture(), colours::red), 16 * 81);  // every box's inside
    EXPECT_TRUE(mirrored_in_squares(80, 80, 40));
    e.controls().paint_mode_choice.click_select(PaintMode::draw);
    e.run_sweep();
    EXPECT_EQ(e.picture().pixel(0, 0) == colours::black, false);
    EXPECT_TRUE(mirrored_in_squares(80, 80, 40));
}

// Dots of width 3 at every image of a point in the kaleidoscope, then a fill at the point:
// every dot in the picture is filled, through the same images.
TEST_F(CellsDrawn, KaleidoscopeDotsAndTheirFills) {
    picture(200, 200);  // centre (100, 100)
    e.controls().symmetry_choice.click_select(Symmetry::kaleidoscope);
    e.controls().stroke_kind_choice.click_select(StrokeKind::freehand);  // fills go with it
    e.controls().petals_field.type_text("10");                           // L = 20
    e.controls().thickness_field.type_text("3");
    e.draw({105, 95}, {105, 95}, PenMode::copy, colours::white);
    Picture expected(200, 200, colours::black);
    expected.set_brush_colour(colours::white);
    std::vector<SegmentImage> images;
    cell_images(Images::triangles, {100, 100}, 20, {105, 95}, {105, 95}, {-8, -8, 207, 207},
                images);
    int dots = 0;
    for (const SegmentImage& s : images) {
        const int x = static_cast<int>(std::lround(s.xf)), y = static_cast<int>(std::lround(s.yf));
        expected.fill_rect({x - 1, y - 1, x + 2, y + 2});
        dots += x > 0 && x < 199 && y > 0 && y < 199;
    }
    EXPECT_EQ(test::differences(e.picture(), expected), 0);
    // Known images, rounded: across the base, the left side, the right side.
    for (auto [x, y] :
         std::vector<std::pair<int, int>>{{105, 95}, {105, 105}, {102, 93}, {123, 85}})
        EXPECT_EQ(e.picture().pixel(x, y), colours::white) << x << "," << y;
    EXPECT_GT(dots, 150);
    const int white = test::span_count(e.picture(), colours::white);
    e.parts().colours.paint = colours::red;
    e.controls().paint_mode_choice.click_select(PaintMode::fill_while);
    e.draw({105, 95}, {105, 95}, PenMode::copy, colours::green);
    ASSERT_EQ(e.controls().paint_mode_choice.value(), PaintMode::fill_while);
    EXPECT_EQ(test::span_count(e.picture(), colours::white), 0);
    EXPECT_EQ(test::span_count(e.picture(), colours::red), white);
}

// The centre mark shows the cells' mirror lines, of the cell side the petals set.
TEST_F(CellsDrawn, TheCentreMarkShowsTheMirrorLines) {
    picture(200, 160);
    e.controls().petals_field.type_text("4");
    e.controls().symmetry_choice.click_select(Symmetry::tiles);
    e.arm_centre_pick();
    CentreMark m = e.centre_mark();
    EXPECT_EQ(m.lines, mirror_lines(Images::squares, {100, 80}, 40, 200, 160));
    EXPECT_FALSE(m.vertical());
    e.controls().symmetry_choice.click_select(Symmetry::kaleidoscope);
    e.arm_centre_pick();
    m = e.centre_mark();
    EXPECT_EQ(m.lines, mirror_lines(Images::triangles, {100, 80}, 40, 200, 160));
    e.controls().symmetry_choice.click_select(Symmetry::horizontal_mirror);
    e.arm_centre_pick();
    m = e.centre_mark();
    EXPECT_TRUE(m.lines.empty());
    EXPECT_TRUE(m.horizontal());
    EXPECT_FALSE(m.vertical());
    EXPECT_EQ(m.rays, 0);
}

// "Tile PNG": four copies of the saved tile laid 2 × 2 are the picture's 4L × 4L block at the
// centre; the type is offered in the tiles alone.
TEST_F(CellsDrawn, FourSavedTilesAreThePicturesBlockAtTheCentre) {
    start(320, 240);
    picture(320, 240);
    e.parts().renderer.centre = {100, 60};
    e.controls().symmetry_choice.click_select(Symmetry::tiles);
    e.controls().stroke_kind_choice.click_select(StrokeKind::freehand);
    e.controls().petals_field.type_text("6");  // L = 40
    e.controls().thickness_field.type_text("3");
    e.draw({105, 70}, {131, 93}, PenMode::copy, colours::white);
    e.draw({131, 93}, {120, 64}, PenMode::copy, colours::olive);
    e.controls().thickness_field.type_text("1");
    e.draw({110, 99}, {139, 61}, PenMode::copy, colours::aqua);
    e.parts().colours.paint = colours::red;
    e.controls().paint_mode_choice.click_select(PaintMode::fill_while);
    e.draw({125, 80}, {125, 80}, PenMode::copy, colours::green);
    e.controls().paint_mode_choice.click_select(PaintMode::draw);
    const std::string path = dir.path() + "/tile.png";
    pf.save_paths.push_back(path);
    pf.save_types.push_back(8);  // after the pictures, the films and the three posters
    e.user_click(e.controls().save_button);
    ASSERT_NE(pf.saves.back().filter.find(std::string(translate("Tile PNG (*.png)")) + "|*.png"),
              std::string::npos);
    const Picture tile = read_picture(path, colours::black);
    ASSERT_EQ(tile.width(), 80);
    ASSERT_EQ(tile.height(), 80);
    int differing = 0, lit = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) {
            differing += tile.pixel(x % 80, y % 80) != e.picture().pixel(100 + x, 60 + y);
            lit += tile.pixel(x % 80, y % 80) != colours::black;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(lit, 500);
    // In another symmetry the type is not offered.
    e.controls().symmetry_choice.click_select(Symmetry::quarters);
    pf.save_paths.push_back(std::nullopt);
    e.user_click(e.controls().save_button);
    EXPECT_EQ(pf.saves.back().filter.find(translate("Tile PNG (*.png)")), std::string::npos);
}

// Where the block leaves the picture, its columns come from a whole period inside it (the
// picture repeats every 2L), or mirrored across a cell line when the picture is too small for
// one; what no pixel of the picture repeats is the background.
TEST_F(CellsDrawn, ATileCrossingThePicturesEdge) {
    picture(320, 240);
    e.parts().renderer.centre = {250, 100};
    e.controls().symmetry_choice.click_select(Symmetry::tiles);
    e.controls().petals_field.type_text("6");  // L = 40, the block reaches x = 330
    e.draw({255, 110}, {285, 135}, PenMode::copy, colours::white);
    e.draw({295, 101}, {261, 139}, PenMode::copy, colours::olive);
    EXPECT_TRUE(square_tile(e.picture(), {250, 100}, 40, colours::black) ==
                square_tile(e.picture(), {170, 100}, 40, colours::black));
    // A picture lower than one cell pair: rows come from the mirror images.
    picture(200, 60);
    e.parts().renderer.centre = {0, 0};
    e.controls().petals_field.type_text("1");  // L = 60
    e.draw({10, 10}, {50, 40}, PenMode::copy, colours::white);
    const Picture tile = square_tile(e.picture(), {0, 0}, 60, colours::navy);
    for (int x = 0; x < 120; ++x) {
        EXPECT_EQ(tile.pixel(x, 60), colours::navy) << x;  // the mirror line outside
        for (int y = 61; y < 120; ++y)
            ASSERT_EQ(tile.pixel(x, y), e.picture().pixel(x, 120 - y)) << x << "," << y;
    }
}

}  // namespace
}  // namespace velimo
