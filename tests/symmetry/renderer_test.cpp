// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/rounding.h"
#include "support/editor_fixture.h"
#include "support/pictures.h"

namespace velimo {
namespace {

using test::span_count;

class SymmetricRendererTest : public test::EditorFixture {};

TEST_F(SymmetricRendererTest, SixPetalsTurnCounterClockwiseFromStraightDown) {
    picture(300, 300);
    e.controls().symmetry_choice.click_select(Symmetry::rosette);
    e.controls().stroke_kind_choice.click_select(StrokeKind::freehand);
    e.controls().petals_field.type_text("6");
    e.controls().thickness_field.type_text(
        "3");  // a zero-length line is a 3 × 3 dot at each image's end
    e.draw({150, 250}, {150, 250}, PenMode::copy, colours::white);
    Picture expected(300, 300, colours::black);
    expected.set_brush_colour(colours::white);
    for (auto [x, y] : std::vector<std::pair<int, int>>{
             {150, 250}, {237, 200}, {237, 100}, {150, 50}, {63, 100}, {63, 200}})
        expected.fill_rect({x - 1, y - 1, x + 2, y + 2});
    EXPECT_EQ(test::differences(e.parts().image, expected), 0);
    EXPECT_EQ(e.parts().image.pen_mode(), PenMode::copy);
}

struct ImagesCase {
    Symmetry symmetry;
    StrokeKind type;
    int turns;
    long long images;
};

TEST_F(SymmetricRendererTest, NumberOfImagesPerSymmetryKindAndSpiral) {
    picture(200, 150);
    e.controls().petals_field.type_text("5");
    e.controls().turns_field.type_text("3");
    e.controls().factor_field.type_text("1000");
    const std::vector<ImagesCase> cases = {
        {Symmetry::rosette, StrokeKind::freehand, 1, 5},
        {Symmetry::rosette, StrokeKind::lozenges, 1, 10},
        {Symmetry::stained_glass, StrokeKind::freehand, 1, 10},
        {Symmetry::stained_glass, StrokeKind::lozenges, 1, 10},
        {Symmetry::vertical_mirror, StrokeKind::freehand, 1, 2},
        {Symmetry::vertical_mirror, StrokeKind::lozenges, 1, 2},
        {Symmetry::quarters, StrokeKind::freehand, 1, 4},
        {Symmetry::quarters, StrokeKind::lozenges, 3, 4},
        {Symmetry::single, StrokeKind::freehand, 1, 1},
        {Symmetry::single, StrokeKind::lozenges, 3, 1},
        {Symmetry::none, StrokeKind::freehand, 1, 5},
        {Symmetry::rosette, StrokeKind::freehand, 3, 15},
        {Symmetry::stained_glass, StrokeKind::lozenges, 3, 30},
        {Symmetry::vertical_mirror, StrokeKind::freehand, 3, 2},
    };
    for (const auto& c : cases) {
        e.controls().symmetry_choice.click_select(c.symmetry);
        e.controls().stroke_kind_choice.click_select(c.type);
        e.controls().spiral_box.click_check(c.turns > 1);
        const auto before = e.parts().renderer.painter().images_painted();
        e.draw({30, 40}, {60, 45}, PenMode::copy, colours::white);
        EXPECT_EQ(e.parts().renderer.painter().images_painted() - before, c.images)
            << "symmetry " << int(c.symmetry) << " kind " << int(c.type) << " turns " << c.turns;
    }
    e.controls().petals_field.type_text("1");
    e.controls().symmetry_choice.click_select(Symmetry::stained_glass);
    e.controls().stroke_kind_choice.click_select(StrokeKind::freehand);
    e.controls().spiral_box.click_check(false);
    const auto before = e.parts().renderer.painter().images_painted();
    e.draw({30, 40}, {60, 45}, PenMode::copy, colours::white);
    EXPECT_EQ(e.parts().renderer.painter().images_painted() - before, 2);
}

TEST_F(SymmetricRendererTest, MirrorsAndQuartersOnTheIntegerPoints) {
    picture(200, 150);  // centre (100, 75)
    e.controls().symmetry_choice.click_select(Symmetry::quarters);
    e.draw({10, 20}, {30, 20}, PenMode::copy, colours::white);
    EXPECT_EQ(span_count(e.parts().image, colours::white), 4 * 20);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{10, 20}, {190, 20}, {190, 130}, {10, 130}})
        EXPECT_EQ(e.parts().image.pixel(x, y), colours::white) << x << "," << y;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{30, 20}, {170, 20}, {170, 130}, {30, 130}})
        EXPECT_EQ(e.parts().image.pixel(x, y), colours::black) << x << "," << y;
}

