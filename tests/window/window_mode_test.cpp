// SPDX-License-Identifier: GPL-3.0-or-later
// The main window full screen and in a window of its own: the mode chosen, F11, the picture
// scaled to fit and every position mapped to its pixel, the window's place remembered.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <filesystem>
#include <map>
#include <memory>

#include "support/pictures.h"
#include "support/temp_dir.h"
#include "support/test_platform.h"
#include "window/main_window.h"
#include "window/translations.h"

using namespace velimo;
using velimo::test::differences;

class WindowModeTest : public QObject {
    Q_OBJECT

    // One files directory for a test's starts, so that a start finds what the last one left.
    std::unique_ptr<test::TempDir> dir_;
    std::unique_ptr<test::TestPlatform> pf_;
    std::unique_ptr<MainWindow> window_;
    // The screen of these tests: the picture shown at half size in a 1280 × 720 window.
    static constexpr int kWidth = 2560, kHeight = 1440;

    void start(std::optional<WindowMode> mode, int width = kWidth, int height = kHeight) {
        window_.reset();
        if (!dir_) dir_ = std::make_unique<test::TempDir>();
        pf_ = std::make_unique<test::TestPlatform>(width, height, dir_->path());
        window_ = std::make_unique<MainWindow>(*pf_);
        window_->choose_mode(mode);
        window_->start();
        QCoreApplication::processEvents();
    }
    void remember(const std::string& text) {
        if (!dir_) dir_ = std::make_unique<test::TempDir>();
        test::write(dir_->file(kWindowPlaceFile), text);
    }
    Editor& editor() { return window_->editor(); }
    QWidget* view() { return window_->picture_view(); }

