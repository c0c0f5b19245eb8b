// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_bench.h"

#include <QApplication>
#include <QMouseEvent>
#include <cmath>
#include <memory>
#include <vector>

#include "editor/editor.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"
#include "support/test_platform.h"
#include "window/main_window.h"

namespace velimo::bench {

namespace {

// 300 moves of a hand drawing a loop over the left half of the screen, at any size: the same
// gesture, in the screen's own pixels.
std::vector<Point> path(int width, int height) {
    std::vector<Point> p;
    for (int i = 0; i <= 300; ++i) {
        const double t = i / 300.0;
        const double x = 0.30 + 0.12 * std::sin(2 * M_PI * t) + 0.05 * t;
        const double y = 0.45 + 0.15 * std::sin(4 * M_PI * t + 0.3);
        p.push_back({static_cast<int>(x * width), static_cast<int>(y * height)});
    }
    return p;
}

// 24 petals, a spiral of 20 turns, thickness 10, "ombre 1" at 12, 3 clones.
void set_up(Editor& e) {
    PanelControls& c = e.controls();
    c.symmetry_choice.click_select(Symmetry::rosette);
    c.stroke_kind_choice.click_select(StrokeKind::freehand);
    c.pen_colour_choice.click_select(ColourSource::chosen);
    c.petals_field.type_text("24");
    c.spiral_box.click_check(true);
    c.turns_field.type_text("20");
    c.factor_field.type_text("975");
    c.thickness_field.type_text("10");
    c.shadow_1_box.click_check(true);
    c.shadow_width_field.type_text("12");
    c.clones_field.type_text("3");
    e.rooms().colours.pen = 0x40A0E0;
}

}  // namespace

void stroke_in_window(benchmark::State& state, int width, int height) {
    test::TempDir dir;
    test::TestPlatform pf(width, height, dir.path());
    MainWindow f(pf);
    f.start();
    set_up(f.editor());
    QCoreApplication::processEvents();
    QWidget* view = f.picture_view();
    const std::vector<Point> p = path(width, height);
    auto send = [view](QEvent::Type t, Point a) {
        const QPointF l(a.x / view->devicePixelRatioF(), a.y / view->devicePixelRatioF());
        QMouseEvent e(t, l, view->mapToGlobal(l), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    };
    send(QEvent::MouseButtonPress, p[0]);
    QCoreApplication::processEvents();
    std::size_t i = 1;
    for (auto _ : state) {
        send(QEvent::MouseMove, p[i]);
        // The paint of what the move touched.
        QCoreApplication::processEvents();
        i = i + 1 < p.size() ? i + 1 : 0;
    }
}

void stroke_in_engine(benchmark::State& state, int width, int height) {
    test::TempDir dir;
    test::FakePlatform pf;
    pf.width = width;
    pf.height = height;
    pf.directory = dir.path();
    Editor e(pf);
    e.start();
    set_up(e);
    const std::vector<Point> p = path(width, height);
    e.on_press(MouseButton::left, p[0].x, p[0].y);
    std::size_t i = 1;
    for (auto _ : state) {
        e.on_move(p[i].x, p[i].y);
        benchmark::DoNotOptimize(e.rooms().image.bits());
        i = i + 1 < p.size() ? i + 1 : 0;
    }
}

}  // namespace velimo::bench
