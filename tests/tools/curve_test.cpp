// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/editor_fixture.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

namespace velimo {
namespace {

using test::differences;

class CurveToolTest : public test::EditorFixture {
protected:
    Picture background;
    void SetUp() override {
        start(200, 160);
        e.controls().stroke_kind_choice.click_select(StrokeKind::elliptic_curve);
        e.controls().pen_colour_choice.click_select(ColourSource::chosen);
        e.parts().colours.pen = colours::red;
        e.controls().thickness_field.type_text("3");
        background = test::random_picture(200, 160, 21);
        e.parts().image.draw(0, 0, background);
    }
    // A left click where the pointer went, as a person clicks.
    void point(int x, int y) {
        e.on_move(x, y);
        e.on_press(MouseButton::left, x, y);
        e.on_release(MouseButton::left, x, y);
    }
    void end(int x, int y) {
        e.on_move(x, y);
        e.on_press(MouseButton::right, x, y);
        e.on_release(MouseButton::right, x, y);
    }
};

TEST_F(CurveToolTest, TheFirstArcPassesThroughTheFirstAndThirdPointsNotTheSecond) {
    point(40, 120);
    e.on_move(60, 60);
    point(40, 40);
    e.on_move(90, 45);
    point(120, 40);
    EXPECT_EQ(e.parts().image.pixel(40, 120), colours::red);
    EXPECT_EQ(e.parts().image.pixel(120, 40), colours::red);
    EXPECT_EQ(e.parts().image.pixel(63, 63),
              colours::red);  // the quarter ellipse around (120, 120)
    EXPECT_EQ(e.parts().image.pixel(40, 40), background.pixel(40, 40));
    EXPECT_EQ(e.parts().curve.mark.x, 200);  // the reflection of P2 through P3
    EXPECT_EQ(e.parts().curve.mark.y, 40);
    end(150, 90);
    // Rubber elements and mark are gone: only the finished arc stays.
    test::FakePlatform p;
    p.width = 200;
    p.height = 160;
    p.directory = dir.path();
    Editor alone(p);
    alone.start();
    alone.parts().image.draw(0, 0, background);
    alone.parts().curve.arc({40, 120}, {40, 40}, {120, 40}, PenMode::copy, colours::red, 3,
                            alone.stroke_settings());
    EXPECT_EQ(differences(e.parts().image, alone.parts().image), 0);
    EXPECT_EQ(e.parts().curve.mark.x, -50);
    EXPECT_EQ(e.parts().curve.point_count, 0);
    EXPECT_EQ(e.parts().history.last, 1);  // at the first press and at the end
}

TEST_F(CurveToolTest, TheNextArcsRunOnFromTheMark) {
    point(40, 120);
    point(40, 40);
    point(120, 40);
    point(160, 100);
    // The second arc starts at P3 heading for the mark (200, 40); the mark moves on.
    EXPECT_EQ(e.parts().curve.mark.x, 2 * 160 - 200);
    EXPECT_EQ(e.parts().curve.mark.y, 2 * 100 - 40);
    EXPECT_EQ(e.parts().image.pixel(160, 100), colours::red);
    EXPECT_EQ(e.parts().curve.point_count, 4);
}

TEST_F(CurveToolTest, TwoPointsAndARightReleaseLeaveThePictureAsItWas) {
    point(30, 30);
    for (int x = 40; x < 120; x += 7) e.on_move(x, x / 2 + 20);
    point(120, 80);
    for (int x = 120; x > 50; x -= 9) e.on_move(x, 140 - x / 3);
    end(50, 123);
    EXPECT_EQ(differences(e.parts().image, background), 0);
    EXPECT_EQ(e.parts().history.last, 1);
    // A right click with no curve only writes a history picture.
    end(50, 123);
    EXPECT_EQ(e.parts().history.last, 2);
    EXPECT_EQ(differences(e.parts().image, background), 0);
    // The middle button does nothing at all.
    e.on_press(MouseButton::middle, 60, 60);
    e.on_release(MouseButton::middle, 60, 60);
    EXPECT_EQ(e.parts().history.last, 2);
    EXPECT_EQ(e.parts().curve.point_count, 0);
}

TEST_F(CurveToolTest, RubberElementsDrawnTwiceComeOffEvenWithAShadowBox) {
    e.controls().shadow_1_box.click_check(true);
    for (int pass = 0; pass < 2; ++pass) {
        e.parts().curve.straight_line({10, 150}, {190, 5}, PenMode::xor_pen, 0x345678, 1);
        e.parts().curve.arc({20, 20}, {150, 30}, {170, 140}, PenMode::xor_pen, 0x345678, 3,
                            e.stroke_settings());
        e.parts().curve.arc({100, 80}, {100, 10}, {60, 60}, PenMode::xor_pen, 0xABCDEF, 3,
                            e.stroke_settings());
        // Dots i and 181 − i of an arc from a point back to itself coincide.
        e.parts().curve.arc({50, 50}, {90, 120}, {50, 50}, PenMode::xor_pen, 0xABCDEF, 3,
                            e.stroke_settings());
    }
    EXPECT_EQ(differences(e.parts().image, background), 0);
    e.parts().curve.arc({10, 10}, {60, 60}, {60, 60}, PenMode::copy, colours::red, 5,
                        e.stroke_settings());  // corner on the end: nothing
    EXPECT_EQ(differences(e.parts().image, background), 0);
}

TEST_F(CurveToolTest, ShadowedArcsAreDotsInTheShadesNeverTheLine) {
    e.parts().image.set_brush_colour(colours::black);
    e.parts().image.fill_rect({0, 0, 200, 160});
    e.controls().shadow_2_box.click_check(true);
    e.controls().shadow_width_field.type_text("3");  // shades of red: 0, 221, 221
    e.parts().curve.arc({40, 120}, {40, 40}, {120, 40}, PenMode::copy, colours::red, 3,
                        e.stroke_settings());
    std::set<Colour> seen_colours;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) seen_colours.insert(e.parts().image.pixel(x, y));
    EXPECT_EQ(seen_colours, (std::set<Colour>{colours::black, rgb(221, 0, 0)}));
    EXPECT_EQ(e.parts().image.pen_width(), 3);
    EXPECT_EQ(e.parts().image.pen_colour(), rgb(221, 0, 0));
    // A shadow one pixel wide still leaves its dots.
    e.controls().shadow_width_field.type_text("1");
    e.parts().image.fill_rect({0, 0, 200, 160});
    e.controls().shadow_1_box.click_check(true);
    e.parts().curve.arc({40, 120}, {40, 40}, {120, 40}, PenMode::copy, colours::red, 3,
                        e.stroke_settings());
    EXPECT_GT(test::span_count(e.parts().image, colours::red), 100);
}

TEST_F(CurveToolTest, TheHundredAndFirstPointStartsANewChain) {
    for (int i = 0; i < 100; ++i) point(20 + (i * 37) % 160, 20 + (i * 53) % 120);
    EXPECT_EQ(e.parts().curve.point_count, 100);
    const Picture before = e.parts().image;
    const int mx = e.parts().curve.mark.x, my = e.parts().curve.mark.y,
              history = e.parts().history.last;
    e.on_press(MouseButton::left, 77, 66);
    EXPECT_EQ(e.parts().curve.point_count, 1);
    EXPECT_EQ(e.parts().curve.points[1].x, 77);
    EXPECT_EQ(differences(e.parts().image, before), 0);
    EXPECT_EQ(e.parts().curve.mark.x, mx);
    EXPECT_EQ(e.parts().curve.mark.y, my);
    EXPECT_EQ(e.parts().history.last, history);
}

TEST_F(CurveToolTest, TheRandomColourAndTheSymmetryDoNotApply) {
    e.controls().pen_colour_choice.click_select(ColourSource::random);
    e.controls().symmetry_choice.click_select(Symmetry::rosette);
    point(30, 30);
    point(30, 90);
    point(90, 90);
    end(90, 90);
    EXPECT_EQ(e.parts().colours.pen, colours::red);
    EXPECT_EQ(e.parts().renderer.painter().images_painted(), 0);
}

TEST_F(CurveToolTest, TheGuideMarkAndTheRubberArcComeOffAsTheyWentOn) {
    // With "ombre 1" the finished arc leaves the pen on its darkest shade: the mark goes on in
    // that colour and must come off in it, not in the pen colour the rubber arcs set since.
    e.controls().shadow_1_box.click_check(true);
    e.controls().shadow_width_field.type_text("4");
    e.parts().colours.pen = colours::green;
    point(40, 120);
    e.on_move(60, 60);
    point(40, 40);
    e.on_move(90, 45);
    point(120, 40);
    e.on_move(150, 70);
    // A new pen colour between two moves of the rubber arc.
    e.parts().colours.pen = colours::red;
    e.on_move(150, 90);
    // The brush changed too (a fill in between would do that).
    e.parts().image.set_brush_colour(0x13579B);
    end(150, 90);
    test::FakePlatform p;
    p.width = 200;
    p.height = 160;
    p.directory = dir.path();
    Editor alone(p);
    alone.start();
    alone.controls().shadow_1_box.click_check(true);
    alone.controls().shadow_width_field.type_text("4");
    alone.parts().image.draw(0, 0, background);
    alone.parts().curve.arc({40, 120}, {40, 40}, {120, 40}, PenMode::copy, colours::green, 3,
                            alone.stroke_settings());
    EXPECT_EQ(differences(e.parts().image, alone.parts().image), 0);
    // The picture's pen and brush stay as they were left.
    EXPECT_EQ(e.parts().image.brush_colour(), 0x13579Bu);
}

}  // namespace
}  // namespace velimo