TEST_F(SymmetricRendererTest, SpiralShrinksTheRadiusAtEveryImage) {
    picture(400, 400);
    e.controls().symmetry_choice.click_select(Symmetry::rosette);
    e.controls().petals_field.type_text("4");
    e.controls().turns_field.type_text("3");
    e.controls().factor_field.type_text("975");
    e.controls().spiral_box.click_check(true);
    e.draw({200, 200}, {200, 280}, PenMode::copy, colours::white);
    // The last of the 12 images.
    const SegmentImage& last = e.parts().renderer.painter().last_image();
    const double r = std::hypot(last.xf - 200, last.yf - 200);
    EXPECT_NEAR(r, 80 * std::pow(0.975L, 11), 1e-9);
    EXPECT_EQ(last.xd, 200);  // the centre stays at the centre
    EXPECT_EQ(last.yd, 200);
    EXPECT_EQ(pf.cursor, Cursor::arrow);
    e.controls().stroke_kind_choice.click_select(StrokeKind::freehand);
    e.controls().paint_mode_choice.click_select(PaintMode::fill_while);
    e.draw({200, 200}, {200, 200}, PenMode::copy, colours::white);
    EXPECT_EQ(pf.cursor, Cursor::hourglass);
}

TEST_F(SymmetricRendererTest, AGrowingSpiralStaysOnItsRays) {
    // A factor of 2 doubles the radius at every image: after some thirty images the ends lie
    // billions of pixels away, yet what is drawn must lie on the six rays from the centre.
    picture(300, 300);
    e.controls().symmetry_choice.click_select(Symmetry::rosette);
    e.controls().petals_field.type_text("6");
    e.controls().spiral_box.click_check(true);
    e.controls().turns_field.type_text("20");
    e.controls().factor_field.type_text("2000");
    e.draw({150, 150}, {150, 160}, PenMode::copy, colours::white);
    const double pi = 3.14159265358979323846;
    int lit_pixels = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            if (e.parts().image.pixel(x, y) == colours::black) continue;
            ++lit_pixels;
            // Distance to the nearest ray: angle 0 points down, growing counter-clockwise.
            double best = 1e9;
            for (int k = 0; k < 6; ++k) {
                const double a = k * pi / 3, ux = std::sin(a), uy = std::cos(a);
                const double vx = x - 150, vy = y - 150;
                const double t = vx * ux + vy * uy;
                const double d = t < 0 ? std::hypot(vx, vy) : std::fabs(vx * uy - vy * ux);
                best = std::min(best, d);
            }
            EXPECT_LE(best, 1.0) << x << "," << y;
        }
    EXPECT_GT(lit_pixels, 6 * 140);  // the six rays reach the edges
}

TEST_F(SymmetricRendererTest, RandomWidthDrawsBelowThicknessPlusCurrentWidth) {
    picture(100, 100);
    e.controls().symmetry_choice.click_select(Symmetry::single);
    e.controls().random_width_box.click_check(true);
    std::set<int> widths;
    for (int i = 0; i < 50; ++i) {
        e.parts().image.set_pen_width(1);
        e.draw({10, 10}, {20, 20}, PenMode::copy, colours::white);
        widths.insert(e.parts().image.pen_width());
    }
    EXPECT_EQ(widths, (std::set<int>{0, 1}));
}

