// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_bench.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <QElapsedTimer>
#include <QTimer>
#include "editor/editor.h"
#include "formats/bmp.h"
#include "formats/picture_files.h"
#include "formats/qt_image.h"
#include "support/fake_platform.h"
#include "support/pictures.h"
#include "support/temp_dir.h"
#include "support/test_platform.h"
#include "window/gallery.h"
#include "window/main_window.h"

namespace velimo::bench {

namespace {

// 300 moves of a hand drawing a loop over the left half of the screen, at any size: the same
// path, in the screen's own pixels.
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
    e.parts().colours.pen = 0x40A0E0;
}

// The window shown and painted whole before anything is timed: on a real X server the first
// exposure comes a moment after the window is mapped.
void show(MainWindow& f) {
    QCoreApplication::processEvents();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (f.windowHandle() && !f.windowHandle()->isExposed() &&
           std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A mouse event on the picture at a picture pixel.
void send(QWidget* view, QEvent::Type t, Point a) {
    const qreal r = static_cast<PictureView*>(view)->pixels_per_point();
    const QPointF l(a.x / r, a.y / r);
    const Qt::MouseButtons held_buttons =
        t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(t, l, view->mapToGlobal(l), Qt::LeftButton, held_buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &e);
}

}  // namespace

void stroke_in_window(benchmark::State& state, int width, int height, WindowMode mode) {
    test::TempDir dir;
    test::TestPlatform pf(width, height, dir.path());
    // The window's size, remembered from a last run.
    test::write(dir.file(kWindowPlaceFile), "mode window\nsize " + std::to_string(width / 2) + " " +
                                                std::to_string(height / 2) + "\n");
    MainWindow f(pf);
    f.choose_mode(mode);
    f.start();
    if (mode == WindowMode::window && (f.size() != QSize(width / 2, height / 2) || !f.scaled())) {
        state.SkipWithError("the window does not show the picture at half size");
        return;
    }
    set_up(f.editor());
    show(f);
    QWidget* view = f.picture_view();
    const std::vector<Point> p = path(width, height);
    send(view, QEvent::MouseButtonPress, p[0]);
    QCoreApplication::processEvents();
    std::size_t i = 1;
    for (auto _ : state) {
        send(view, QEvent::MouseMove, p[i]);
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
        benchmark::DoNotOptimize(e.parts().image.bits());
        i = i + 1 < p.size() ? i + 1 : 0;
    }
}

void stroke_with_journal(benchmark::State& state, int width, int height) {
    // Two editors, each with its own history directory: the second records its journal, the
    // first does not.
    struct Side {
        test::TempDir dir;
        test::FakePlatform pf;
        std::unique_ptr<Editor> e;
        double seconds = 0;  // this stroke's
    };
    Side sides[2];  // off, on
    for (int on : {0, 1}) {
        Side& side = sides[on];
        side.pf.width = width;
        side.pf.height = height;
        side.pf.directory = side.dir.path();
        side.e = std::make_unique<Editor>(side.pf);
        side.e->start();
        set_up(*side.e);
        if (!side.e->journal().on_disk()) {
            state.SkipWithError("the journal has no file");
            return;
        }
        side.e->parts().journal.on = on;
    }
    const std::vector<Point> p = path(width, height);
    // Each event given to both editors in turn, the one that goes first alternating, each
    // timed on its own: a machine whose load changes weighs on both alike.
    bool first = true;
    auto both = [&](const std::function<void(Editor&)>& event) {
        for (bool on : {first, !first}) {
            Side& side = sides[on];
            const auto t0 = std::chrono::steady_clock::now();
            event(*side.e);
            benchmark::DoNotOptimize(side.e->parts().image.bits());
            side.seconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        first = !first;
    };
    const std::size_t entries[2] = {sides[0].e->journal().entries(),
                                    sides[1].e->journal().entries()};
    std::vector<double> times[2];  // off, on: each stroke's, in ms
    try {
        for (auto _ : state) {
            for (Side& side : sides) side.seconds = 0;
            both([&](Editor& e) { e.on_press(MouseButton::left, p[0].x, p[0].y); });
            for (std::size_t i = 1; i < p.size(); ++i)
                both([&](Editor& e) { e.on_move(p[i].x, p[i].y); });
            both([&](Editor& e) { e.on_release(MouseButton::left, p.back().x, p.back().y); });
            // The history's pictures written before the next stroke (not timed).
            for (Side& side : sides) side.e->parts().history.wait();
            state.SetIterationTime(sides[1].seconds);
            for (int on : {0, 1}) times[on].push_back(sides[on].seconds * 1e3);
        }
    } catch (const Error& error) {
        state.SkipWithError(error.what());
        return;
    }
    // Each stroke is in the journal that records: its press, 300 moves and release.
    if (sides[1].e->journal().entries() - entries[1] != times[1].size() * (p.size() + 1) ||
        sides[0].e->journal().entries() != entries[0]) {
        state.SkipWithError("the journals did not record the strokes as asked");
        return;
    }
    // The median strokes: with the journal (this case's time), and without (its reference).
    for (int on : {0, 1}) {
        std::vector<double>& t = times[on];
        if (t.empty()) continue;
        std::nth_element(t.begin(), t.begin() + std::ptrdiff_t(t.size() / 2), t.end());
        state.counters[on ? "median_ms" : "reference_ms"] = t[t.size() / 2];
    }
}

void window_release(benchmark::State& state, int width, int height, Disk disk) {
    // Two windows side by side: the history's pictures going where `disk` says (this case's
    // time), and the same history with its pictures made and dropped (its reference).
    struct Side {
        test::TempDir dir;
        std::unique_ptr<test::TestPlatform> pf;
        std::unique_ptr<MainWindow> f;
        QWidget* view = nullptr;
        std::size_t start = 0;      // the next stroke's first point on the path
        double seconds = 0;         // this iteration's releases
        std::vector<double> times;  // each iteration's mean release, in ms
    };
    Side sides[2];  // ours, reference
    for (int reference : {0, 1}) {
        Side& side = sides[reference];
        side.pf = std::make_unique<test::TestPlatform>(width, height, side.dir.path());
        side.f = std::make_unique<MainWindow>(*side.pf);
        side.f->start();
        set_up(side.f->editor());
        // The tool panel stays where it is: no slide to paint meanwhile.
        side.f->editor().controls().auto_hide_box.click_check(false);
        History& history = side.f->editor().parts().history;
        switch (reference ? Disk::dropped : disk) {
            case Disk::real:
                break;
            case Disk::dropped:
                history.output = [](const Picture& image, const std::string&) {
                    produce_bmp(image, [](const void* bytes, std::size_t) {
                        benchmark::DoNotOptimize(bytes);
                    });
                };
                break;
            case Disk::slow:
                history.output = [](const Picture& image, const std::string& file) {
                    write_bmp(image, file);
                    const std::size_t mebibytes =
                        (std::size_t(image.width()) * image.height() * 4) >> 20;
                    std::this_thread::sleep_for(std::chrono::milliseconds(25) * mebibytes);
                };
                break;
        }
        show(*side.f);
        side.view = side.f->picture_view();
    }
    const std::vector<Point> p = path(width, height);
    // One stroke of ten moves (not timed), then its release, processed through to its paint.
    auto release = [&](Side& side) {
        send(side.view, QEvent::MouseButtonPress, p[side.start]);
        for (std::size_t k = 1; k <= 10; ++k) send(side.view, QEvent::MouseMove, p[side.start + k]);
        QCoreApplication::processEvents();
        const auto t0 = std::chrono::steady_clock::now();
        send(side.view, QEvent::MouseButtonRelease, p[side.start + 10]);
        QCoreApplication::processEvents();
        side.seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        side.start = side.start + 21 < p.size() ? side.start + 10 : 0;
    };
    // A release lasts a few tens of microseconds: each iteration times kReleases of them in
    // each window, the windows taking turns stroke by stroke (the one first alternating), so
    // that a machine whose load changes weighs on both alike.
    constexpr int kReleases = 5;
    bool ours_first = true;
    for (auto _ : state) {
        for (Side& side : sides) side.seconds = 0;
        for (int k = 0; k < kReleases; ++k) {
            for (int reference : {ours_first ? 0 : 1, ours_first ? 1 : 0})
                release(sides[reference]);
            ours_first = !ours_first;
        }
        state.SetIterationTime(sides[0].seconds / kReleases);
        for (Side& side : sides) side.times.push_back(side.seconds / kReleases * 1e3);
    }
    // The typical release of each window: the median of the iterations' means, which a stray
    // pause of the machine does not move; and their ratio in this repetition, both windows
    // having had the same machine.
    double medians[2] = {0, 0};
    for (int reference : {0, 1}) {
        std::vector<double>& t = sides[reference].times;
        if (t.empty()) continue;
        std::nth_element(t.begin(), t.begin() + std::ptrdiff_t(t.size() / 2), t.end());
        medians[reference] = t[t.size() / 2];
    }
    state.counters["median_ms"] = medians[0];
    state.counters["reference_ms"] = medians[1];
    if (medians[0] > 0 && medians[1] > 0) state.counters["ratio"] = medians[1] / medians[0];
    // What is still waiting is written before the next case starts (not timed).
    try {
        for (Side& side : sides) side.f->editor().parts().history.wait();
    } catch (const Error& e) {
        state.SkipWithError(e.what());
    }
}

namespace {
// The folder of 100 pictures, made once for every row.
const std::vector<std::string>& hundred_pictures() {
    static test::TempDir dir;
    static const std::vector<std::string> paths = [] {
        const char* extensions[] = {".bmp", ".png", ".jpg"};
        std::vector<std::string> made;
        for (int i = 0; i < 100; ++i) {
            const std::string path = dir.file("picture" + std::to_string(i) + extensions[i % 3]);
            write_picture(test::random_picture(1920, 1080, 7 + i), path, false);
            made.push_back(path);
        }
        return folder_pictures(dir.path());
    }();
    return paths;
}
}  // namespace

void gallery_first_page(benchmark::State& state, bool reference) {
    const std::vector<std::string>& paths = hundred_pictures();
    QWidget over;
    over.resize(1920, 1080);
    double busy_ms = 0, bytes = 0;
    for (auto _ : state) {
        if (reference) {
            Gallery g(over, paths);
            const QSize size = g.tile(0).size();
            const auto start = std::chrono::steady_clock::now();
            for (int n = 0; n < Gallery::kPerPage; ++n) {
                const Picture p = read_picture(paths[n], 0xFFFFFF);
                const QImage t =
                    qt_view(p).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                benchmark::DoNotOptimize(t.constBits());
            }
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            continue;
        }
        Gallery g(over, paths);
        g.show();
        QCoreApplication::processEvents();
        // The window's thread turns its loop every millisecond it can: the longest gap
        // between two turns is the longest it was busy.
        QElapsedTimer clock, since;
        QTimer tick;
        tick.setInterval(1);
        double longest = 0;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, since.nsecsElapsed() / 1e6);
            since.restart();
        });
        bool ready = false;
        QObject::connect(&g, &Gallery::page_ready, [&] { ready = true; });
        clock.start();
        since.start();
        tick.start();
        g.load_page();
        while (!ready) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            longest = std::max(longest, since.nsecsElapsed() / 1e6);
        }
        // Shown: the paint of the page's thumbnails.
        g.repaint();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        busy_ms = std::max(busy_ms, longest);
        bytes = std::max(bytes, static_cast<double>(g.thumbnail_bytes()));
    }
    if (!reference) {
        state.counters["busy_ms"] = busy_ms;
        state.counters["thumbnails_mib"] = bytes / (1024.0 * 1024.0);
    }
}

}  // namespace velimo::bench