    void key(Qt::Key k, const QString& text = {}) {
        static unsigned long time = 1000;
        QWidget* to = window_->focusWidget();
        if (!to) to = window_.get();
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        press.setTimestamp(time += 100);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
        release.setTimestamp(time += 50);
        QApplication::sendEvent(to, &release);
        QCoreApplication::processEvents();
    }
    void mouse(QEvent::Type t, QPoint p, Qt::MouseButtons held) {
        const QPointF at(p);
        QMouseEvent e(t, at, view()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(view(), &e);
    }
    void drag(const std::vector<QPoint>& path) {
        mouse(QEvent::MouseButtonPress, path.front(), Qt::LeftButton);
        for (std::size_t i = 1; i < path.size(); ++i)
            mouse(QEvent::MouseMove, path[i], Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, path.back(), Qt::NoButton);
    }
    void click(QPoint p) {
        mouse(QEvent::MouseButtonPress, p, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, p, Qt::NoButton);
    }
    static QPointingDevice* touch_screen() {
        static QPointingDevice* d = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
        return d;
    }
    // The history's ten files, by name.
    std::map<std::string, std::string> history_files() {
        editor().parts().history.wait();
        std::map<std::string, std::string> files;
        for (const auto& f :
             std::filesystem::directory_iterator(editor().parts().history.directory)) {
            const std::string name = f.path().filename().string();
            if (name.starts_with("~") && name.ends_with(".bmp"))
                files[name] = test::contents(f.path().string());
        }
        return files;
    }
    static int drawn(const Picture& p) {
        int n = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) n += (p.pixel(x, y) & 0xFFFFFF) != 0;
        return n;
    }
    // What the user does on the picture, at positions of the view given for a window showing
    // the picture at half size; `k` makes them the full screen's (2) or keeps them (1).
    void act(const QString& what, int k) {
        auto at = [k](int x, int y) { return QPoint(x * k, y * k); };
        // The pen's colour as chosen: no colour drawn at random between the strokes.
        editor().user_index(editor().controls().pen_colour_choice, 1);
        if (what == "mouse") {
            drag({at(300, 200), at(340, 215), at(377, 251), at(420, 300), at(431, 333)});
        } else if (what == "finger") {
            // Where Qt finds the window under them (the offscreen screen is 800 × 600).
            QTest::touchEvent(view(), touch_screen()).press(0, at(200, 150), view());
            QTest::touchEvent(view(), touch_screen()).move(0, at(251, 177), view());
            QTest::touchEvent(view(), touch_screen()).move(0, at(303, 221), view());
            QTest::touchEvent(view(), touch_screen()).release(0, at(303, 221), view());
        } else if (what == "line") {
            editor().user_index(editor().controls().stroke_kind_choice, 1);
            click(at(200, 100));
            mouse(QEvent::MouseMove, at(700, 333), Qt::NoButton);
            click(at(900, 611));
        } else if (what == "centre") {
            key(Qt::Key_C, "c");
            click(at(411, 257));
            drag({at(100, 100), at(160, 131), at(233, 200)});
        } else if (what == "fill") {
            drag({at(300, 100), at(600, 500), at(200, 500), at(300, 100)});
            editor().user_index(editor().controls().paint_mode_choice, 1);
            click(at(333, 380));
        }
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase() { QVERIFY(load_qt_translations(*qApp)); }
    void cleanup() {
        window_.reset();
        pf_.reset();
        dir_.reset();
    }

    // --window: a framed top-level window, not full screen, at the remembered size; without
    // a choice and without a file, full screen as before.
    void windowOpensAtTheRememberedSize() {
        remember("mode fullscreen\nsize 1200 700\nposition 30 40\n");
        start(WindowMode::window);
        QVERIFY(window_->isWindow());
        QVERIFY(window_->isVisible());
        QVERIFY(!window_->isFullScreen());
        QVERIFY(!(window_->windowFlags() & Qt::FramelessWindowHint));
        QCOMPARE(window_->mode(), WindowMode::window);
        QCOMPARE(window_->size(), QSize(1200, 700));
        QCOMPARE(window_->geometry().topLeft(), QPoint(30, 40));
        QCOMPARE(window_->windowTitle(), QString("Velimo"));
        QVERIFY(!window_->windowIcon().isNull());
        // The picture is the screen's, whatever the window's size.
        QCOMPARE(editor().picture().width(), kWidth);
        QCOMPARE(editor().picture().height(), kHeight);
        cleanup();
        start(std::nullopt);
        QCOMPARE(window_->mode(), WindowMode::full_screen);
        QVERIFY(window_->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(window_->size(), QSize(kWidth, kHeight));
        QVERIFY(!window_->scaled());
    }

    // F11 there and back: the same picture, byte for byte, no history picture more.
    void f11SwitchesBothWaysAndChangesNoPixel() {
        start(WindowMode::full_screen);
        act("mouse", 2);
        const Picture before = editor().picture();
        QVERIFY(drawn(before) > 0);
        const auto files = history_files();
        key(Qt::Key_F11);
        QCOMPARE(window_->mode(), WindowMode::window);
        QVERIFY(!(window_->windowFlags() & Qt::FramelessWindowHint));
        QVERIFY(window_->isVisible());
        QVERIFY(window_->size() != QSize(kWidth, kHeight));
        QVERIFY(window_->scaled());
        QCOMPARE(differences(editor().picture(), before), 0);
        key(Qt::Key_F11);
        QCOMPARE(window_->mode(), WindowMode::full_screen);
        QVERIFY(window_->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(window_->size(), QSize(kWidth, kHeight));
        QVERIFY(!window_->scaled());
        QCOMPARE(differences(editor().picture(), before), 0);
        QCOMPARE(history_files(), files);
    }

    // Drawn in a window that shows the picture at half size, or full screen with every point
    // doubled: the same picture, pixel for pixel.
    void aHalfSizeWindowDrawsThePicturesPixels_data() {
        QTest::addColumn<QString>("what");
        for (const char* w : {"mouse", "finger", "line", "centre", "fill"}) QTest::newRow(w) << w;
    }
    void aHalfSizeWindowDrawsThePicturesPixels() {
        QFETCH(QString, what);
        start(WindowMode::full_screen);
        act(what, 2);
        const Picture full = editor().picture();
        QVERIFY(drawn(full) > 0);
        cleanup();
        remember("mode window\nsize 1280 720\nposition 0 0\n");
        start(std::nullopt);
        QCOMPARE(window_->size(), QSize(1280, 720));
        QCOMPARE(view()->geometry(), QRect(0, 0, 1280, 720));
        act(what, 1);
        QCOMPARE(differences(editor().picture(), full), 0);
    }

    // A window of another shape: the picture scaled by the smaller of the two ratios, in the
    // middle, bands of the tool panel's colour above and below it; the window's positions
    // are the picture's pixels under them.
    void thePictureFitsTheWindowInItsMiddle() {
        remember("mode window\nsize 1280 900\n");
        start(std::nullopt);
        QCOMPARE(view()->geometry(), QRect(0, 90, 1280, 720));
        QCOMPARE(window_->picture_area()->palette().color(QPalette::Window),
                 qt_colour(editor().controls().tool_panel.colour()));
        QCOMPARE(window_->picture_pixel(QPointF(100, 140)), QPoint(200, 100));
        QCOMPARE(window_->picture_pixel(QPointF(100.75, 140.25)), QPoint(201, 100));
        QCOMPARE(window_->picture_pixel(QPointF(0, 90)), QPoint(0, 0));
        QCOMPARE(window_->picture_pixel(QPointF(1279.5, 809.5)), QPoint(2559, 1439));
        // The centre mark sits over the picture's centre, in picture pixels.
        key(Qt::Key_C, "c");
        QCOMPARE(editor().centre_mark().centre.x, kWidth / 2);
        QCOMPARE(editor().centre_mark().centre.y, kHeight / 2);
        click(QPoint(200, 100));
        QCOMPARE(editor().parts().renderer.centre.x, 400);
        QCOMPARE(editor().parts().renderer.centre.y, 200);
    }

    // Scaled down by half, a line one pixel wide still shows, on an even row and an odd one,
    // across and down.
    void aThinLineStaysVisibleAtHalfSize() {
        remember("mode window\nsize 1280 720\n");
        start(std::nullopt);
        Picture& p = editor().parts().image;
        p.set_pen_mode(PenMode::copy);
        p.set_pen_width(1);
        p.set_pen_colour(colours::white);
        for (int y : {300, 601}) {
            p.move_to(0, y);
            p.line_to(kWidth - 1, y);
        }
        for (int x : {1000, 1401}) {
            p.move_to(x, 0);
            p.line_to(x, kHeight - 1);
        }
        window_->execute([] {});
        const QImage seen = view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(seen.size(), QSize(1280, 720));
        auto brightest = [&](bool row, int at) {
            int most = 0;
            for (int d = -1; d <= 1; ++d) {
                const QRgb c = row ? seen.pixel(100, at + d) : seen.pixel(at + d, 100);
                most = std::max(most, qGray(c));
            }
            return most;
        };
        for (int y : {300, 601})
            QVERIFY2(brightest(true, y / 2) >= 96, qPrintable(QString::number(y)));
        for (int x : {1000, 1401})
            QVERIFY2(brightest(false, x / 2) >= 96, qPrintable(QString::number(x)));
        // Each of the view's pixels the mean of the four under it: half the line's white.
        QCOMPARE(seen.pixel(100, 150) & 0xFFFFFF, 0x808080u);
        QCOMPARE(seen.pixel(100, 149) & 0xFFFFFF, 0u);
        QCOMPARE(seen.pixel(700, 100) & 0xFFFFFF, 0x808080u);
        // Away from the lines the picture stays black.
        QCOMPARE(qGray(seen.pixel(100, 100)), 0);
    }

    // Twenty resizes, moves and a switch there and back: the picture, the history's files and
    // the journal's pictures stay as they were; the picture always fits the window whole.
    void twentyResizesChangeNothing() {
        remember("mode window\nsize 1280 720\n");
        start(std::nullopt);
        act("mouse", 1);
        const Picture before = editor().picture();
        const auto files = history_files();
        const std::string journal = editor().journal().bytes();
        std::vector<EntryKind> added;
        bool restarted = false;
        editor().parts().journal.before_add = [&](EntryKind k) { added.push_back(k); };
        editor().parts().journal.before_restart = [&](const std::string&) { restarted = true; };
        const QSize sizes[] = {{1088, 612}, {2000, 1000}, {1500, 1400}, {1300, 700},  {2560, 1440},
                               {1111, 999}, {1777, 640},  {1100, 1300}, {1920, 1080}, {1280, 720}};
        for (int i = 0; i < 20; ++i) {
            const QSize s = sizes[i % 10];
            window_->resize(s);
            window_->move(10 * i, 5 * i);
            if (i == 10) {
                key(Qt::Key_F11);
                key(Qt::Key_F11);
                window_->resize(s);
            }
            QCoreApplication::processEvents();
            QCOMPARE(window_->size(), s);
            const double scale = std::min(double(s.width()) / kWidth, double(s.height()) / kHeight);
            const QRect g = view()->geometry();
            QVERIFY(std::abs(g.width() - kWidth * scale) <= 1);
            QVERIFY(std::abs(g.height() - kHeight * scale) <= 1);
            QVERIFY(std::abs(g.left() - (s.width() - g.width()) / 2) <= 1);
            QVERIFY(std::abs(g.top() - (s.height() - g.height()) / 2) <= 1);
            // The tool panel along the window's bottom, as wide as the window.
            const Panel& panel = editor().controls().tool_panel;
            QCOMPARE(panel.top() + panel.height(), s.height());
            QVERIFY(panel.left() >= 0 && panel.left() + panel.width() <= s.width());
        }
        QCOMPARE(differences(editor().picture(), before), 0);
        QCOMPARE(history_files(), files);
        QVERIFY(!restarted);
        QVERIFY(editor().journal().bytes().starts_with(journal));
        for (EntryKind k : added) QCOMPARE(int(k), int(EntryKind::resize));
        const QRect g = view()->geometry();
        QCOMPARE(g, QRect(0, 0, 1280, 720));
    }

    // The window's mode and size come back at the next start; a choice on the command line
    // goes before them.
    void aRestartRestoresTheModeAndTheSize() {
        start(WindowMode::window);
        // Without a size remembered: three quarters of the screen.
        QCOMPARE(window_->size(), QSize(kWidth * 3 / 4, kHeight * 3 / 4));
        window_->resize(1100, 650);
        window_->move(70, 80);
        QCoreApplication::processEvents();
        // Where the window's inside lies (the frame's place, 70, 80, is the window system's).
        const QPoint inside = window_->geometry().topLeft();
        start(std::nullopt);
        QCOMPARE(window_->mode(), WindowMode::window);
        QCOMPARE(window_->size(), QSize(1100, 650));
        QCOMPARE(window_->geometry().topLeft(), inside);
        QVERIFY(!window_->isFullScreen());
        key(Qt::Key_F11);
        QCOMPARE(window_->mode(), WindowMode::full_screen);
        start(std::nullopt);
        QCOMPARE(window_->mode(), WindowMode::full_screen);
        QCOMPARE(window_->size(), QSize(kWidth, kHeight));
        key(Qt::Key_F11);
        QCOMPARE(window_->size(), QSize(1100, 650));
        start(WindowMode::full_screen);
        QCOMPARE(window_->mode(), WindowMode::full_screen);
        start(WindowMode::window);
        QCOMPARE(window_->size(), QSize(1100, 650));
        // A remembered place off every screen: the window in the screen's middle.
        window_.reset();
        remember("mode window\nsize 1100 650\nposition 9000 9000\n");
        start(std::nullopt);
        QVERIFY(std::abs(window_->geometry().center().x() - kWidth / 2) <= 2);
        QVERIFY(std::abs(window_->geometry().center().y() - kHeight / 2) <= 2);
    }

    // The smallest window: the whole tool panel inside it, legible; the help panel over the
    // window; closing the window asks "Quitter ?".
    void theSmallestWindowKeepsThePanelUsable() {
        start(WindowMode::window);
        window_->resize(300, 200);
        QCoreApplication::processEvents();
        const QSize least = window_->minimum_window_size();
        QCOMPARE(window_->size(), least);
        const QRect inside(QPoint(0, 0), window_->size());
        for (Control* c : editor().controls().tool_panel.children) {
            QWidget* w = window_->widget(*c);
            if (!w->isVisible()) continue;
            const QRect g(w->mapTo(window_.get(), QPoint(0, 0)), w->size());
            QVERIFY2(inside.contains(g), c->name().c_str());
            QVERIFY2(w->font().pixelSize() * window_->devicePixelRatioF() >= 8, c->name().c_str());
        }
        editor().toggle_help();
        QCoreApplication::processEvents();
        QWidget* help = window_->help_panel();
        QVERIFY(help->isVisible());
        QVERIFY(inside.contains(QRect(help->mapTo(window_.get(), QPoint(0, 0)), help->size())));
        editor().toggle_help();
        pf_->answers = {false};
        window_->close();
        QCOMPARE(pf_->questions, std::vector<std::string>{"Confirmation: Quitter ?"});
        QVERIFY(window_->isVisible());
    }
};

QTEST_MAIN(WindowModeTest)
#include "window_mode_test.moc"