TEST_F(SymmetricRendererTest, IndicatorsTakeTheColourAndAFailedReadStopsTheCall) {
    picture(100, 100);
    e.controls().symmetry_choice.click_select(Symmetry::single);
    e.draw({10, 10}, {20, 20}, PenMode::xor_pen, 0x123456);
    EXPECT_EQ(e.controls().pen_colour_button.colour(), 0x123456u);
    EXPECT_EQ(e.controls().pen_swatch.colour(), 0x123456u);

    e.parts().image.set_pen_width(4);
    e.controls().thickness_field.type_text("abc");
    const auto before = e.parts().renderer.painter().images_painted();
    EXPECT_THROW(e.draw({10, 10}, {20, 20}, PenMode::merge, 0x654321), Error);
    EXPECT_EQ(e.parts().image.pen_mode(), PenMode::merge);
    EXPECT_EQ(e.parts().image.pen_colour(), 0x654321u);
    EXPECT_EQ(e.parts().image.pen_width(), 4);
    EXPECT_EQ(e.controls().pen_colour_button.colour(), 0x123456u);

    e.controls().thickness_field.type_text("2");
    e.controls().petals_field.type_text("1E3");
    e.controls().symmetry_choice.click_select(Symmetry::rosette);
    try {
        e.draw({10, 10}, {20, 20}, PenMode::copy, 0x00FF00);
        ADD_FAILURE();
    } catch (const Error& err) {
        EXPECT_EQ(std::string(err.what()), "'1E3' n'est pas une valeur entière correcte");
    }
    EXPECT_EQ(e.parts().image.pen_width(), 2);
    EXPECT_EQ(e.controls().pen_colour_button.colour(), 0x00FF00u);
    EXPECT_EQ(e.parts().renderer.painter().images_painted(), before);
}

TEST(PetalCount, ZeroAndEmptyReadAsOne) {
    EXPECT_EQ(petal_count("0", '.'), 1);
    EXPECT_EQ(petal_count("", '.'), 1);
    EXPECT_EQ(petal_count(" 2 4 ", '.'), 24);
}

TEST(Rounding, NearestWithTiesToEven) {
    const std::vector<std::pair<long double, int>> cases = {
        {2.5L, 2},       {3.5L, 4},  {-2.5L, -2},    {-3.5L, -4},      {0.49999999999L, 0},
        {1.5000001L, 2}, {-0.5L, 0}, {86.6025L, 87}, {1e12L, 1 << 30}, {-1e12L, -(1 << 30)},
        {0.0L / 0.0L, 0}};
    for (auto [v, expected] : cases)
        EXPECT_EQ(round_half_even(v), expected) << static_cast<double>(v);
}

TEST(VectorAngle, QuadrantsAndAxes) {
    const double pi = 3.14159265358979323846;
    EXPECT_EQ(vector_angle(0, 0), 0);
    EXPECT_DOUBLE_EQ(vector_angle(1, 0), 0);
    EXPECT_DOUBLE_EQ(vector_angle(0, 1), pi / 2);
    EXPECT_DOUBLE_EQ(vector_angle(-1, 0), pi);
    EXPECT_DOUBLE_EQ(vector_angle(0, -1), -pi / 2);
    EXPECT_DOUBLE_EQ(vector_angle(-1, -1), -3 * pi / 4);
    for (auto [u, v] :
         std::vector<std::pair<double, double>>{{3, 4}, {-3, 4}, {-3, -4}, {3, -4}, {1, -7}}) {
        const double t = vector_angle(u, v), r = std::hypot(u, v);
        EXPECT_NEAR(std::cos(t), u / r, 1e-15);
        EXPECT_NEAR(std::sin(t), v / r, 1e-15);
    }
}

}  // namespace
}  // namespace velimo
