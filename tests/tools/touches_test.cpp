// SPDX-License-Identifier: GPL-3.0-or-later
// The fingers and the pen: each finger a stroke of its own, drawn at the same time as the
// others, giving what the mouse gives one stroke after another; one stroke's end a gesture;
// lines from touch to lift, the curve's taps, holds and second finger; the pen's pressure,
// its eraser, and the palm it makes of touches.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/error.h"
#include "base/random.h"
#include "editor/editor.h"
#include "support/fake_platform.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

namespace velimo {
namespace {

using test::differences;

// Two editors set up alike: one drawn with fingers and the pen, one with the mouse.
class Touching : public ::testing::Test {
protected:
    struct Side {
        test::TempDir dir;
        test::FakePlatform pf;
        Editor e{pf};
        Side() { e.parts().history.in_background = false; }
    };
    Side touched, clicked;
    Editor& f = touched.e;  // fingers and pen
    Editor& m = clicked.e;  // mouse
    Picture background;

    void SetUp() override {
        // A background of random colours: any pixel left over by a rubber band shows.
        background = test::random_picture(200, 160, 9);
        both([&](Editor& e, test::FakePlatform& pf, const std::string& dir) {
            pf.directory = dir;
            pf.width = 200;
            pf.height = 160;
            e.start();
            e.controls().thickness_field.type_text("1");
            // A chosen colour: the mouse's strokes, one after another, keep it.
            e.controls().pen_colour_choice.click_select(ColourSource::chosen);
            e.parts().image.draw(0, 0, background);
        });
    }
    void both(const std::function<void(Editor&, test::FakePlatform&, const std::string&)>& g) {
        g(f, touched.pf, touched.dir.path());
        g(m, clicked.pf, clicked.dir.path());
    }
    void both(const std::function<void(Editor&)>& g) {
        g(f);
        g(m);
    }
    void kind(StrokeKind k) {
        both([k](Editor& e) { e.controls().stroke_kind_choice.click_select(k); });
    }
    void symmetry(Symmetry s) {
        both([s](Editor& e) { e.controls().symmetry_choice.click_select(s); });
    }
    void thickness(const std::string& t) {
        both([&t](Editor& e) { e.controls().thickness_field.type_text(t); });
    }
    // A mouse stroke through these points.
    void drag(std::vector<Point> points) {
        m.on_press(MouseButton::left, points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i) m.on_move(points[i].x, points[i].y);
        m.on_release(MouseButton::left, points.back().x, points.back().y);
    }
    void click(Point p, MouseButton b = MouseButton::left) {
        m.on_move(p.x, p.y, false);
        m.on_press(b, p.x, p.y);
        m.on_release(b, p.x, p.y);
    }
    // Fingers through these paths at once, step by step, each lifting at its last point.
    void fingers(const std::vector<std::vector<Point>>& paths, std::int64_t held_ms = 100) {
        for (std::size_t i = 0; i < paths.size(); ++i)
            f.touch_begin(int(i) + 7, paths[i][0].x, paths[i][0].y);
        std::size_t longest = 0;
        for (const auto& p : paths) longest = std::max(longest, p.size());
        for (std::size_t step = 1; step < longest; ++step)
            for (std::size_t i = 0; i < paths.size(); ++i)
                if (step < paths[i].size())
                    f.touch_move(int(i) + 7, paths[i][step].x, paths[i][step].y);
        for (std::size_t i = 0; i < paths.size(); ++i)
            f.touch_end(int(i) + 7, paths[i].back().x, paths[i].back().y, held_ms);
    }
    void tap(Point p, std::int64_t held_ms = 80) {
        f.touch_begin(1, p.x, p.y);
        f.touch_end(1, p.x, p.y, held_ms);
    }
};

// Three paths that do not cross, nor do their images in a rosette of six petals.
const std::vector<std::vector<Point>> kThree = {
    {{100, 50}, {104, 44}, {110, 40}, {118, 38}},
    {{100, 25}, {106, 20}, {113, 16}, {122, 14}},
    {{130, 80}, {140, 78}, {150, 74}, {158, 70}},
};

TEST_F(Touching, ThreeFingersDrawAsTheMouseDrawsTheirStrokesOneAfterAnother) {
    symmetry(Symmetry::rosette);
    both([](Editor& e) { e.controls().petals_field.type_text("6"); });
    thickness("2");
    for (StrokeKind k : {StrokeKind::freehand, StrokeKind::fan, StrokeKind::dots}) {
        kind(k);
        fingers(kThree);
        for (const auto& path : kThree) drag(path);
        EXPECT_GT(differences(f.picture(), background), 20) << int(k);
        EXPECT_EQ(differences(f.picture(), m.picture()), 0) << int(k);
        EXPECT_FALSE(f.parts().touches.down());
    }
}

TEST_F(Touching, AGestureIsOneStrokesEndWhateverItsFingers) {
    symmetry(Symmetry::single);
    f.controls().pen_colour_choice.click_select(ColourSource::random);
    set_seed(5);
    const Colour pen = f.parts().colours.pen;
    const int last = f.parts().history.last;
    f.touch_begin(1, 20, 20);
    f.touch_move(1, 60, 30);
    f.touch_begin(2, 20, 100);
    f.touch_end(1, 60, 30, 50);
    // The first lifted, the second still down: the gesture goes on, in the same colour.
    EXPECT_EQ(f.parts().history.last, last);
    EXPECT_EQ(f.parts().colours.pen, pen);
    f.touch_move(2, 60, 110);
    EXPECT_EQ(f.picture().pixel(40, 105), pen);
    f.touch_begin(3, 150, 20);
    f.touch_move(3, 160, 60);
    f.touch_end(3, 160, 60, 50);
    f.touch_end(2, 60, 110, 50);
    // The last lifted: one history picture, one colour drawn, the auto-hide armed as by a
    // left release.
    EXPECT_EQ(f.parts().history.last, last + 1);
    EXPECT_EQ(f.parts().colours.previous_pen, pen);
    EXPECT_NE(f.parts().colours.pen, pen);
    EXPECT_EQ(f.controls().pen_swatch.colour(), f.parts().colours.pen);
    EXPECT_TRUE(f.parts().auto_hide.armed);
    // A second finger no longer joins the strokes: nothing between the two fingers' paths.
    for (int y = 35; y < 95; ++y) EXPECT_EQ(f.picture().pixel(40, y), background.pixel(40, y));
}

TEST_F(Touching, AFingersLineRunsFromItsTouchToItsLift) {
    symmetry(Symmetry::rosette);
    both([](Editor& e) { e.controls().petals_field.type_text("5"); });
    for (StrokeKind k : {StrokeKind::lines, StrokeKind::lozenges}) {
        kind(k);
        const int last = f.parts().history.last;
        f.touch_begin(4, 120, 90);
        for (Point p : {Point{125, 95}, Point{140, 70}, Point{60, 100}}) f.touch_move(4, p.x, p.y);
        // The band follows the finger: it is on the picture until the lift.
        EXPECT_GT(differences(f.picture(), background), 0) << int(k);
        EXPECT_TRUE(f.parts().touches.down());
        // Lifted a little further than its last move: the band goes there first.
        f.touch_end(4, 62, 104, 300);
        click({120, 90});
        m.on_move(125, 95);
        m.on_move(140, 70);
        m.on_move(60, 100);
        click({62, 104});
        EXPECT_EQ(differences(f.picture(), m.picture()), 0) << int(k);
        EXPECT_FALSE(f.parts().mouse_stroke.line_pending);
        // One gesture, one history picture (the mouse's line has two clicks).
        EXPECT_EQ(f.parts().history.last, last + 1);
    }
    // Two fingers, two lines at once; the mouse's line waiting for its second end is left
    // alone.
    kind(StrokeKind::lines);
    symmetry(Symmetry::single);
    f.on_press(MouseButton::left, 10, 150);
    f.on_release(MouseButton::left, 10, 150);
    fingers({{{20, 20}, {50, 40}, {90, 30}}, {{20, 120}, {70, 110}}});
    EXPECT_TRUE(f.parts().mouse_stroke.line_pending);
    for (Point p : {Point{20, 20}, Point{90, 30}, Point{20, 120}, Point{70, 110}, Point{10, 150}})
        click(p);
    f.on_move(30, 150);
    m.on_move(30, 150);
    EXPECT_EQ(differences(f.picture(), m.picture()), 0);
}

TEST_F(Touching, PaintModesFillWhereEachFingerTouches) {
    symmetry(Symmetry::single);
    both([](Editor& e) {
        e.parts().image.draw(0, 0, Picture(200, 160, colours::black));
        e.parts().image.set_pen_colour(colours::white);
        e.parts().image.set_pen_width(1);
        e.parts().image.set_pen_mode(PenMode::copy);
        e.parts().image.move_to(100, 0);
        e.parts().image.line_to(100, 160);
        // A chosen paint colour, which the mouse's second click keeps.
        e.controls().paint_colour_choice.click_select(ColourSource::chosen);
    });
    ASSERT_EQ(f.controls().paint_mode_choice.value(), PaintMode::fill_while);
    // Two fingers, each on one side of the line; their moves fill nothing more.
    fingers({{{30, 30}, {40, 40}}, {{150, 100}, {160, 90}}});
    click({30, 30});
    click({150, 100});
    EXPECT_EQ(f.picture().pixel(10, 10), colours::aqua);
    EXPECT_EQ(f.picture().pixel(190, 150), colours::aqua);
    EXPECT_EQ(differences(f.picture(), m.picture()), 0);
}

TEST_F(Touching, TheCurveTakesTapsAndEndsOnASecondFingerOrAHeldPress) {
    const std::vector<Point> points = {{30, 40}, {90, 20}, {150, 60}, {120, 130}};
    kind(StrokeKind::elliptic_curve);
    enum class Ending { second_finger, held, held_by_the_pen };
    for (Ending ending : {Ending::second_finger, Ending::held, Ending::held_by_the_pen}) {
        const int last = f.parts().history.last;
        // Each point a tap where the finger lifts, after a finger dragged to it alone: the
        // rubber element follows the finger as it follows the mouse.
        for (Point p : points) {
            f.touch_begin(1, p.x - 30, p.y + 20);
            f.touch_move(1, p.x - 15, p.y + 10);
            // Held long, but moved: a point all the same.
            f.touch_end(1, p.x, p.y, 900);
            m.on_move(p.x - 30, p.y + 20, false);
            m.on_move(p.x - 15, p.y + 10, false);
            click(p);
        }
        EXPECT_EQ(f.parts().curve.point_count, 4);
        EXPECT_EQ(differences(f.picture(), m.picture()), 0);
        switch (ending) {
            case Ending::second_finger:
                // One finger down, a second taps: the curve ends as at a right click where the
                // rubber element stands; the first lifting then adds no point.
                f.touch_begin(1, 60, 150);
                f.touch_begin(2, 10, 10);
                f.touch_end(2, 10, 10, 50);
                f.touch_end(1, 60, 150, 50);
                m.on_move(60, 150, false);
                break;
            case Ending::held:
                f.touch_begin(3, 100, 100);
                f.touch_move(3, 110, 108);  // within the distance a held press may move
                f.touch_end(3, 110, 108, Touches::kHoldMs);
                m.on_move(100, 100, false);
                m.on_move(110, 108, false);
                break;
            case Ending::held_by_the_pen:
                f.pen_press(100, 100, 30000, false);
                f.pen_release(100, 100, 2000);
                m.on_move(100, 100, false);
                break;
        }
        m.on_press(MouseButton::right, m.parts().pointer.position.x, m.parts().pointer.position.y);
        m.on_release(MouseButton::right, m.parts().pointer.position.x,
                     m.parts().pointer.position.y);
        EXPECT_EQ(f.parts().curve.point_count, 0) << int(ending);
        EXPECT_EQ(differences(f.picture(), m.picture()), 0) << int(ending);
        // The curve's own history pictures: at its start and at its end, none for the
        // gestures.
        EXPECT_EQ(f.parts().history.last, std::min(last + 2, 9)) << int(ending);
    }
}

TEST_F(Touching, AHeldPressBelowTheTimeOrMovedAwayIsAPoint) {
    kind(StrokeKind::elliptic_curve);
    tap({30, 40});
    tap({90, 20}, Touches::kHoldMs - 1);
    f.touch_begin(1, 100, 100);
    f.touch_move(1, 100 + Touches::kHoldDistance + 1, 100);
    f.touch_move(1, 100, 100);
    f.touch_end(1, 100, 100, 5000);
    EXPECT_EQ(f.parts().curve.point_count, 3);
}

TEST_F(Touching, ATouchChoosesTheCentreAndDrawsNothing) {
    symmetry(Symmetry::rosette);
    f.arm_centre_pick();
    f.touch_begin(1, 40, 50);
    f.touch_move(1, 80, 90);
    EXPECT_EQ(f.parts().renderer.centre, (Point{40, 50}));
    // A second finger while the choice is armed chooses it again, as a press would.
    f.touch_begin(2, 60, 70);
    EXPECT_EQ(f.parts().renderer.centre, (Point{60, 70}));
    f.touch_end(1, 80, 90, 50);
    f.touch_end(2, 60, 70, 50);
    EXPECT_EQ(differences(f.picture(), background), 0);
    EXPECT_FALSE(f.parts().pointer.centre_pick);
    EXPECT_EQ(f.controls().centre_prompt.caption(), "");
    EXPECT_EQ(touched.pf.cursor, Cursor::arrow);
}

// The pen's width: the thickness in proportion to its pressure, as the mouse draws with that
// thickness; a random thickness draws its own.
TEST_F(Touching, ThePensPressureSetsItsWidth) {
    symmetry(Symmetry::rosette);
    struct Case {
        double pressure;
        int thickness, width;
    };
    for (const Case c :
         {Case{0.25, 12, 3}, Case{0.5, 12, 6}, Case{1.0, 12, 12}, Case{0.0, 12, 1},
          Case{0.125, 12, 2}, Case{0.375, 12, 4}, Case{0.5, 7, 4}, Case{0.5, 5, 2}}) {
        const int pressure = static_cast<int>(c.pressure * kFullPressure);
        EXPECT_EQ(pressure_width(pressure, c.thickness), c.width) << c.pressure;
        both([](Editor& e) { e.parts().image.draw(0, 0, Picture(200, 160, colours::black)); });
        f.controls().thickness_field.type_text(std::to_string(c.thickness));
        m.controls().thickness_field.type_text(std::to_string(c.width));
        f.pen_press(40, 40, pressure, false);
        f.pen_move(90, 60, pressure);
        f.pen_move(130, 30, pressure);
        f.pen_release(130, 30, 300);
        drag({{40, 40}, {90, 60}, {130, 30}});
        EXPECT_GT(differences(f.picture(), Picture(200, 160, colours::black)), 0);
        EXPECT_EQ(differences(f.picture(), m.picture()), 0) << c.pressure;
    }
    // Each segment takes the pressure of the sample that ends it.
    both([](Editor& e) { e.parts().image.draw(0, 0, Picture(200, 160, colours::black)); });
    f.controls().thickness_field.type_text("12");
    f.pen_press(20, 100, kFullPressure, false);
    f.pen_move(60, 100, kFullPressure / 4);
    f.pen_move(100, 100, kFullPressure);
    f.pen_release(100, 100, 300);
    for (auto [thickness, from, to] : {std::tuple{"3", 20, 60}, std::tuple{"12", 60, 100}}) {
        m.controls().thickness_field.type_text(thickness);
        drag({{from, 100}, {to, 100}});
    }
    EXPECT_EQ(differences(f.picture(), m.picture()), 0);
    // "aléatoire": the widths are drawn at random, whatever the pressure.
    both([](Editor& e) {
        e.controls().random_width_box.click_check(true);
        e.controls().thickness_field.type_text("9");
    });
    set_seed(11);
    f.pen_press(20, 20, kFullPressure / 10, false);
    f.pen_move(150, 40, kFullPressure / 10);
    f.pen_release(150, 40, 300);
    set_seed(11);
    drag({{20, 20}, {150, 40}});
    EXPECT_EQ(differences(f.picture(), m.picture()), 0);
}

// The eraser draws what the pen draws, in the background colour, copied whatever the pen mode.
TEST_F(Touching, TheEraserDrawsInTheBackgroundColour) {
    symmetry(Symmetry::vertical_mirror);
    thickness("5");
    both([](Editor& e) {
        e.new_on_background(colours::white);
        e.controls().pen_colour_choice.click_select(ColourSource::chosen);
        e.controls().pen_mode_list.set_index_silently(4);  // XOR: the eraser ignores it
        e.controls().pen_mode_list.click();
    });
    drag({{20, 40}, {180, 60}});
    f.on_press(MouseButton::left, 20, 40);
    f.on_move(180, 60);
    f.on_release(MouseButton::left, 180, 60);
    const Colour pen = f.parts().colours.pen;
    f.pen_press(60, 10, kFullPressure, true);
    f.pen_move(70, 100, kFullPressure);
    f.pen_release(70, 100, 200);
    // The pen colour's line is cut where the eraser went, and in its mirror image.
    EXPECT_EQ(f.picture().pixel(65, 50), colours::white);
    EXPECT_EQ(f.picture().pixel(200 - 65, 50), colours::white);
    EXPECT_NE(f.picture().pixel(30, 41), colours::white);
    // As the mouse draws in white, copied.
    m.controls().pen_mode_list.set_index_silently(0);
    m.controls().pen_mode_list.click();
    m.parts().colours.pen = colours::white;
    drag({{60, 10}, {70, 100}});
    EXPECT_EQ(differences(f.picture(), m.picture()), 0);
    // The pen colour is left as it was, and shown again.
    EXPECT_EQ(f.parts().colours.pen, pen);
    EXPECT_EQ(f.controls().pen_colour_button.colour(), pen);
    // Its dots too, on the line.
    kind(StrokeKind::dots);
    EXPECT_NE(f.picture().pixel(170, 59), colours::white);  // the line, in XOR
    f.pen_press(170, 59, kFullPressure, true);
    f.pen_move(170, 59, kFullPressure);
    f.pen_release(170, 59, 200);
    for (Point p : {Point{170, 59}, Point{171, 60}, Point{169, 58}})
        EXPECT_EQ(f.picture().pixel(p.x, p.y), colours::white);
}

// While the pen is near the screen, touches are a palm: they draw nothing. The fingers down
// when it came near end there.
TEST_F(Touching, APalmDrawsNothingWhileThePenIsNear) {
    symmetry(Symmetry::single);
    thickness("3");
    const int last = f.parts().history.last;
    f.touch_begin(1, 10, 10);
    f.touch_move(1, 40, 10);
    f.pen_near();
    EXPECT_FALSE(f.parts().touches.down());
    EXPECT_EQ(f.parts().history.last, last + 1);
    f.touch_move(1, 80, 10);
    f.touch_begin(2, 10, 100);
    f.touch_move(2, 60, 100);
    EXPECT_EQ(f.parts().touches.fingers(), 0u);
    f.pen_press(100, 50, kFullPressure, false);
    f.touch_move(2, 90, 120);
    f.pen_move(150, 50, kFullPressure);
    f.touch_end(2, 90, 120, 100);
    f.touch_end(1, 80, 10, 100);
    f.pen_release(150, 50, 300);
    EXPECT_EQ(f.parts().history.last, last + 2);
    f.pen_away();
    drag({{10, 10}, {40, 10}});
    drag({{100, 50}, {150, 50}});
    EXPECT_EQ(differences(f.picture(), m.picture()), 0);
    // Pressed without ever saying it came near: a palm all the same while it is down, not
    // after.
    f.pen_press(20, 140, kFullPressure, false);
    f.touch_begin(3, 100, 140);
    f.touch_move(3, 150, 140);
    f.pen_release(20, 140, 300);
    EXPECT_EQ(f.picture().pixel(120, 140), background.pixel(120, 140));
    f.touch_begin(4, 100, 150);
    f.touch_move(4, 150, 150);
    f.touch_end(4, 150, 150, 100);
    EXPECT_NE(f.picture().pixel(120, 150), background.pixel(120, 150));
}

// A box that opens ends the fingers' strokes (its release would go to the box): a line's band
// comes off, one stroke's end without the auto-hide; the fingers draw nothing more until they
// touch again. An external failure waits for the last finger.
TEST_F(Touching, ABoxEndsTheStrokesOfTheFingers) {
    kind(StrokeKind::lines);
    const int last = f.parts().history.last;
    f.touch_begin(1, 20, 20);
    f.touch_move(1, 80, 60);
    f.touch_begin(2, 150, 20);
    f.touch_move(2, 160, 50);
    touched.pf.colours.push_back(std::nullopt);
    f.user_click(f.controls().pen_colour_button);
    EXPECT_FALSE(f.parts().touches.down());
    EXPECT_EQ(differences(f.picture(), background), 0);
    EXPECT_EQ(f.parts().history.last, last + 1);
    EXPECT_FALSE(f.parts().auto_hide.armed);
    f.touch_move(1, 90, 70);
    f.touch_end(1, 90, 70, 100);
    f.touch_end(2, 160, 50, 100);
    EXPECT_EQ(differences(f.picture(), background), 0);
    EXPECT_EQ(f.parts().history.last, last + 1);
    // The screen gives the touches up: the same.
    f.touch_begin(3, 20, 20);
    f.touch_move(3, 80, 60);
    f.touch_cancel();
    EXPECT_EQ(differences(f.picture(), background), 0);
    EXPECT_EQ(f.parts().history.last, last + 2);
    // A new picture too.
    f.touch_begin(4, 20, 20);
    f.touch_move(4, 80, 60);
    f.new_picture();
    EXPECT_FALSE(f.parts().touches.down());
    EXPECT_EQ(test::span_count(f.picture(), colours::black), 200 * 160);
}

// A field that does not read ends every stroke of the gesture: reported once.
TEST_F(Touching, AFailureEndsEveryStrokeOfTheGesture) {
    kind(StrokeKind::freehand);
    const int last = f.parts().history.last;
    f.touch_begin(1, 20, 20);
    f.touch_begin(2, 20, 80);
    f.controls().thickness_field.type_text("x");
    EXPECT_THROW(f.touch_move(1, 60, 20), Error);
    EXPECT_FALSE(f.parts().touches.down());
    EXPECT_EQ(f.parts().history.last, last + 1);
    f.touch_move(2, 60, 80);
    f.touch_end(1, 60, 20, 100);
    f.touch_end(2, 60, 80, 100);
    EXPECT_EQ(f.parts().history.last, last + 1);
    EXPECT_EQ(differences(f.picture(), background), 0);
}

// Ids the screen did not begin are passed over; a finger is followed once; no more fingers
// than any screen has.
TEST_F(Touching, FingersNotFollowedArePassedOver) {
    symmetry(Symmetry::single);
    const int last = f.parts().history.last;
    f.touch_move(9, 50, 50);
    f.touch_end(9, 50, 50, 100);
    EXPECT_EQ(f.parts().history.last, last);
    f.touch_begin(1, 10, 10);
    f.touch_begin(1, 100, 100);
    f.touch_move(1, 30, 10);
    EXPECT_EQ(f.parts().touches.fingers(), 1u);
    for (int i = 2; i < 100; ++i) f.touch_begin(i, 10 + i, 100);
    EXPECT_EQ(f.parts().touches.fingers(), Touches::kMostFingers);
    for (int i = 1; i < 100; ++i) f.touch_end(i, 10 + i, 100, 100);
    EXPECT_FALSE(f.parts().touches.down());
    EXPECT_EQ(f.parts().history.last, last + 1);
    f.pen_move(10, 10, kFullPressure);
    f.pen_release(10, 10, 100);
    EXPECT_EQ(f.parts().history.last, last + 1);
    drag({{10, 10}, {30, 10}});
    EXPECT_EQ(differences(f.picture(), m.picture()), 0);
}

}  // namespace
}  // namespace velimo
