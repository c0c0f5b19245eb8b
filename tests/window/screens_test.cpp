// SPDX-License-Identifier: GPL-3.0-or-later
// The window on one screen, given as VELIMO_SCREEN (device pixels, "1920x1080") and Qt's scale
// (QT_SCALE_FACTOR), in the language VELIMO_LANGUAGE names (French without it): ctest runs it
// on small screens and at desktop scales, in each language.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "base/text.h"
#include "panel/panel_controls.h"
#include "support/help_fit.h"
#include "support/temp_dir.h"
#include "support/test_platform.h"
#include "window/main_window.h"
#include "window/translations.h"

using namespace velimo;

class ScreensTest : public QObject {
    Q_OBJECT

    int width_ = 1920, height_ = 1080;
    std::unique_ptr<test::TempDir> dir_;
    std::unique_ptr<test::TestPlatform> pf_;
    std::unique_ptr<MainWindow> window_;

    // A press, a move and a release at logical positions of the picture.
    void stroke(QWidget* view, QPointF a, QPointF b) {
        auto send = [view](QEvent::Type t, QPointF p, Qt::MouseButtons buttons) {
            QMouseEvent e(t, p, view->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(view, &e);
        };
        send(QEvent::MouseButtonPress, a, Qt::LeftButton);
        send(QEvent::MouseMove, b, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, b, Qt::NoButton);
    }

    static int indicator(QWidget* w, QStyle::PixelMetric m) {
        return w->style()->pixelMetric(m, nullptr, w);
    }

private slots:
    void initTestCase() {
        if (const char* e = std::getenv("VELIMO_SCREEN"))
            QVERIFY(std::sscanf(e, "%dx%d", &width_, &height_) == 2);
        // The language of the texts, French unless VELIMO_LANGUAGE names another.
        if (const char* language = std::getenv("VELIMO_LANGUAGE")) use_language(language);
        load_qt_translations(*qApp);
        dir_ = std::make_unique<test::TempDir>();
        pf_ = std::make_unique<test::TestPlatform>(width_, height_, dir_->path());
        window_ = std::make_unique<MainWindow>(*pf_);
        window_->start();
        qInfo("screen %dx%d device pixels, scale %.2f: %dx%d logical", width_, height_,
              window_->devicePixelRatioF(), window_->width(), window_->height());
    }
    void cleanupTestCase() { window_.reset(); }

    void theWholePanelIsOnTheScreen() {
        Editor& e = window_->editor();
        const QRect screen(0, 0, pf_->screen_logical_width(), pf_->screen_logical_height());
        QCOMPARE(window_->size(), screen.size());
        for (Control* c : e.controls().tool_panel.children) {
            QWidget* w = window_->widget(*c);
            if (!w->isVisible()) continue;  // the hidden trace labels
            const QRect g(w->mapTo(window_.get(), QPoint(0, 0)), w->size());
            QVERIFY2(
                screen.contains(g),
                qPrintable(
                    QString::fromStdString(c->name()) + " " +
                    QString("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())));
            // Legible: no caption below 8 device pixels.
            QVERIFY2(w->font().pixelSize() * window_->devicePixelRatioF() >= 8, c->name().c_str());
        }
        // The help panel, centred and whole.
        e.toggle_help();
        QWidget* help = window_->help_panel();
        QVERIFY(screen.contains(help->geometry()));
        QVERIFY(std::abs(help->geometry().center().x() - screen.center().x()) <= 1);
        e.close_help();
    }

    void theCaptionsAreInTheLanguageAsked() {
        const std::string language =
            std::getenv("VELIMO_LANGUAGE") ? std::getenv("VELIMO_LANGUAGE") : "fr";
        const auto& c = window_->editor().controls();
        if (language == "fr" || language == "en") {
            const bool english = language == "en";
            QCOMPARE(c.help_button.caption(), english ? "Help" : "Aide");
            QCOMPARE(c.paint_mode_choice.options.at(2),
                     english ? "fill to edge" : "peind j'usqu'à");
        } else {
            // Another language: its catalogue's words, not English's.
            QCOMPARE(c.help_button.caption(), std::string(translate_in(language, "Help")));
            QVERIFY(c.help_button.caption() != "Help");
            QCOMPARE(c.paint_mode_choice.options.at(2),
                     std::string(translate_in(language, "fill to edge")));
            QVERIFY(c.paint_mode_choice.options.at(2) != "fill to edge");
        }
    }

    void eachCaptionFitsItsBox() {
        Editor& e = window_->editor();
        const PanelControls design;  // the captions as designed
        const auto& children = e.controls().tool_panel.children;
        for (std::size_t i = 0; i < children.size(); ++i) {
            const Control& c = *children[i];
            QWidget* w = window_->widget(c);
            const QString caption =
                QString::fromStdString(design.tool_panel.children[i]->caption());
            const int excess = overflow(c, w, caption);
            QVERIFY2(excess <= 0, qPrintable(QString::fromStdString(c.name()) + " \"" + caption +
                                             "\" by " + QString::number(excess)));
        }
    }

    // The pen-mode list, open: each of its lines whole, none elided.
    void eachPenModeLineShowsWhole() {
        Editor& e = window_->editor();
        auto* list = qobject_cast<QComboBox*>(window_->widget(e.controls().pen_mode_list));
        QVERIFY(list);
        list->showPopup();
        QCoreApplication::processEvents();
        QAbstractItemView* view = list->view();
        QVERIFY(view->isVisible());
        const QFontMetrics fm(view->font());
        for (int i = 0; i < list->count(); ++i) {
            const QString line = list->itemText(i);
            // Whole, or the list as wide as the screen (the test's screen, offscreen, may be
            // narrower than the one the window is designed for).
            QVERIFY2(fm.horizontalAdvance(line) <= view->viewport()->width() ||
                         view->window()->width() >= list->screen()->availableGeometry().width(),
                     qPrintable(line + " " + QString::number(fm.horizontalAdvance(line)) + " > " +
                                QString::number(view->viewport()->width())));
        }
        list->hidePopup();
    }

    // Each hint on one line of the screen, in the tool tip's font.
    void eachHintFitsTheScreen() {
        const PanelControls design;
        const QFontMetrics fm(QToolTip::font());
        std::vector<std::string> hints{design.tool_panel.hint};
        for (const Control* c : design.tool_panel.children)
            if (!c->hint.empty()) hints.push_back(c->hint);
        QVERIFY(hints.size() > 10);
        for (const std::string& hint : hints) {
            const int width = fm.horizontalAdvance(QString::fromStdString(hint)) + 8;
            QVERIFY2(width <= window_->width(),
                     qPrintable(QString::fromStdString(hint) + " " + QString::number(width)));
        }
    }

    // The help box shows its text whole on this screen, in this language.
    void theHelpFitsItsBox() {
        const QByteArray fault = test::help_box_fault(*window_);
        QVERIFY2(fault.isEmpty(), fault);
    }

    void eachOptionIsBelowItsFrameLine() {
        Editor& e = window_->editor();
        for (Control* c : e.controls().tool_panel.children) {
            if (c->kind() == ControlKind::check_box) {
                auto* b = static_cast<QCheckBox*>(window_->widget(*c));
                QVERIFY2(indicator(b, QStyle::PM_IndicatorHeight) <= b->height(),
                         c->name().c_str());
            }
            if (c->kind() != ControlKind::options) continue;
            auto* g = static_cast<OptionsView*>(window_->widget(*c));
            // The frame and its caption as they are painted, without the options.
            const qreal r = g->devicePixelRatioF();
            QImage frame((QSizeF(g->size()) * r).toSize(), QImage::Format_ARGB32_Premultiplied);
            frame.setDevicePixelRatio(r);
            frame.fill(Qt::transparent);
            g->render(&frame, QPoint(), QRegion(), QWidget::RenderFlags());
            auto paint = [&](int x, int y) { return qAlpha(frame.pixel(x, y)) != 0; };
            // The top line: the first row painted at the frame's right edge, beyond any
            // caption; the caption: the lowest row painted in the upper half to its left.
            const int right = int((g->width() - 2) * r);
            int line = 0;
            while (line < frame.height() && !paint(right, line)) ++line;
            QVERIFY2(line < frame.height() / 2, c->name().c_str());
            int caption = -1;
            for (int y = 0; y < frame.height() / 2; ++y)
                for (int x = int(4 * r); x < right - int(4 * r); ++x)
                    if (paint(x, y) && y != line && y != line + 1) caption = y;
            const auto& options = static_cast<const OptionGroup*>(c)->options;
            for (int i = 0; i < static_cast<int>(options.size()); ++i) {
                QRadioButton* b = g->button(i);
                const QByteArray what = QByteArray::fromStdString(c->name() + " " + options[i]);
                const QRect o = b->geometry();
                QVERIFY2(o.top() * r > line + 1 && o.top() * r > caption, what);
                QVERIFY2(o.bottom() < g->height() - 2 && o.left() > 1 && o.right() < g->width() - 3,
                         what);
                // The indicator and the text within the option's row.
                QVERIFY2(indicator(b, QStyle::PM_ExclusiveIndicatorHeight) <= o.height(), what);
                QVERIFY2(QFontMetrics(b->font()).height() <= o.height(), what);
            }
        }
    }

    void aThicknessOneLineIsOneScreenPixel() {
        Editor& e = window_->editor();
        const qreal r = window_->devicePixelRatioF();
        QCOMPARE(e.parts().image.width(), width_);
        QCOMPARE(e.parts().image.height(), height_);
        e.controls().symmetry_choice.click_select(Symmetry::single);
        e.controls().pen_colour_choice.click_select(ColourSource::chosen);
        e.controls().thickness_field.type_text("1");
        e.parts().colours.pen = colours::white;
        QWidget* view = window_->picture_view();
        // Logical positions that are device pixels' corners.
        const QPointF a(100, 60), b(220, 60);
        stroke(view, a, b);
        const int x0 = qRound(a.x() * r), x1 = qRound(b.x() * r), y = qRound(a.y() * r);
        for (int x = x0; x < x1; ++x) {
            QCOMPARE(e.parts().image.pixel(x, y), colours::white);
            QCOMPARE(e.parts().image.pixel(x, y - 1), colours::black);
            QCOMPARE(e.parts().image.pixel(x, y + 1), colours::black);
        }
        QCOMPARE(e.parts().image.pixel(x1, y), colours::black);  // a thin line leaves its end out
        // On screen, one to one: the grab of the picture at the device's resolution (at a
        // fractional scale the widget's whole logical pixels may reach one device pixel
        // beyond the screen).
        QCoreApplication::processEvents();
        const QImage seen = view->grab().toImage();
        QVERIFY(seen.width() >= width_ && seen.width() <= width_ + 1);
        QVERIFY(seen.height() >= height_ && seen.height() <= height_ + 1);
        QCOMPARE(QColor(seen.pixel(x0 + 3, y)), QColor(Qt::white));
        QCOMPARE(QColor(seen.pixel(x0 + 3, y + 1)), QColor(Qt::black));
        // The history picture has the device size, once the writer is done.
        e.parts().history.wait();
        const std::string bmp = test::contents(dir_->file("~100.bmp"));
        QVERIFY(bmp.size() > 26);
        auto word = [&](std::size_t i) {
            return int(std::uint8_t(bmp[i])) | int(std::uint8_t(bmp[i + 1])) << 8 |
                   int(std::uint8_t(bmp[i + 2])) << 16 | int(std::uint8_t(bmp[i + 3])) << 24;
        };
        QCOMPARE(word(18), width_);
        QCOMPARE(word(22), height_);
    }

    void pointerMovesAreInScreenPixels() {
        Editor& e = window_->editor();
        e.controls().new_black_button.click();
        QCOMPARE(pf_->pointer_at, (Point{width_ / 2, height_ / 2}));
        QCOMPARE(e.parts().renderer.centre, (Point{width_ / 2, height_ / 2}));
    }
};

QTEST_MAIN(ScreensTest)
#include "screens_test.moc"
