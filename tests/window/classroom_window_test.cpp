// SPDX-License-Identifier: GPL-3.0-or-later
// The main window under a grown-up's configuration: Escape, "Quitter" and the window's closing
// show a note that goes by itself and the window stays; Shift+Ctrl+Escape asks; "Sauve"
// writes into the class folder; the melody key silent; printing off or spaced out; a blank
// start; the language; the window's mode.
#include <fcntl.h>
#include <sys/stat.h>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <filesystem>
#include <memory>

#include "base/text.h"
#include "formats/picture_files.h"
#include "storage/configuration.h"
#include "support/pictures.h"
#include "support/temp_dir.h"
#include "support/test_platform.h"
#include "window/gallery.h"
#include "window/main_window.h"
#include "window/translations.h"

using namespace velimo;

class ClassroomWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDir> dir_;
    std::unique_ptr<test::TestPlatform> pf_;
    std::unique_ptr<MainWindow> window_;

    void start(Configuration c) {
        window_.reset();
        if (!dir_) dir_ = std::make_unique<test::TempDir>();
        pf_ = std::make_unique<test::TestPlatform>(640, 480, dir_->path());
        window_ = std::make_unique<MainWindow>(*pf_, std::move(c));
        window_->start();
        QCoreApplication::processEvents();
    }
    Editor& editor() { return window_->editor(); }
    QWidget* trap() { return window_->widget(editor().controls().focus_trap); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(trap(), k, m);
        QCoreApplication::processEvents();
    }
    void click(const Control& c) {
        QTest::mouseClick(window_->widget(c), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QLabel* note() { return window_->findChild<QLabel*>("note"); }
    void stroke() {
        QWidget* view = window_->picture_view();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QTest::mouseMove(view, QPoint(200, 120));
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(200, 120));
        QCoreApplication::processEvents();
    }

    // Runs `f` on the gallery once it shows and its page is ready (inside its own loop).
    template <typename F>
    void on_gallery(F f) {
        QTimer::singleShot(0, [this, f] {
            Gallery* g = nullptr;
            for (int i = 0; i < 500 && !(g = window_->findChild<Gallery*>("gallery")); ++i)
                QTest::qWait(10);
            QVERIFY(g);
            wait_ready(*g);
            f(*g);
        });
    }
    static void wait_ready(Gallery& g) {
        for (int i = 0; i < 3000 && g.ready() < g.tiles_on_page(); ++i) QTest::qWait(5);
    }

private slots:
    void initTestCase() { QVERIFY(load_qt_translations(*qApp)); }
    void cleanup() {
        window_.reset();
        pf_.reset();
        dir_.reset();
        use_language("fr");
    }

    // Escape, F12, "Quitter" and Alt+F4 (the window's closing) show the note over the
    // picture, no box; the window stays and draws on. Shift+Ctrl+Escape asks « Quitter ? ».
    void onlyAGrownUpQuits() {
        test::TempDir folder;
        Configuration c;
        c.quit = false;
        c.pictures = folder.file("class");
        start(c);
        key(Qt::Key_Escape);
        key(Qt::Key_F12);
        click(editor().controls().quit_button);
        QCloseEvent closing;
        QApplication::sendEvent(window_.get(), &closing);
        QVERIFY(!closing.isAccepted());
        QCoreApplication::processEvents();
        QVERIFY(pf_->questions.empty());
        QVERIFY(pf_->messages.empty());
        QCOMPARE(pf_->ends, 0);
        QCOMPARE(pf_->notes.size(), std::size_t(4));
        QVERIFY(note() && note()->isVisible());
        QCOMPARE(note()->text(), QString("Un adulte quitte Velimo avec Maj+Ctrl+Échap."));
        QVERIFY(window_->isVisible());
        // The note goes by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!note()->isVisible(), 10000);
        const Picture before = editor().picture();
        stroke();
        QVERIFY(!(editor().picture() == before));

        pf_->answers = {false};
        key(Qt::Key_Escape, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(pf_->questions, std::vector<std::string>{"Confirmation: Quitter ?"});
        QCOMPARE(pf_->ends, 0);

        // "Sauve" twice: the next free names, no dialog, each named in a note.
        click(editor().controls().save_button);
        click(editor().controls().save_button);
        QCOMPARE(test::names(folder.file("class")),
                 (std::vector<std::string>{"image.bmp", "image_1.bmp"}));
        QCOMPARE(pf_->notes.back(), std::string("Image enregistrée : image_1.bmp"));
        QVERIFY(pf_->messages.empty());
    }

    // The melody key plays nothing and says nothing.
    void noSound() {
        Configuration c;
        c.sound = false;
        start(c);
        key(Qt::Key_M);
        QTest::qWait(100);
        QCOMPARE(pf_->output.buffers.size(), std::size_t(0));
        QCOMPARE(pf_->output.openings, 0);
        QVERIFY(pf_->messages.empty() && pf_->errors.empty() && pf_->notes.empty());
        // With sound, the same key plays.
        cleanup();
        start(Configuration{});
        key(Qt::Key_M);
        QTRY_VERIFY_WITH_TIMEOUT(pf_->output.openings > 0, 5000);
    }

    // No print dialog at all; or one, then a note with the seconds still to wait.
    void printOffOrSpacedOut() {
        Configuration c;
        c.print = false;
        start(c);
        pf_->print_answers = {false};
        key(Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(pf_->print_dialogs, 0);
        QVERIFY(pf_->notes.empty() && pf_->messages.empty());
        cleanup();
        c = Configuration{};
        c.print_delay = 300;
        start(c);
        pf_->print_answers = {false, false};
        key(Qt::Key_P, Qt::ControlModifier);
        key(Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(pf_->print_dialogs, 1);
        QCOMPARE(pf_->notes.size(), std::size_t(1));
        const QString text = QString::fromStdString(pf_->notes[0]);
        QVERIFY2(text.startsWith("Attends ") && text.endsWith(" s avant la prochaine impression."),
                 qPrintable(text));
        const int seconds = text.section(' ', 1, 1).toInt();
        QVERIFY2(seconds > 0 && seconds <= 300, qPrintable(text));
    }

    // The undo history is not taken up: the picture the last run left is not the current one, and
    // the next picture goes at the history's start. Without the key, it is taken up.
    void blankStart() {
        start(Configuration{});
        stroke();
        editor().parts().history.wait();
        QVERIFY(editor().parts().history.current >= 0);
        start(Configuration{});  // the same directory
        const int taken_up = editor().parts().history.current;
        QVERIFY(taken_up >= 0);
        QVERIFY(!editor().parts().history.current_file.empty());
        Configuration blank;
        blank.start_blank = true;
        start(blank);
        QCOMPARE(editor().parts().history.current, -1);
        QVERIFY(editor().parts().history.current_file.empty());
        // The undo history is still there for F8: the last run's stroke comes back.
        const Picture blank_picture = editor().picture();
        key(Qt::Key_F8);
        editor().parts().history.wait();
        QVERIFY(!(editor().picture() == blank_picture));
    }

    // The language: Velimo's texts (the captions the buttons paint) and Qt's, whatever the
    // environment (the tests' is French).
    void language() {
        for (auto* t : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        Configuration c;
        c.language = "en";
        QVERIFY(use_configured_language(*qApp, c.language));
        start(c);
        QCOMPARE(editor().controls().save_button.caption(), std::string("Save"));
        QCOMPARE(editor().controls().open_button.caption(), std::string("Open"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));
        key(Qt::Key_Escape);
        QCOMPARE(pf_->questions, std::vector<std::string>{"Confirmation: Quit?"});
        cleanup();
        c.language = "fr";
        QVERIFY(use_configured_language(*qApp, c.language));
        start(c);
        QCOMPARE(editor().controls().save_button.caption(), std::string("Sauve"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Annuler"));
    }

    void gallery();

    // window = window opens a framed window; fullscreen covers the screen.
    void windowMode() {
        Configuration c;
        c.window = WindowMode::window;
        start(c);
        QCOMPARE(window_->mode(), WindowMode::window);
        QVERIFY(!window_->isFullScreen());
        cleanup();
        c.window = WindowMode::full_screen;
        start(c);
        QCOMPARE(window_->mode(), WindowMode::full_screen);
    }
};

// The gallery of 30 pictures of three formats and a damaged file: newest first, twelve to a
// page, the damaged one a crossed tile that opens nothing; the arrows and a swipe turn the
// pages; a click opens the chosen picture exactly; Escape and a click outside close it.
void ClassroomWindowTest::gallery() {
    test::TempDir folder;
    const std::string class_folder = folder.file("class");
    std::filesystem::create_directory(class_folder);
    const char* extensions[] = {".bmp", ".png", ".jpg"};
    std::vector<std::string> newest_first;
    for (int i = 0; i < 31; ++i) {
        const std::string path = class_folder + "/picture" + std::to_string(i) +
                                 (i == 27 ? std::string(".png") : extensions[i % 3]);
        if (i == 27)
            test::write(path, "\x89PNG\r\n\x1a\n not really");  // damaged
        else
            write_picture(test::random_picture(96 + i, 64 + i, 100 + i), path, false);
        const timespec when[2] = {{10000 + i, 0}, {10000 + i, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, path.c_str(), when, 0), 0);
        newest_first.insert(newest_first.begin(), path);
    }
    Configuration c;
    c.pictures = class_folder;
    start(c);
    const Picture before = editor().picture();

    // Closed by Escape, then by a click outside the box: nothing opened.
    on_gallery([](Gallery& g) { QTest::keyClick(&g, Qt::Key_Escape); });
    click(editor().controls().open_button);
    on_gallery([](Gallery& g) { QTest::mouseClick(&g, Qt::LeftButton, {}, QPoint(2, 2)); });
    click(editor().controls().open_button);
    QVERIFY(editor().picture() == before);
    QVERIFY(pf_->messages.empty() && pf_->errors.empty());

    std::vector<std::string> shown;
    bool crossed = false, damaged_opens = true;
    int pages = 0;
    std::string chosen;
    on_gallery([&](Gallery& g) {
        pages = g.pages();
        for (int page = 0; page < g.pages(); ++page) {
            for (int n = 0; n < g.tiles_on_page(); ++n) shown.push_back(g.path_on_page(n));
            if (page + 1 < g.pages()) {
                QTest::mouseClick(&g, Qt::LeftButton, {}, g.next_arrow().center());
                wait_ready(g);
            }
        }
        // Back to the first page by two swipes to the right.
        for (int i = 0; i < 2; ++i) {
            QTest::mousePress(&g, Qt::LeftButton, {}, g.box().center());
            QTest::mouseRelease(&g, Qt::LeftButton, {}, g.box().center() + QPoint(200, 10));
            wait_ready(g);
        }
        // The damaged file, the fourth newest: crossed, and a click on it opens nothing.
        crossed = g.page() == 0 && g.crossed(3);
        QTest::mouseClick(&g, Qt::LeftButton, {}, g.tile(3).center());
        damaged_opens = !g.isVisible();
        chosen = g.path_on_page(5);
        QTest::mouseClick(&g, Qt::LeftButton, {}, g.tile(5).center());
    });
    click(editor().controls().open_button);
    QCOMPARE(pages, 3);
    QCOMPARE(shown, newest_first);
    QVERIFY(crossed);
    QVERIFY(!damaged_opens);
    QCOMPARE(chosen, newest_first[5]);
    // The chosen picture, exactly, at the top left; the rest as it was.
    const Picture opened = read_picture(chosen, editor().parts().sheet.background);
    const Picture& now = editor().picture();
    int differences = 0;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x) {
            const bool inside = x < opened.width() && y < opened.height();
            differences += now.pixel(x, y) != (inside ? opened.pixel(x, y) : before.pixel(x, y));
        }
    QCOMPARE(differences, 0);
    QVERIFY(pf_->messages.empty() && pf_->errors.empty());
}

QTEST_MAIN(ClassroomWindowTest)
#include "classroom_window_test.moc"
