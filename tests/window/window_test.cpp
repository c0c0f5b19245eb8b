// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointingDevice>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTabletEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>

#include "base/error.h"
#include "editor/journal.h"
#include "editor/poster.h"
#include "editor/replay.h"
#include "formats/picture_files.h"
#include "support/arrows.h"
#include "support/film_reader.h"
#include "support/pictures.h"
#include "support/poster_drawing.h"
#include "support/temp_dir.h"
#include "support/test_platform.h"
#include "window/keys.h"
#include "window/main_window.h"
#include "window/translations.h"

using namespace velimo;

class WindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDir> dir_;
    std::unique_ptr<test::TestPlatform> pf_;
    std::unique_ptr<MainWindow> window_under_test_;

    void start(int width, int height) {
        window_under_test_.reset();
        dir_ = std::make_unique<test::TempDir>();
        pf_ = std::make_unique<test::TestPlatform>(width, height, dir_->path());
        window_under_test_ = std::make_unique<MainWindow>(*pf_);
        window_under_test_->start();
    }
    template <typename W>
    W* w(const Control& c) {
        return qobject_cast<W*>(window_under_test_->widget(c));
    }

    // Every text a dialog shows: its title, its buttons' and labels' texts.
    static QStringList texts(QWidget& w) {
        QStringList t{w.windowTitle()};
        for (auto* b : w.findChildren<QAbstractButton*>()) t << b->text();
        for (auto* l : w.findChildren<QLabel*>()) t << l->text();
        return t;
    }

    // A stroke dragged over the picture with the left button.
    void stroke(QPointF from, QPointF to) {
        QWidget* view = window_under_test_->picture_view();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from.toPoint());
        for (int i = 1; i <= 4; ++i) {
            const QPointF p = from + (to - from) * (i / 4.0);
            QMouseEvent m(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
            QApplication::sendEvent(view, &m);
        }
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to.toPoint());
    }
    // A mouse drag through these points over the picture.
    void drag(const std::vector<QPoint>& path) {
        QWidget* view = window_under_test_->picture_view();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, path.front());
        for (std::size_t i = 1; i < path.size(); ++i) {
            QMouseEvent m(QEvent::MouseMove, QPointF(path[i]), view->mapToGlobal(QPointF(path[i])),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view, &m);
        }
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, path.back());
    }
    // The touch screen and the pens of the tests.
    static QPointingDevice* touch_screen() {
        static QPointingDevice* d = QTest::createTouchDevice();
        return d;
    }
    static const QPointingDevice* pen(bool eraser = false) {
        // Made once, the application's own.
        static const auto* tip = new QPointingDevice(
            "stylus", 1001, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3,
            QString(), QPointingDeviceUniqueId(), qApp);
        static const auto* rubber = new QPointingDevice(
            "stylus eraser", 1002, QInputDevice::DeviceType::Stylus,
            QPointingDevice::PointerType::Eraser,
            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3,
            QString(), QPointingDeviceUniqueId(), qApp);
        return eraser ? rubber : tip;
    }
    // A pen event on the picture (or the application, near and away).
    void pen_event(QEvent::Type t, QPointF at, qreal pressure, bool eraser = false,
                   QObject* to = nullptr) {
        QWidget* view = window_under_test_->picture_view();
        const bool pressed = t == QEvent::TabletPress || (t == QEvent::TabletMove && pressure > 0);
        QTabletEvent e(t, pen(eraser), at, view->mapToGlobal(at), pressure, 0, 0, 0, 0, 0,
                       Qt::NoModifier, t == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton,
                       pressed ? Qt::LeftButton : Qt::NoButton);
        QApplication::sendEvent(to ? to : view, &e);
    }
    // A pen stroke through these points, pressing this hard.
    void pen_stroke(const std::vector<QPoint>& path, qreal pressure, bool eraser = false) {
        pen_event(QEvent::TabletPress, path.front(), pressure, eraser);
        for (std::size_t i = 1; i < path.size(); ++i)
            pen_event(QEvent::TabletMove, path[i], pressure, eraser);
        pen_event(QEvent::TabletRelease, path.back(), 0, eraser);
    }
    // The pen near the screen, or away: sent to the application.
    void pen_near(bool near) {
        pen_event(near ? QEvent::TabletEnterProximity : QEvent::TabletLeaveProximity, QPointF(), 0,
                  false, qApp);
    }
    // Fingers through these paths at once, step by step, then lifted together.
    void fingers(const std::vector<std::vector<QPoint>>& paths) {
        QWidget* view = window_under_test_->picture_view();
        {
            auto touch = QTest::touchEvent(view, touch_screen());
            for (std::size_t i = 0; i < paths.size(); ++i) touch.press(int(i), paths[i][0], view);
        }
        for (std::size_t step = 1; step < paths[0].size(); ++step) {
            auto touch = QTest::touchEvent(view, touch_screen());
            for (std::size_t i = 0; i < paths.size(); ++i) touch.move(int(i), paths[i][step], view);
        }
        auto touch = QTest::touchEvent(view, touch_screen());
        for (std::size_t i = 0; i < paths.size(); ++i) touch.release(int(i), paths[i].back(), view);
    }
    // The pixels of the picture view, as painted now, that differ from the picture.
    int differences_on_screen(const Picture& p) {
        const QImage seen = window_under_test_->picture_view()->grab().toImage().convertToFormat(
            QImage::Format_RGB32);
        if (seen.width() < p.width() || seen.height() < p.height()) return -1;
        int n = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                n += (seen.pixel(x, y) & 0xFFFFFF) != (to_pixel(p.pixel(x, y)) & 0xFFFFFF);
        return n;
    }
    // A key pressed and released where the keyboard is, each press a moment after the last.
    void type_key(Qt::Key key, const QString& text) {
        static unsigned long time = 1000;
        QWidget* to = window_under_test_->focusWidget();
        if (!to) to = window_under_test_.get();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        press.setTimestamp(time += 100);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        release.setTimestamp(time += 50);
        QApplication::sendEvent(to, &release);
    }
    // The history pictures on the disk.
    int history_pictures() {
        Editor& e = window_under_test_->editor();
        e.parts().history.wait();
        int n = 0;
        for (const auto& f : std::filesystem::directory_iterator(e.parts().history.directory)) {
            const std::string name = f.path().filename().string();
            n += name.starts_with("~") && name.ends_with(".bmp");
        }
        return n;
    }

private slots:
    void initTestCase() { QVERIFY(load_qt_translations(*qApp)); }
    void cleanup() { window_under_test_.reset(); }

    void qtDialogsSpeakFrench() {
        QColorDialog colour;
        QtPlatform::prepare(colour, 0x336699);
        colour.show();
        const QStringList c = texts(colour);
        for (const char* expected :
             {"Sélectionner une couleur", "Couleurs de &base", "&Couleurs personnalisées", "OK",
              "Annuler", "&Ajouter aux couleurs personnalisées"})
            QVERIFY2(c.contains(QString::fromUtf8(expected)), expected);
        QCOMPARE(colour.currentColor(), QColor(0x99, 0x66, 0x33));

        QFileDialog save;
        SaveDialog d;
        d.title = " enregistre l'image image_2.png";
        d.filter = "Images bitmap (*.bmp)|*.bmp|Images PNG (*.png)|*.png";
        d.file_name = "image_2.png";
        QtPlatform::prepare(save, d);
        QCOMPARE(save.nameFilters(), QStringList({"Images bitmap (*.bmp)", "Images PNG (*.png)"}));
        QCOMPARE(save.selectedNameFilter(), QString("Images PNG (*.png)"));
        save.show();
        const QStringList e = texts(save);
        for (const char* expected : {" enregistre l'image image_2.png", "&Enregistrer", "Annuler",
                                     "&Nom de fichier :", "Fichiers de type :"})
            QVERIFY2(e.contains(QString::fromUtf8(expected)), expected);

        QFileDialog open;
        QtPlatform::prepare(open, OpenDialog{});
        open.show();
        const QStringList o = texts(open);
        for (const char* expected : {"Ouvrir", "&Ouvrir", "Annuler"})
            QVERIFY2(o.contains(QString::fromUtf8(expected)), expected);

        // The text fields' menu.
        QLineEdit field;
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList actions;
        for (QAction* a : menu->actions()) actions << a->text().section('\t', 0, 0);
        for (const char* expected : {"Cop&ier", "Co&ller", "Tout sélectionner"})
            QVERIFY2(actions.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(!actions.contains("Select All"));
    }

    // The name typed without an extension takes the one of the type chosen in the dialog.
    void theSaveDialogsSuffixFollowsTheTypeChosen() {
        QFileDialog save;
        SaveDialog d;
        d.default_extension = "bmp";
        d.filter =
            "Images bitmap (*.bmp)|*.bmp|Images PNG (*.png)|*.png|Images JPEG (*.jpg "
            "*.jpeg)|*.jpg;*.jpeg|Films MP4 (*.mp4)|*.mp4|Films WebM (*.webm)|*.webm";
        d.file_name = "image.bmp";
        QtPlatform::prepare(save, d);
        auto* types = save.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        for (const auto& [index, suffix] : std::vector<std::pair<int, QString>>{
                 {3, "mp4"}, {1, "png"}, {2, "jpg"}, {4, "webm"}, {0, "bmp"}}) {
            types->setCurrentIndex(index);
            // As the combo box says the user's choice.
            types->activated(index);
            types->textActivated(types->itemText(index));
            QCOMPARE(save.defaultSuffix(), suffix);
        }
    }

    // The posters' types are distinguished by their place in the list; their suffix is PNG's.
    void theSaveDialogTellsTheTypeChosen() {
        QFileDialog save;
        SaveDialog d;
        d.default_extension = "bmp";
        d.filter =
            "Images bitmap (*.bmp)|*.bmp|Images PNG (*.png)|*.png|Images JPEG (*.jpg "
            "*.jpeg)|*.jpg;*.jpeg|Films MP4 (*.mp4)|*.mp4|Films WebM (*.webm)|*.webm|"
            "Affiche PNG ×2 (*.png)|*.png|Affiche PNG ×3 (*.png)|*.png|Affiche PNG ×4 "
            "(*.png)|*.png";
        d.file_name = "image.png";
        QtPlatform::prepare(save, d);
        // A PNG name opens on the pictures' PNG type, not on a poster's.
        QCOMPARE(QtPlatform::chosen_type(save), 1);
        auto* types = save.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        QCOMPARE(types->count(), 8);
        for (int index : {6, 5, 7, 2, 0}) {
            types->setCurrentIndex(index);
            types->activated(index);
            types->textActivated(types->itemText(index));
            QCOMPARE(QtPlatform::chosen_type(save), index);
            QCOMPARE(save.defaultSuffix(), index >= 5   ? QString("png")
                                           : index == 2 ? QString("jpg")
                                                        : QString("bmp"));
        }
    }

    // The dialog opens on the type of the name proposed, whatever its case; on the first
    // type for a name without an extension.
    void theSaveDialogOpensOnTheTypeOfTheName() {
        SaveDialog d;
        d.default_extension = "bmp";
        d.filter =
            "Images bitmap (*.bmp)|*.bmp|Images PNG (*.png)|*.png|Images JPEG (*.jpg "
            "*.jpeg)|*.jpg;*.jpeg|Films MP4 (*.mp4)|*.mp4|Films WebM (*.webm)|*.webm";
        for (const auto& [name, type] : std::vector<std::pair<std::string, QString>>{
                 {"image_2.png", "Images PNG (*.png)"},
                 {"photo.JPG", "Images JPEG (*.jpg *.jpeg)"},
                 {"photo.jpeg", "Images JPEG (*.jpg *.jpeg)"},
                 {"film.webm", "Films WebM (*.webm)"},
                 {"croquis", "Images bitmap (*.bmp)"},
                 {"image.bmp", "Images bitmap (*.bmp)"}}) {
            QFileDialog save;
            d.file_name = name;
            QtPlatform::prepare(save, d);
            QCOMPARE(save.selectedNameFilter(), type);
        }
    }

    void controlsShiftedToTheMiddleOfTheScreen_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("offset");
        QTest::newRow("1920") << 1920 << 271;
        QTest::newRow("1377") << 1377 << 0;
    }
    void controlsShiftedToTheMiddleOfTheScreen() {
        QFETCH(int, width);
        QFETCH(int, offset);
        start(width, 768);
        Editor& e = window_under_test_->editor();
        QCOMPARE(static_cast<int>(e.controls().tool_panel.children.size()), 54);
        for (Control* c : e.controls().tool_panel.children) {
            QWidget* widget = window_under_test_->widget(*c);
            QVERIFY2(widget != nullptr, c->name().c_str());
            QCOMPARE(widget->parentWidget()->objectName(), QString("tool_panel"));
            QCOMPARE(widget->x(), c->left());
        }
        QCOMPARE(window_under_test_->widget(e.controls().centre_button)->geometry(),
                 QRect(749 + offset, 22, 56, 29));
        QCOMPARE(window_under_test_->widget(e.controls().petals_field)->geometry(),
                 QRect(676 + offset, 20, 34, 32));
        QCOMPARE(window_under_test_->widget(e.controls().pen_mode_list)->geometry(),
                 QRect(677 + offset, 55, 684, 21));
        QCOMPARE(window_under_test_->widget(e.controls().version_label)->pos(),
                 QPoint(9 + offset, 114));
        QCOMPARE(window_under_test_->widget(e.controls().tool_panel)->geometry(),
                 QRect(0, 768 - 132, width, 132));
        QCOMPARE(w<QLabel>(e.controls().petals_caption)->text(), QString("nb de pétales"));
        QCOMPARE(w<QLabel>(e.controls().spiral_caption)->text(), QString("tour(s) f ="));
        QCOMPARE(w<QGroupBox>(e.controls().symmetry_choice)->title(), QString("Symétrie"));
        QCOMPARE(w<QGroupBox>(e.controls().pen_colour_choice)->title(), QString("Couleur  crayon"));
        QCOMPARE(w<QCheckBox>(e.controls().auto_hide_box)->text(),
                 QString("Menu disparait automatiquement"));
        QCOMPARE(w<QLineEdit>(e.controls().focus_trap)->text(), QString("piège à focus"));
        QCOMPARE(w<QComboBox>(e.controls().pen_mode_list)->count(), 16);
        QCOMPARE(w<QComboBox>(e.controls().pen_mode_list)->maxVisibleItems(), 16);
        QCOMPARE(w<QComboBox>(e.controls().pen_mode_list)->itemText(15).right(2), QString("x}"));
        QCOMPARE(window_under_test_->widget(e.controls().sweep_button)->toolTip(),
                 QString("coloriage aléatoire"));
        QCOMPARE(window_under_test_->widget(e.controls().save_button)->toolTip(), QString());
    }

    void startValues() {
        start(1920, 1080);
        Editor& e = window_under_test_->editor();
        for (const OptionGroup* g : std::initializer_list<const OptionGroup*>{
                 &e.controls().pen_colour_choice, &e.controls().paint_colour_choice,
                 &e.controls().symmetry_choice, &e.controls().stroke_kind_choice,
                 &e.controls().paint_mode_choice}) {
            auto* group = qobject_cast<OptionsView*>(window_under_test_->widget(*g));
            QVERIFY(group->button(0)->isChecked());
            QVERIFY(!group->button(1)->isChecked());
        }
        QCOMPARE(w<QComboBox>(e.controls().pen_mode_list)->currentIndex(), 0);
        QCOMPARE(w<QLabel>(e.controls().centre_prompt)->text(), QString());
        QVERIFY(!window_under_test_->widget(e.controls().counters_before_trace)->isVisible());
        QCOMPARE(w<QLabel>(e.controls().counters_before_trace)->text(), QString("-1/-1"));
        QCOMPARE(w<QLineEdit>(e.controls().thickness_field)->text(), QString("10"));
        QCOMPARE(w<QLabel>(e.controls().directory_label)->text(),
                 QString::fromStdString(dir_->path()));
        QVERIFY(!window_under_test_->help_panel()->isVisible());
        // The picture fills the window; its area ends above the docked tool panel.
        QCOMPARE(window_under_test_->picture_view()->size(), QSize(1920, 1080));
        QCOMPARE(window_under_test_->picture_area()->geometry(), QRect(0, 0, 1920, 1080 - 132));
        QCOMPARE(window_under_test_->windowTitle(), QString("Velimo"));
        QVERIFY(!window_under_test_->windowIcon().isNull());
    }

    void helpAndX() {
        start(1920, 1080);
        Editor& e = window_under_test_->editor();
        QWidget* help = window_under_test_->widget(e.controls().help_button);
        QTest::mouseClick(help, Qt::LeftButton);
        QVERIFY(window_under_test_->help_panel()->isVisible());
        QCOMPARE(window_under_test_->help_panel()->geometry(),
                 QRect((1920 - 401) / 2, (1080 - 385) / 2, 401, 385));
        QTest::mouseClick(help, Qt::LeftButton);
        QVERIFY(!window_under_test_->help_panel()->isVisible());
        QTest::mouseClick(help, Qt::LeftButton);
        QTest::mouseClick(window_under_test_->widget(e.controls().close_help_button),
                          Qt::LeftButton);
        QVERIFY(!window_under_test_->help_panel()->isVisible());
        QVERIFY(!e.controls().help_panel.visible());
    }

    void onlyControlsWithAHintShowOne() {
        start(1920, 1080);
        Editor& e = window_under_test_->editor();
        QVERIFY(e.controls().tool_panel.hint_enabled());
        // Qt hands a hint request that a widget does not answer on to its parents: count the
        // requests that reach the tool panel, whose own hint would then show.
        struct Counter : QObject {
            int requests = 0;
            bool eventFilter(QObject*, QEvent* ev) override {
                requests += ev->type() == QEvent::ToolTip;
                return false;
            }
        } counter;
        QWidget* panel = window_under_test_->widget(e.controls().tool_panel);
        panel->installEventFilter(&counter);
        auto reaches_the_panel = [&](QWidget* target) {
            counter.requests = 0;
            const QPoint p(2, 2);
            QHelpEvent request(QEvent::ToolTip, p, target->mapToGlobal(p));
            QApplication::sendEvent(target, &request);
            return counter.requests > 0;
        };
        QVERIFY(reaches_the_panel(panel));
        QCOMPARE(QToolTip::text(), QString("click droit pour changer la couleur  du menu "));
        QVERIFY(!reaches_the_panel(window_under_test_->widget(e.controls().sweep_button)));
        QCOMPARE(QToolTip::text(), QString("coloriage aléatoire"));
        // No hint of their own: nothing, not the panel's.
        auto* symmetry =
            qobject_cast<OptionsView*>(window_under_test_->widget(e.controls().symmetry_choice));
        for (QWidget* without :
             {window_under_test_->widget(e.controls().new_black_button),
              window_under_test_->widget(e.controls().quit_button),
              window_under_test_->widget(e.controls().petals_caption),
              static_cast<QWidget*>(symmetry), static_cast<QWidget*>(symmetry->button(2))})
            QVERIFY2(!reaches_the_panel(without), qPrintable(without->objectName()));
        panel->removeEventFilter(&counter);
        QToolTip::hideText();
    }

    void theCaptionsFitTheirBoxes() {
        start(1920, 1080);
        Editor& e = window_under_test_->editor();
        const PanelControls design;  // the captions as designed, before start-up
        const auto& children = e.controls().tool_panel.children;
        for (std::size_t i = 0; i < children.size(); ++i) {
            const Control& c = *children[i];
            const Control& d = *design.tool_panel.children[i];
            QWidget* widget = window_under_test_->widget(c);
            const QFontMetrics fm(widget->font());
            const QStyle* style = widget->style();
            auto width = [&](const std::string& t) {
                return fm.horizontalAdvance(QString::fromStdString(t));
            };
            const QByteArray what =
                QByteArray::fromStdString(c.name() + " \"" + d.caption() + "\"");
            switch (c.kind()) {
                case ControlKind::button:
                    QVERIFY2(width(d.caption()) + 4 <= c.width(), what);
                    break;
                case ControlKind::label:
                    QVERIFY2(width(d.caption()) <= c.width(), what);
                    break;
                case ControlKind::check_box:
                    QVERIFY2(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) +
                                     style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr,
                                                        widget) +
                                     width(d.caption()) <=
                                 c.width(),
                             what);
                    break;
                case ControlKind::options: {
                    QVERIFY2(width(d.caption()) + 12 <= c.width(), what);
                    const int indicator =
                        style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget) +
                        style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, widget);
                    for (const std::string& option : static_cast<const OptionGroup&>(c).options)
                        QVERIFY2(indicator + width(option) <= c.width() - 6,
                                 QByteArray::fromStdString(c.name() + " " + option));
                    break;
                }
                default:
                    continue;
            }
            // With the narrow face, at the design's height.
            QCOMPARE(widget->font().pixelSize(), c.font.height);
        }
    }

    void customColours() {
        start(1920, 1080);
        QtPlatform::apply_custom_colours(
            window_under_test_->editor().parts().colour_dialog.custom_values());
        const QRgb expected[16] = {
            qRgb(255, 128, 64),  qRgb(231, 254, 218), qRgb(255, 250, 217), qRgb(179, 224, 255),
            qRgb(253, 234, 225), qRgb(236, 225, 253), qRgb(251, 225, 253), qRgb(255, 245, 221),
            qRgb(255, 128, 64),  qRgb(255, 240, 138), qRgb(100, 193, 255), qRgb(106, 196, 255),
            qRgb(250, 198, 173), qRgb(220, 200, 251), qRgb(183, 251, 249), qRgb(245, 216, 176)};
        QCOMPARE(QColorDialog::customCount(), 16);
        for (int i = 0; i < 16; ++i) QCOMPARE(QColorDialog::customColor(i).rgb(), expected[i]);
    }

    void anErrorIsShownAndTheProgramGoesOn() {
        start(1920, 1080);
        window_under_test_->execute([] { throw conversion_error("abc"); });
        QCOMPARE(pf_->errors.size(), std::size_t(1));
        QCOMPARE(pf_->errors[0], std::string("'abc' n'est pas une valeur entière correcte"));
        bool execute = false;
        window_under_test_->execute([&] { execute = true; });
        QVERIFY(execute);
    }

    void theUsersClicksGoThroughTheModels() {
        start(1920, 1080);
        Editor& e = window_under_test_->editor();
        auto* shadow1 = w<QCheckBox>(e.controls().shadow_1_box);
        auto* shadow2 = w<QCheckBox>(e.controls().shadow_2_box);
        QTest::mouseClick(shadow1, Qt::LeftButton);
        QVERIFY(e.controls().shadow_1_box.checked());
        QTest::mouseClick(shadow2, Qt::LeftButton);
        QVERIFY(e.controls().shadow_2_box.checked());
        QVERIFY(!e.controls().shadow_1_box.checked());
        QVERIFY(!shadow1->isChecked());
        // An up-down arrow writes its field and runs the clone handlers.
        auto* arrows = window_under_test_->widget(e.controls().clones_arrows);
        QTest::mouseClick(arrows->findChildren<QToolButton*>().at(0), Qt::LeftButton);
        QCOMPARE(w<QLineEdit>(e.controls().clones_field)->text(), QString("2"));
        QCOMPARE(e.parts().renderer.painter().clone_count, 2);
    }

    void thePointerDrawsOnThePicture() {
        start(640, 480);
        Editor& e = window_under_test_->editor();
        e.controls().symmetry_choice.click_select(Symmetry::single);
        e.controls().pen_colour_choice.click_select(ColourSource::chosen);
        e.controls().thickness_field.type_text("1");
        QWidget* view = window_under_test_->picture_view();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        QMouseEvent move(QEvent::MouseMove, QPointF(150, 120), QPointF(150, 120), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(150, 120));
        QCOMPARE(e.parts().image.pixel(100, 100), colours::green);
        e.parts().history.wait();  // the history picture is written away from the window's thread
        QCOMPARE(e.parts().history.current, 0);
        // The picture on screen is the picture in memory.
        const QImage seen = view->grab(QRect(95, 95, 60, 30)).toImage();
        QCOMPARE(QColor(seen.pixel(5, 5)), QColor(0, 128, 0));
        QCOMPARE(QColor(seen.pixel(0, 0)), QColor(0, 0, 0));
        // The centre pick shows the cross and its prompt.
        QTest::mouseClick(window_under_test_->widget(e.controls().centre_button), Qt::LeftButton);
        QCOMPARE(w<QLabel>(e.controls().centre_prompt)->text(), QString("clik au centre"));
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
        QCOMPARE(e.parts().renderer.centre.x, 10);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void theCentreMarkIsOnTheScreenNotInThePicture() {
        start(640, 480);
        Editor& e = window_under_test_->editor();
        QWidget* view = window_under_test_->picture_view();
        const Point c = e.parts().renderer.centre;
        auto seen = [&](int x, int y) {
            QCoreApplication::processEvents();
            return QColor(view->grab().toImage().pixel(x, y));
        };
        QCOMPARE(seen(c.x + 8, c.y), QColor(Qt::black));  // nothing at start
        QTest::mouseClick(window_under_test_->widget(e.controls().centre_button), Qt::LeftButton);
        // The ring around the centre and a ray straight down, two-toned.
        QVERIFY(seen(c.x + 8, c.y) != QColor(Qt::black));
        QVERIFY(seen(c.x, c.y + 100) != QColor(Qt::black));
        QCOMPARE(e.parts().image.pixel(c.x + 8, c.y), colours::black);
        QCOMPARE(e.parts().image.pixel(c.x, c.y + 100), colours::black);
        // The new centre clicked: gone.
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
        QCOMPARE(seen(c.x + 8, c.y), QColor(Qt::black));
        QCOMPARE(seen(108, 80), QColor(Qt::black));
        QCOMPARE(e.parts().renderer.centre, (Point{100, 80}));
    }

    void itIsThePictureThatReachesTheScreen() {
        // What the window hands the window system, read back from the platform: after a
        // stroke that touches tiles all around the centre and moves of the centre's mark,
        // every pixel of the window is the picture's, or the mark's where it is shown.
        start(640, 480);
        Editor& e = window_under_test_->editor();
        e.controls().tool_panel.set_visible(false);
        e.controls().symmetry_choice.click_select(Symmetry::rosette);
        e.controls().petals_field.type_text("24");
        e.controls().thickness_field.type_text("3");
        QWidget* view = window_under_test_->picture_view();
        auto screen = [&] {
            QCoreApplication::processEvents();
            return QGuiApplication::primaryScreen()
                ->grabWindow(window_under_test_->winId(), 0, 0, 640, 480)
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        auto differences = [&](const QImage& seen) {
            int n = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x)
                    n += (seen.pixel(x, y) & 0xFFFFFF) !=
                         (to_pixel(e.parts().image.pixel(x, y)) & 0xFFFFFF);
            return n;
        };
        QCOMPARE(differences(screen()), 0);
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
        for (int i = 1; i <= 12; ++i) {
            QMouseEvent m(QEvent::MouseMove, QPointF(300 + 7 * i, 200 + 3 * i),
                          QPointF(300 + 7 * i, 200 + 3 * i), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
            QApplication::sendEvent(view, &m);
            if (i % 4 == 0) QCOMPARE(differences(screen()), 0);
        }
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(384, 236));
        QVERIFY(test::span_count(e.parts().image, colours::black) < 640 * 480 - 1000);
        QCOMPARE(differences(screen()), 0);
        // The mark over the picture, then gone again.
        QTest::mouseClick(window_under_test_->widget(e.controls().centre_button), Qt::LeftButton);
        QVERIFY(differences(screen()) > 0);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
        QCOMPARE(differences(screen()), 0);
    }

    void thePictureReachesQtOpaque() {
        // What a compositor gets: the picture painted into a buffer with an alpha channel,
        // starting transparent, comes out opaque.
        start(320, 240);
        QWidget* view = window_under_test_->picture_view();
        QImage buffer(view->size(), QImage::Format_ARGB32_Premultiplied);
        buffer.fill(Qt::transparent);
        view->render(&buffer);
        for (QPoint p : {QPoint(0, 0), QPoint(160, 100), QPoint(319, 239)})
            QCOMPARE(qAlpha(buffer.pixel(p)), 255);
        QCOMPARE(QColor(buffer.pixel(160, 100)), QColor(Qt::black));
    }

    void hugeTextsAreShortened() {
        const std::string shortened = "'abc' n'est pas une valeur entière correcte";
        QCOMPARE(QtPlatform::abbreviate(shortened), QString::fromStdString(shortened));
        const std::string long_text_ =
            "'" + std::string(10 << 20, '7') + "' n'est pas une valeur entière correcte";
        const QString a = QtPlatform::abbreviate(long_text_);
        QVERIFY(a.size() < 2100);
        QVERIFY(a.startsWith("'777"));
        QVERIFY(a.endsWith("' n'est pas une valeur entière correcte"));
        QCOMPARE(QtPlatform::qt_filter("images (*.bmp)|*.bmp"), QString("images (*.bmp)"));
    }

    void keyCodes() {
        QCOMPARE(key_code(Qt::Key_5, Qt::KeypadModifier, 0), 101);
        QCOMPARE(key_code(Qt::Key_3, Qt::KeypadModifier, 0), 99);
        QCOMPARE(key_code(Qt::Key_Plus, Qt::KeypadModifier, 0), 107);
        QCOMPARE(key_code(Qt::Key_Minus, Qt::KeypadModifier, 0), 109);
        QCOMPARE(key_code(Qt::Key_PageDown, Qt::KeypadModifier, 0), 34);  // Num Lock off
        QCOMPARE(key_code(Qt::Key_5, Qt::NoModifier, 0), 53);
        QCOMPARE(key_code(Qt::Key_E, Qt::ShiftModifier, 0), 69);
        QCOMPARE(key_code(Qt::Key_Escape, Qt::NoModifier, 0), 27);
        QCOMPARE(key_code(Qt::Key_F1, Qt::NoModifier, 0), 112);
        QCOMPARE(key_code(Qt::Key_F12, Qt::NoModifier, 0), 123);
        QCOMPARE(key_code(Qt::Key_Left, Qt::NoModifier, 0), 37);
        QCOMPARE(key_code(Qt::Key_Ampersand, Qt::NoModifier, 10), 49);   // French top row
        QCOMPARE(key_code(Qt::Key_BraceLeft, Qt::AltModifier, 13), 52);  // AltGr+4
        // Punctuation takes the code of its key, never a command's: Shift+ù (%) is not Left,
        // ' is not Right, { is not F12.
        QCOMPARE(key_code(Qt::Key_Percent, Qt::ShiftModifier, 48), 192);
        QCOMPARE(key_code(Qt::Key_Ugrave, Qt::NoModifier, 48), 192);
        QCOMPARE(key_code(Qt::Key_Exclam, Qt::NoModifier, 61), 223);
        QCOMPARE(key_code(Qt::Key_Percent, Qt::NoModifier, 0), 192);
        QCOMPARE(key_code(Qt::Key_Apostrophe, Qt::NoModifier, 0), 222);
        QCOMPARE(key_code(Qt::Key_BraceLeft, Qt::NoModifier, 0), 219);
        const std::set<int> commands = {27, 32,  37,  39,  67,  69,  75,  77, 80,
                                        99, 101, 107, 109, 112, 119, 120, 123};
        for (int symbol = 0x21; symbol <= 0xFF; ++symbol) {
            const QChar c(symbol);
            if (c.isLetterOrNumber() || (symbol > 0x7E && symbol < 0xA1)) continue;
            const int code = key_code(symbol, Qt::NoModifier, 0);
            QVERIFY2(!commands.count(code), qPrintable(QString("%1 gives %2").arg(c).arg(code)));
        }
        for (quint32 position = 8; position < 256; ++position) {
            if (position >= 10 && position <= 19) continue;  // the top row: digits
            const int code = key_code(Qt::Key_unknown, Qt::NoModifier, position);
            QVERIFY2(!commands.count(code), qPrintable(QString::number(position)));
        }
        QCOMPARE(character_1252(QString("é")), 233);
        QCOMPARE(character_1252(QString("€")), 0x80);
        QCOMPARE(character_1252(QString()), -1);
    }

    void keysGoThroughTheWindowBeforeTheControl() {
        start(640, 480);
        Editor& e = window_under_test_->editor();
        // The focus trap holds the focus: every key is a command first.
        auto* trap = w<QLineEdit>(e.controls().focus_trap);
        trap->setFocus();
        trap->setText("abc");
        trap->setCursorPosition(3);
        e.parts().image.set_pixel(5, 5, colours::red);
        QTest::keyClick(trap, Qt::Key_E, Qt::NoModifier);
        QCOMPARE(e.parts().image.pixel(5, 5), colours::black);  // E: a new picture
        QCOMPARE(trap->text(), QString("abce"));
        // Space: the panel goes, its character is consumed; the next characters choose
        // pen modes and never reach the field.
        QTest::keyClick(trap, Qt::Key_Space, Qt::NoModifier, ' ');
        QVERIFY(!e.controls().tool_panel.visible());
        QTest::keyClick(trap, Qt::Key_5, Qt::NoModifier);
        QCOMPARE(e.parts().colours.mode, PenMode::xor_pen);
        QTest::keyClick(trap, Qt::Key_W, Qt::NoModifier);
        QCOMPARE(e.controls().thickness_field.text(), std::string("14"));
        QCOMPARE(trap->text(), QString(""));  // the toggle emptied the trap
        QTest::keyClick(trap, Qt::Key_Space, Qt::NoModifier, ' ');
        QVERIFY(e.controls().tool_panel.visible());
        // The panel back: the space reaches the field this time.
        QCOMPARE(trap->text(), QString(" "));
        // A number field drops the space and steps with the arrows.
        auto* factor = w<QLineEdit>(e.controls().factor_field);
        factor->setFocus();
        QTest::keyClick(factor, Qt::Key_Up);
        QCOMPARE(e.controls().factor_field.text(), std::string("976"));
        QCOMPARE(factor->text(), QString("976"));
        QTest::keyClick(factor, Qt::Key_Space, Qt::NoModifier, ' ');
        QCOMPARE(factor->text(), QString("976"));
        QVERIFY(e.controls().tool_panel.visible());
    }

    void typingIntoAFieldRunsNoCommand() {
        start(640, 480);
        Editor& e = window_under_test_->editor();
        e.controls().symmetry_choice.click_select(Symmetry::single);
        auto* name = w<QLineEdit>(e.controls().generic_name_field);
        name->setFocus();
        name->selectAll();
        e.parts().image.set_pixel(5, 5, colours::red);
        for (int i = 0; i < 3; ++i) e.parts().history.snapshot();
        e.parts().history.previous();
        const int current = e.parts().history.current;
        // Typed as a person types a name: e (new picture), p (paint), m, k, c, space (the
        // panel), the arrows (the history), Backspace and Delete, Ctrl (the centre), Ctrl+Z,
        // Ctrl+A, the keypad's + and 5.
        QTest::keyClicks(name, "fleur.png");
        QTest::keyClick(name, Qt::Key_Space, Qt::NoModifier, ' ');
        QTest::keyClicks(name, "km");
        QTest::keyClick(name, Qt::Key_Left);
        QTest::keyClick(name, Qt::Key_Left);
        QTest::keyClick(name, Qt::Key_Backspace);
        QTest::keyClick(name, Qt::Key_Right);
        QTest::keyClick(name, Qt::Key_Delete);
        QTest::keyClick(name, Qt::Key_Plus, Qt::KeypadModifier, '+');
        QTest::keyClick(name, Qt::Key_5, Qt::KeypadModifier, '5');
        QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        QApplication::sendEvent(name, &ctrl);
        QCOMPARE(name->text(), QString("fleur.pngk+5"));
        QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);  // the field's own undo
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(e.parts().image.pixel(5, 5), colours::red);
        QCOMPARE(e.controls().paint_mode_choice.value(), PaintMode::draw);
        QVERIFY(e.controls().tool_panel.visible());
        QCOMPARE(e.parts().history.current, current);
        QVERIFY(!e.parts().pointer.centre_pick);
        QCOMPARE(e.controls().centre_prompt.caption(), std::string());
        QCOMPARE(pf_->output.buffers.size(), std::size_t(0));  // no melody
        QCOMPARE(e.controls().generic_name_field.text(), name->text().toStdString());
        // Escape, the F-keys and Return keep their commands.
        QTest::keyClick(name, Qt::Key_F8);
        QCOMPARE(e.parts().history.current, current - 1);
        QTest::keyClick(name, Qt::Key_Escape);
        QCOMPARE(pf_->questions.size(), std::size_t(1));
        // The spiral factor, the number field the user types into.
        auto* factor = w<QLineEdit>(e.controls().factor_field);
        factor->setFocus();
        factor->setCursorPosition(3);
        QTest::keyClick(factor, Qt::Key_Backspace);
        QTest::keyClick(factor, Qt::Key_Left);
        QTest::keyClicks(factor, "8");
        QCOMPARE(factor->text(), QString("987"));
        QCOMPARE(e.controls().factor_field.text(), std::string("987"));
        QCOMPARE(e.parts().history.current, current - 1);
        QCOMPARE(e.parts().image.pixel(5, 5), colours::red);
        // The help text takes typing too.
        e.toggle_help();
        auto* help = window_under_test_->help_panel()->findChild<QPlainTextEdit*>();
        QVERIFY(help);
        help->setFocus();
        QTest::keyClicks(help, "e k");
        QCOMPARE(e.parts().image.pixel(5, 5), colours::red);
        QVERIFY(e.controls().tool_panel.visible());
    }

    // The number fields that only their arrows change take no typing and do not look as if
    // they did: a click (or a double click, or a drag) on one selects nothing, shows no
    // caret, and leaves the keys to their commands, in the focus trap.
    void aClickOnANumberFieldLeavesTheKeysToTheCommands() {
        start(1280, 720);
        window_under_test_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_under_test_.get()));
        Editor& e = window_under_test_->editor();
        PanelControls& c = e.controls();
        QWidget* trap = window_under_test_->widget(c.focus_trap);
        auto* name = w<QLineEdit>(c.generic_name_field);
        int seen = 0;
        for (const PanelControls::NumberField& n : c.number_fields()) {
            if (!n.field.read_only) continue;  // the spiral's factor takes typing
            ++seen;
            Field* f = &n.field;
            const QByteArray what = QByteArray::fromStdString(f->name());
            auto* field = w<QLineEdit>(*f);
            QVERIFY2(field, what);
            for (QWidget* before : std::initializer_list<QWidget*>{trap, name}) {
                before->setFocus();
                QCOMPARE(QApplication::focusWidget(), before);
                const QImage looked = field->grab().toImage();
                const QPoint inside(field->width() / 3, field->height() / 2);
                QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, inside);
                QTest::mouseDClick(field, Qt::LeftButton, Qt::NoModifier, inside);
                QTest::mousePress(field, Qt::LeftButton, Qt::NoModifier, QPoint(1, inside.y()));
                QMouseEvent drag(QEvent::MouseMove, QPointF(field->width() - 2, inside.y()),
                                 field->mapToGlobal(QPointF(field->width() - 2, inside.y())),
                                 Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(field, &drag);
                QTest::mouseRelease(field, Qt::LeftButton, Qt::NoModifier,
                                    QPoint(field->width() - 2, inside.y()));
                QCOMPARE(QApplication::focusWidget(), trap);
                QVERIFY2(!field->hasSelectedText(), what);
                QCOMPARE(field->grab().toImage(), looked);
                QCOMPARE(field->cursor().shape(), Qt::ArrowCursor);
                // A letter is the command it is everywhere keys are commands: E, a new picture.
                e.parts().image.set_pixel(5, 5, colours::red);
                type_key(Qt::Key_E, "e");
                QCOMPARE(e.parts().image.pixel(5, 5), colours::black);
            }
            // Reached by Tab, it shows no selection and no caret either; Up and Down step its
            // arrows.
            const QImage unfocused = field->grab().toImage();
            field->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget(), field);
            QVERIFY2(!field->hasSelectedText(), what);
            QCOMPARE(field->grab().toImage(), unfocused);
            const int value = field->text().toInt();
            QTest::keyClick(field, Qt::Key_Up);
            QCOMPARE(field->text(), QString::number(value + 1));
            QTest::keyClick(field, Qt::Key_Down);
            QCOMPARE(field->text(), QString::number(value));
        }
        QCOMPARE(seen, 5);
    }

    // Once a line of the pen-mode list is chosen, the keys are the commands again: Space hides
    // and shows the tool panel and never opens the list.
    void afterThePenModeListSpaceTogglesThePanel() {
        start(1280, 720);
        window_under_test_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_under_test_.get()));
        Editor& e = window_under_test_->editor();
        PanelControls& c = e.controls();
        auto* list = w<QComboBox>(c.pen_mode_list);
        QWidget* trap = window_under_test_->widget(c.focus_trap);
        for (int line : {4, 4, 0}) {  // a line, the same line again, another
            QTest::mouseClick(list, Qt::LeftButton);
            QTRY_VERIFY(list->view()->isVisible());
            list->view()->setCurrentIndex(list->model()->index(line, 0));
            QTest::keyClick(list->view(), Qt::Key_Return);
            QTRY_VERIFY(!list->view()->isVisible());
            QCOMPARE(c.pen_mode_list.index(), line);
            QCOMPARE(window_under_test_->focusWidget(), trap);
            for (bool shown : {false, true}) {
                type_key(Qt::Key_Space, " ");
                QCOMPARE(c.tool_panel.visible(), shown);
                QCoreApplication::processEvents();
                QVERIFY(!list->view()->isVisible());
            }
        }
        // The list opened and left without a choice: the same.
        QTest::mouseClick(list, Qt::LeftButton);
        QTRY_VERIFY(list->view()->isVisible());
        list->hidePopup();
        QCOMPARE(window_under_test_->focusWidget(), trap);
        QCOMPARE(c.pen_mode_list.index(), 0);
    }

    void closingFromTheWindowManagerAsksTheQuestion() {
        start(640, 480);
        Editor& e = window_under_test_->editor();
        // The help panel dragged out of the window, floating in a frame of its own.
        e.toggle_help();
        HelpPanelView* help = window_under_test_->help_panel();
        QTest::mousePress(help, Qt::LeftButton, Qt::NoModifier, QPoint(200, 5));
        QMouseEvent dragging(QEvent::MouseMove, QPointF(260, 60),
                             help->mapToGlobal(QPointF(260, 60)), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
        QApplication::sendEvent(help, &dragging);
        QTest::mouseRelease(help, Qt::LeftButton, Qt::NoModifier, QPoint(260, 60));
        QVERIFY(help->frame());
        pf_->answers = {false, true};
        QCloseEvent refusal;
        QApplication::sendEvent(window_under_test_.get(), &refusal);
        QVERIFY(!refusal.isAccepted());
        QCOMPARE(pf_->questions, std::vector<std::string>{"Confirmation: Quitter ?"});
        QCOMPARE(pf_->ends, 0);
        QVERIFY(!QFileInfo::exists(QString::fromStdString(dir_->file("velimo.prm"))));
        // Yes: the settings are written and the program ends, as with Escape.
        e.controls().thickness_field.type_text("7");
        QCloseEvent yes_button;
        QApplication::sendEvent(window_under_test_.get(), &yes_button);
        QCOMPARE(pf_->ends, 1);
        QVERIFY(test::contents(dir_->file("velimo.prm")).rfind("7\r\n", 0) == 0);
        // The end of the event loop closes the windows in turn: no second question, and the
        // help panel's frame closes too (a window that refused would keep the program on).
        QCloseEvent end;
        QApplication::sendEvent(window_under_test_.get(), &end);
        QVERIFY(end.isAccepted());
        QCOMPARE(pf_->questions.size(), std::size_t(2));
        QCloseEvent frame;
        QApplication::sendEvent(help->frame(), &frame);
        QVERIFY(frame.isAccepted());
    }

    void aMoveWithoutAButtonEndsTheStroke() {
        start(640, 480);
        Editor& e = window_under_test_->editor();
        e.controls().symmetry_choice.click_select(Symmetry::single);
        e.controls().thickness_field.type_text("1");
        QWidget* view = window_under_test_->picture_view();
        auto moved = [view](QPointF p, Qt::MouseButtons buttons) {
            QMouseEvent m(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, buttons,
                          Qt::NoModifier);
            QApplication::sendEvent(view, &m);
        };
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        moved(QPointF(150, 100), Qt::LeftButton);
        QCOMPARE(e.parts().image.pixel(120, 100), colours::green);
        // The release went to a box or to another window: the next move comes without it.
        moved(QPointF(150, 200), Qt::NoButton);
        moved(QPointF(300, 200), Qt::NoButton);
        QCOMPARE(e.parts().image.pixel(150, 150), colours::black);
        QCOMPARE(e.parts().image.pixel(200, 200), colours::black);
        QVERIFY(!e.parts().mouse_stroke.stroke_held);
        e.parts().history.wait();  // the history picture is written away from the window's thread
        QCOMPARE(e.parts().history.current, 0);
    }

    void aHeldKeyRepeatsNothingThatChangesThePicture() {
        start(640, 480);
        Editor& e = window_under_test_->editor();
        QWidget* trap = window_under_test_->widget(e.controls().focus_trap);
        e.parts().image.set_pixel(5, 5, colours::red);
        // Held K and E: the first press acts, the repeats do not.
        QKeyEvent k(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, "k");
        QApplication::sendEvent(trap, &k);
        QCOMPARE(e.parts().history.current, 0);
        for (int i = 0; i < 3; ++i) {
            QKeyEvent again(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, "k", true);
            QApplication::sendEvent(trap, &again);
            QKeyEvent e_held(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, "e", true);
            e.parts().image.set_pixel(5, 5, colours::red);
            QApplication::sendEvent(trap, &e_held);
            QCOMPARE(e.parts().image.pixel(5, 5), colours::red);
        }
        QCOMPARE(e.parts().history.current, 0);
        QCOMPARE(e.parts().history.last, 0);
    }

    void ctrlZAndCtrlShiftZStepTheHistory() {
        start(640, 480);
        Editor& e = window_under_test_->editor();
        for (int i = 0; i < 3; ++i) e.parts().history.snapshot();
        QWidget* trap = window_under_test_->widget(e.controls().focus_trap);
        QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        QApplication::sendEvent(trap, &ctrl);
        QTest::keyClick(trap, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.parts().history.current, 1);
        QVERIFY(!e.parts().pointer.centre_pick);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QTest::keyClick(trap, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(e.parts().history.current, 2);
    }

    void thePointerAtTheBottomBringsThePanelBack() {
        start(640, 480);
        Editor& e = window_under_test_->editor();
        auto& panel = e.controls().tool_panel;
        const int home_dir = e.parts().auto_hide.home_top;
        // Slid out of sight, as the auto-hide leaves it.
        panel.set_alignment(Alignment::none);
        panel.set_top(480);
        QCoreApplication::processEvents();
        QWidget* view = window_under_test_->picture_view();
        QTest::mouseMove(view, QPoint(300, 400));
        QCOMPARE(panel.top(), 480);
        QMouseEvent bottom(QEvent::MouseMove, QPointF(300, 479),
                           view->mapToGlobal(QPointF(300, 479)), Qt::NoButton, Qt::NoButton,
                           Qt::NoModifier);
        QApplication::sendEvent(view, &bottom);
        QCOMPARE(panel.top(), home_dir);
        QCOMPARE(window_under_test_->widget(panel)->y(), home_dir);
    }

    // Three fingers drawing at once in a rosette of six petals give, in "copie", the picture
    // the mouse gives drawing their three strokes one after another; the gesture is one
    // history picture.
    void threeFingersDrawAsTheMouseDrawsTheirStrokesOneAfterAnother() {
        // Paths at three distances from the centre (320, 240): no image of one meets another.
        std::vector<std::vector<QPoint>> paths(3);
        for (int i = 0; i < 3; ++i)
            for (int step = 0; step < 6; ++step) {
                const double r = 50 + 55 * i, a = (10 + 8 * step) * M_PI / 180;
                paths[std::size_t(i)].push_back(
                    QPoint(qRound(320 + r * std::cos(a)), qRound(240 - r * std::sin(a))));
            }
        Picture by_fingers, by_mouse;
        int fingers_history = 0;
        for (bool mouse : {false, true}) {
            start(640, 480);
            Editor& e = window_under_test_->editor();
            e.controls().symmetry_choice.click_select(Symmetry::rosette);
            e.controls().petals_field.type_text("6");
            e.controls().thickness_field.type_text("2");
            e.controls().pen_colour_choice.click_select(ColourSource::chosen);
            if (mouse) {
                for (const auto& path : paths) drag(path);
                by_mouse = e.parts().image;
            } else {
                fingers(paths);
                by_fingers = e.parts().image;
                fingers_history = history_pictures();
                QVERIFY(!e.parts().touches.down());
            }
        }
        QVERIFY(test::span_count(by_fingers, colours::black) < 640 * 480 - 300);
        QCOMPARE(test::differences(by_fingers, by_mouse), 0);
        QCOMPARE(fingers_history, 1);
    }

    // A second finger draws its own stroke: nothing joins it to the first.
    void aSecondFingerNoLongerJoinsTwoStrokes() {
        start(640, 480);
        Editor& e = window_under_test_->editor();
        e.controls().symmetry_choice.click_select(Symmetry::single);
        e.controls().thickness_field.type_text("1");
        QWidget* view = window_under_test_->picture_view();
        auto* d = touch_screen();
        QTest::touchEvent(view, d).press(0, QPoint(50, 50), view);
        QTest::touchEvent(view, d).move(0, QPoint(100, 50), view);
        QTest::touchEvent(view, d).stationary(0).press(1, QPoint(50, 150), view);
        QTest::touchEvent(view, d).move(0, QPoint(150, 50), view).move(1, QPoint(100, 150), view);
        QTest::touchEvent(view, d).release(0, QPoint(150, 50), view).stationary(1);
        QTest::touchEvent(view, d).move(1, QPoint(150, 150), view);
        QTest::touchEvent(view, d).release(1, QPoint(150, 150), view);
        const Picture& p = e.parts().image;
        for (int x : {60, 120, 140}) {
            QVERIFY(p.pixel(x, 50) != colours::black);
            QVERIFY(p.pixel(x, 150) != colours::black);
        }
        QCOMPARE(test::span_count(p, colours::black), 640 * 480 - 200);
        QCOMPARE(history_pictures(), 1);
    }

    // The pen's pressure sets the width: a quarter, a half, all of a thickness of 12 draw as
    // the mouse draws with 3, 6, 12.
    void thePensPressureSetsTheWidth() {
        start(640, 480);
        Editor& e = window_under_test_->editor();
        e.controls().symmetry_choice.click_select(Symmetry::single);
        e.controls().pen_colour_choice.click_select(ColourSource::chosen);
        pen_near(true);
        int y = 40, thinner = 0;
        for (auto [pressure, width] : {std::pair{0.25, 3}, std::pair{0.5, 6}, std::pair{1.0, 12}}) {
            e.controls().thickness_field.type_text("12");
            pen_stroke({{60, y}, {150, y}, {250, y}}, pressure);
            e.controls().thickness_field.type_text(std::to_string(width));
            drag({{360, y}, {450, y}, {550, y}});
            const Picture& p = e.parts().image;
            for (int x = 40; x < 280; ++x)
                for (int dy = -10; dy <= 10; ++dy)
                    QCOMPARE(p.pixel(x, y + dy), p.pixel(x + 300, y + dy));
            int across = 0;
            for (int dy = -10; dy <= 10; ++dy) across += p.pixel(150, y + dy) != colours::black;
            QVERIFY(across >= width && across > thinner);
            thinner = across;
            y += 40;
        }
        pen_near(false);
        // The pen's stroke is one history picture, as the mouse's.
        QCOMPARE(history_pictures(), 6);
    }

    // The eraser draws in the background colour.
    void theEraserDrawsTheBackgroundColour() {
        start(640, 480);
        Editor& e = window_under_test_->editor();
        e.controls().symmetry_choice.click_select(Symmetry::single);
        QTest::mouseClick(window_under_test_->widget(e.controls().new_white_button),
                          Qt::LeftButton);
        e.controls().thickness_field.type_text("6");
        drag({{50, 100}, {300, 100}});
        const Colour line = e.parts().image.pixel(150, 100);
        QVERIFY(line != colours::white);
        pen_stroke({{150, 50}, {150, 150}}, 1.0, true);
        QCOMPARE(e.parts().image.pixel(150, 100), colours::white);
        QCOMPARE(e.parts().image.pixel(150, 101), colours::white);
        QVERIFY(e.parts().image.pixel(100, 100) != colours::white);
        QCOMPARE(test::span_count(e.parts().image, colours::white) +
                     test::span_count(e.parts().image, line),
                 640 * 480);
    }

    // A palm on the screen while the pen draws leaves no stroke; the pen's gesture is one
    // history picture.
    void aPalmDrawsNothingWhileThePenDraws() {
        start(640, 480);
        Editor& e = window_under_test_->editor();
        e.controls().symmetry_choice.click_select(Symmetry::single);
        QWidget* view = window_under_test_->picture_view();
        auto* d = touch_screen();
        pen_near(true);
        pen_event(QEvent::TabletPress, QPoint(50, 50), 0.5);
        QTest::touchEvent(view, d).press(0, QPoint(300, 200), view);
        pen_event(QEvent::TabletMove, QPoint(150, 60), 0.5);
        QTest::touchEvent(view, d).move(0, QPoint(400, 250), view);
        QTest::touchEvent(view, d).move(0, QPoint(450, 300), view);
        pen_event(QEvent::TabletMove, QPoint(250, 70), 0.5);
        QTest::touchEvent(view, d).release(0, QPoint(450, 300), view);
        pen_event(QEvent::TabletRelease, QPoint(250, 70), 0);
        // Hovering draws nothing either.
        pen_event(QEvent::TabletMove, QPoint(400, 100), 0);
        pen_event(QEvent::TabletMove, QPoint(500, 120), 0);
        const Picture& p = e.parts().image;
        QVERIFY(p.pixel(100, 55) != colours::black);
        for (int y = 150; y < 340; ++y)
            for (int x = 280; x < 640; ++x) QCOMPARE(p.pixel(x, y), colours::black);
        for (int x = 260; x < 640; ++x) QCOMPARE(p.pixel(x, 100), colours::black);
        QCOMPARE(history_pictures(), 1);
        // Away from the screen, touches draw again.
        pen_near(false);
        QTest::touchEvent(view, d).press(0, QPoint(300, 200), view);
        QTest::touchEvent(view, d).move(0, QPoint(400, 250), view);
        QTest::touchEvent(view, d).release(0, QPoint(400, 250), view);
        QVERIFY(p.pixel(350, 225) != colours::black);
        QCOMPARE(history_pictures(), 2);
    }

    // A touch on the tool panel is a click; the mouse events Qt makes of touches and of the pen
    // on the picture draw nothing more; a touch on the screen's bottom row brings the panel
    // back.
    void aTouchOnThePanelIsAClick() {
        start(640, 480);
        Editor& e = window_under_test_->editor();
        QWidget* white = window_under_test_->widget(e.controls().new_white_button);
        QTest::touchEvent(white, touch_screen()).press(0, QPoint(5, 5), white);
        QTest::touchEvent(white, touch_screen()).release(0, QPoint(5, 5), white);
        QCoreApplication::processEvents();
        QCOMPARE(e.parts().sheet.background, colours::white);
        QCOMPARE(e.parts().image.pixel(10, 10), colours::white);
        // Mouse events that a finger or the pen made.
        QWidget* view = window_under_test_->picture_view();
        const Picture before = e.parts().image;
        for (const QPointingDevice* d : {static_cast<const QPointingDevice*>(touch_screen()), pen(),
                                         QPointingDevice::primaryPointingDevice()}) {
            const bool made_by_qt = d == QPointingDevice::primaryPointingDevice();
            const auto source =
                made_by_qt ? Qt::MouseEventSynthesizedByQt : Qt::MouseEventNotSynthesized;
            for (auto [t, at] : {std::pair{QEvent::MouseButtonPress, QPointF(100, 100)},
                                 std::pair{QEvent::MouseMove, QPointF(200, 150)},
                                 std::pair{QEvent::MouseButtonRelease, QPointF(200, 150)}}) {
                QMouseEvent m(t, at, at, view->mapToGlobal(at),
                              t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                              t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier, source, d);
                QApplication::sendEvent(view, &m);
            }
        }
        QVERIFY(e.parts().image == before);
        QCOMPARE(history_pictures(), 0);
        // The panel slid out of sight: a finger at the bottom row brings it back.
        auto& panel = e.controls().tool_panel;
        const int home = e.parts().auto_hide.home_top;
        panel.set_alignment(Alignment::none);
        panel.set_top(480);
        QCoreApplication::processEvents();
        QTest::touchEvent(view, touch_screen()).press(0, QPoint(300, 400), view);
        QTest::touchEvent(view, touch_screen()).release(0, QPoint(300, 400), view);
        QCOMPARE(panel.top(), 480);
        QTest::touchEvent(view, touch_screen()).press(0, QPoint(300, 479), view);
        QTest::touchEvent(view, touch_screen()).release(0, QPoint(300, 479), view);
        QCOMPARE(panel.top(), home);
    }

    // A timer runs only while its ticks can change something: stopped at rest, it starts again
    // when the auto-hide is ticked, when a stroke arms it, and the panel slides away as before.
    void theTimersRunOnlyWhileTheirTicksCanChangeSomething() {
        start(320, 240);
        Editor& e = window_under_test_->editor();
        Timer& slow = e.controls().slow_timer;
        Timer& fast = e.controls().fast_timer;
        auto in_step = [&] {
            for (Timer* t : {&slow, &fast})
                if (window_under_test_->timer_running(*t) == e.tick_changes_nothing(*t))
                    return false;
            return true;
        };
        QVERIFY(in_step());
        auto* box = w<QCheckBox>(e.controls().auto_hide_box);
        if (box->isChecked()) box->click();
        QVERIFY(!e.controls().auto_hide_box.checked());
        // At rest: nothing runs once the first ticks have set the intervals.
        QTRY_VERIFY_WITH_TIMEOUT(
            !window_under_test_->timer_running(slow) && !window_under_test_->timer_running(fast),
            3000);
        QVERIFY(in_step());
        // The auto-hide ticked: the fast timer's first tick sets its 20 ms, then it rests.
        box->click();
        QVERIFY(e.controls().auto_hide_box.checked());
        QVERIFY(in_step());
        QTRY_VERIFY_WITH_TIMEOUT(fast.interval() == 20 && !window_under_test_->timer_running(fast),
                                 3000);
        // A stroke arms the auto-hide: the slow timer counts down, and its tick sets the panel
        // sliding on the fast timer's ticks.
        const int home = e.parts().auto_hide.home_top;
        stroke({100, 100}, {200, 150});
        QVERIFY(e.parts().auto_hide.armed);
        QVERIFY(window_under_test_->timer_running(slow));
        QVERIFY(!window_under_test_->timer_running(fast));
        slow.set_interval(200);
        QTRY_VERIFY_WITH_TIMEOUT(e.parts().auto_hide.running, 3000);
        QVERIFY(window_under_test_->timer_running(fast));
        QTRY_VERIFY_WITH_TIMEOUT(e.controls().tool_panel.top() > home + 5, 3000);
        QVERIFY(in_step());
    }

    // A touch or the pen pressed during R ends it, as a click does: the rest of that touch, of
    // that stroke of the pen, is the replay's. The next one draws.
    void aTouchOrThePenEndsRAndItsRestIsConsumed_data() {
        QTest::addColumn<bool>("with_pen");
        QTest::newRow("finger") << false;
        QTest::newRow("pen") << true;
    }
    void aTouchOrThePenEndsRAndItsRestIsConsumed() {
        QFETCH(bool, with_pen);
        start(320, 240);
        Editor& e = window_under_test_->editor();
        QWidget* view = window_under_test_->picture_view();
        QWidget* trap = window_under_test_->widget(e.controls().focus_trap);
        stroke({100, 100}, {200, 150});
        QTest::qWait(450);
        stroke({60, 180}, {250, 40});
        QCoreApplication::processEvents();
        const Picture drawing = e.parts().image;
        const int history = history_pictures();
        auto* d = touch_screen();
        // Pressed during the replay; moved and lifted after it.
        QTimer::singleShot(0, [&] {
            if (with_pen)
                pen_event(QEvent::TabletPress, QPoint(20, 20), 1.0);
            else
                QTest::touchEvent(view, d).press(0, QPoint(20, 20), view);
        });
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(trap, Qt::Key_R);
        QVERIFY(clock.elapsed() < Replay::kLongestPause);
        for (QPoint p : {QPoint(40, 200), QPoint(90, 150)}) {
            if (with_pen)
                pen_event(QEvent::TabletMove, p, 1.0);
            else
                QTest::touchEvent(view, d).move(0, p, view);
        }
        if (with_pen)
            pen_event(QEvent::TabletRelease, QPoint(90, 150), 0);
        else
            QTest::touchEvent(view, d).release(0, QPoint(90, 150), view);
        QCoreApplication::processEvents();
        QVERIFY(e.parts().image == drawing);
        QCOMPARE(history_pictures(), history);
        QVERIFY(!e.parts().touches.down());
        // The next touch, the next stroke of the pen, is the user's again.
        if (with_pen)
            pen_stroke({{20, 20}, {60, 20}}, 1.0);
        else
            fingers({{{20, 20}, {60, 20}}});
        QVERIFY(!(e.parts().image == drawing));
        QCOMPARE(history_pictures(), history + 1);
    }

    // A drawing made of fingers and the pen, through the window, replays to the live picture
    // before every input, and is saved as a film.
    void aDrawingOfFingersAndThePenReplaysAndIsFilmed() {
        start(320, 240);
        Editor& e = window_under_test_->editor();
        std::vector<std::uint64_t> live;
        e.parts().journal.before_add = [&](EntryKind k) {
            if (is_input(k)) live.push_back(picture_hash(e.parts().image));
        };
        test::set_by_arrows(e, e.controls().thickness_arrows, 3);
        fingers({{{100, 100}, {120, 90}, {150, 80}}, {{60, 150}, {80, 170}, {90, 200}}});
        pen_near(true);
        pen_stroke({{10, 10}, {100, 40}, {200, 30}}, 0.3);
        pen_stroke({{300, 10}, {250, 100}}, 0.9);
        pen_stroke({{160, 20}, {160, 220}}, 0.6, true);
        pen_near(false);
        e.user_index(e.controls().stroke_kind_choice, 1);
        fingers({{{20, 220}, {150, 150}, {300, 200}}});
        e.parts().journal.before_add = nullptr;
        QVERIFY(live.size() > 20);
        std::vector<std::uint64_t> replayed;
        Replay r(e.journal().bytes(),
                 [&](std::size_t, const Picture& p) { replayed.push_back(picture_hash(p)); });
        r.to_end();
        QVERIFY(r.picture() == e.parts().image);
        // The journal began at start-up, before the hook: its first inputs are not counted.
        QVERIFY(replayed.size() >= live.size());
        const std::vector<std::uint64_t> tail(replayed.end() - live.size(), replayed.end());
        QVERIFY(tail == live);
        // The film.
        const Picture drawing = e.parts().image;
        test::write(dir_->file("image.bmp"), "");
        const std::string path = dir_->file("doigts.mp4");
        pf_->save_paths.push_back(path);
        QTest::mouseClick(window_under_test_->widget(e.controls().save_button), Qt::LeftButton);
        QVERIFY(pf_->messages.empty());
        const test::ReadFilm film = test::read_film(path);
        QVERIFY(film.ok);
        QVERIFY(test::psnr_luma(film.last.data(), 320, drawing.bits(), 320, 320, 240) >= 30);
    }

    void theKeyCutOffSurvivesTheServerClockWrapping() {
        // X and Wayland times are milliseconds on 32 bits: they wrap around every 49 days.
        struct Case {
            unsigned long sweep, during, after;
        };
        for (const Case c : {Case{1000, 1001, 61000}, Case{0xFFFFFFF0ul, 0xFFFFFFF1ul, 60000},
                             Case{0x7FFFFFF0ul, 0x7FFFFFF1ul, 0x8000EA60ul}}) {
            start(320, 240);
            Editor& e = window_under_test_->editor();
            QWidget* trap = window_under_test_->widget(e.controls().focus_trap);
            QKeyEvent k(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, "k");
            k.setTimestamp(c.sweep);
            QApplication::sendEvent(trap, &k);
            QCOMPARE(e.parts().history.current, 0);
            e.parts().history.snapshot_written();
            QCOMPARE(e.parts().history.current, 1);
            QKeyEvent during(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
            during.setTimestamp(c.during);
            QApplication::sendEvent(trap, &during);
            QCOMPARE(e.parts().history.current, 1);  // pressed during the sweep: dropped
            QKeyEvent after(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
            after.setTimestamp(c.after);
            QApplication::sendEvent(trap, &after);
            QCOMPARE(e.parts().history.current, 0);
        }
    }

    void ctrlAloneChoosesTheCentre() {
        start(640, 480);
        Editor& e = window_under_test_->editor();
        QWidget* trap = window_under_test_->widget(e.controls().focus_trap);
        auto ctrl_up = [&] {
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
            QApplication::sendEvent(trap, &up);
        };
        QKeyEvent ctrl_alt(QEvent::KeyPress, Qt::Key_Control,
                           Qt::ControlModifier | Qt::AltModifier);
        QApplication::sendEvent(trap, &ctrl_alt);
        ctrl_up();
        QVERIFY(!e.parts().pointer.centre_pick);
        QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        QApplication::sendEvent(trap, &ctrl);
        QVERIFY(!e.parts().pointer.centre_pick);  // armed once it goes up
        ctrl_up();
        QVERIFY(e.parts().pointer.centre_pick);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
        // Escape gives the choice up, and asks nothing.
        QTest::keyClick(trap, Qt::Key_Escape);
        QVERIFY(!e.parts().pointer.centre_pick);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(pf_->questions.empty());
        // Ctrl+S is "Sauve": the save dialog, no centre choice.
        const std::string path = dir_->file("ctrl_s.bmp");
        pf_->save_paths.push_back(path);
        QKeyEvent ctrl_again(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        QApplication::sendEvent(trap, &ctrl_again);
        QTest::keyClick(trap, Qt::Key_S, Qt::ControlModifier);
        ctrl_up();
        QVERIFY(pf_->save_paths.empty());
        QVERIFY(QFileInfo::exists(QString::fromStdString(path)));
        QVERIFY(!e.parts().pointer.centre_pick);
        e.parts().platform.set_cursor(Cursor::arrow);
    }

    // A long read runs on another thread: the window keeps handling its events (it repaints)
    // while the user's clicks wait for the end, and what the read throws is shown once.
    void aLongReadLeavesTheWindowAlive() {
        start(640, 480);
        Editor& e = window_under_test_->editor();
        QWidget* white = window_under_test_->widget(e.controls().new_white_button);
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                white,
                new QMouseEvent(t, QPointF(5, 5), white->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                                t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
        std::atomic<bool> loop_seen{false};
        bool on_another_thread = false, background_black_meanwhile = false, wait_over = false;
        QTimer::singleShot(20, [&] {
            background_black_meanwhile = e.parts().sheet.background == colours::black;
            loop_seen = true;
        });
        const auto main_thread = std::this_thread::get_id();
        window_under_test_->execute([&] {
            window_under_test_->run_aside([&] {
                on_another_thread = std::this_thread::get_id() != main_thread;
                const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (!loop_seen && std::chrono::steady_clock::now() < limit)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
            wait_over = true;
            QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        });
        QVERIFY(wait_over);
        QVERIFY(on_another_thread);
        QVERIFY(loop_seen);                   // the window's loop ran while the work did
        QVERIFY(background_black_meanwhile);  // the click on "New" had not acted then
        QCOMPARE(e.parts().sheet.background, colours::black);
        QCoreApplication::processEvents();
        QCOMPARE(e.parts().sheet.background, colours::white);  // and acts right after it

        window_under_test_->execute([&] {
            window_under_test_->run_aside(
                [] { throw Error("EInvalidGraphic", "Image PNG incorrecte"); });
        });
        QCOMPARE(pf_->errors, std::vector<std::string>{"Image PNG incorrecte"});
    }

    // "Ouvrir" reads the picture aside and draws it.
    void openReadsThePictureAside() {
        start(640, 480);
        Editor& e = window_under_test_->editor();
        const Picture p(8, 4, colours::red);
        const std::string path = dir_->path() + "rouge.bmp";
        write_picture(p, path, false);
        pf_->open_paths.push_back(path);
        QTest::mouseClick(window_under_test_->widget(e.controls().open_button), Qt::LeftButton);
        QVERIFY(pf_->errors.empty());
        QCOMPARE(e.parts().image.pixel(7, 3), colours::red);
        QCOMPARE(e.parts().image.pixel(8, 3), colours::black);
    }

    // Escape during a long fill (ten thousand images) ends it at its next slice, as "stop"
    // does, and asks nothing.
    void escapeEndsALongFillWhereItIs() {
        start(640, 480);
        Editor& e = window_under_test_->editor();
        PanelControls& c = e.controls();
        test::set_by_arrows(e, c.petals_arrows, 100);
        e.user_check(c.spiral_box, true);
        test::set_by_arrows(e, c.turns_arrows, 100);
        e.user_index(c.paint_mode_choice, static_cast<int>(PaintMode::fill_until));
        const std::int64_t before = e.parts().renderer.painter().images_painted();
        // Escape already waiting when the fill starts.
        QCoreApplication::postEvent(
            window_under_test_->widget(c.focus_trap),
            new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        e.on_press(MouseButton::left, 3, 3);
        const std::int64_t images = e.parts().renderer.painter().images_painted() - before;
        QVERIFY(images > 0);
        QVERIFY(images < 100 * 100);
        QVERIFY(pf_->questions.empty());
        e.on_release(MouseButton::left, 3, 3);
    }

    void stopStopsTheSweepAndTheRestWaits() {
        start(640, 480);
        Editor& e = window_under_test_->editor();
        e.controls().symmetry_choice.click_select(Symmetry::single);
        QWidget* stop = window_under_test_->widget(e.controls().stop_button);
        QWidget* white = window_under_test_->widget(e.controls().new_white_button);
        // Clicks already waiting when the sweep starts: "stop" reaches it, "New" waits. They
        // were made just before K, in its millisecond of the window system's clock.
        for (QWidget* target : {white, stop}) {
            for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                auto* click = new QMouseEvent(
                    t, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                click->setTimestamp(1000);
                QCoreApplication::postEvent(target, click);
            }
        }
        QKeyEvent k(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, "k");
        k.setTimestamp(1000);
        QApplication::sendEvent(window_under_test_->widget(e.controls().focus_trap), &k);
        QVERIFY(e.parts().sweep.stop_requested);
        QCOMPARE(e.parts().sheet.background,
                 colours::black);  // "New" had not acted during the sweep
        QCOMPARE(e.parts().history.current, 0);
        QCoreApplication::processEvents();
        QCOMPARE(e.parts().sheet.background, colours::white);  // and acts right after it
        // "New" over the swept picture is a step of the history.
        e.parts().history.wait();
        QCOMPARE(e.parts().history.current, 1);
        // Keys pressed during the sweep are dropped; later ones act.
        QKeyEvent during(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
        during.setTimestamp(1000);
        QApplication::sendEvent(window_under_test_->widget(e.controls().focus_trap), &during);
        QCOMPARE(e.parts().history.current, 1);
        QKeyEvent after(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
        after.setTimestamp(1000 + 60000);
        QApplication::sendEvent(window_under_test_->widget(e.controls().focus_trap), &after);
        QCOMPARE(e.parts().history.current, 0);
        QCOMPARE(e.controls().counters_after_trace.caption(), std::string("!! -> 0/1"));
    }

    // R shows the making of the drawing in place of it. Escape, a click anywhere (on "stop"
    // too) ends it early, or it ends by itself; then the drawing is shown again as it was.
    // Nothing the user does meanwhile reaches the drawing, and the replay writes, plays and
    // asks nothing.
    void rReplaysTheMakingInPlaceOfTheDrawing_data() {
        QTest::addColumn<QString>("ending");
        for (const char* ending : {"Escape", "picture", "New", "stop", "by itself"})
            QTest::newRow(ending) << QString(ending);
    }
    void rReplaysTheMakingInPlaceOfTheDrawing() {
        QFETCH(QString, ending);
        start(320, 240);
        Editor& e = window_under_test_->editor();
        QWidget* view = window_under_test_->picture_view();
        QWidget* trap = window_under_test_->widget(e.controls().focus_trap);
        // Strokes with pauses between them: a making of three pauses of 400 ms at least (a
        // longer pause is shortened to 400 ms in the replay).
        stroke({100, 100}, {200, 150});
        for (QPointF from : {QPointF(60, 180), QPointF(250, 40), QPointF(30, 30)}) {
            QTest::qWait(450);
            stroke(from, {160, 120});
        }
        const Picture drawing = e.parts().image;
        QVERIFY(test::span_count(drawing, colours::black) < 320 * 240 - 500);
        QCoreApplication::processEvents();
        QCOMPARE(differences_on_screen(drawing), 0);
        const int history = history_pictures(), current = e.parts().history.current;
        QVERIFY(history >= 4);
        const Colour background = e.parts().sheet.background;
        const std::size_t tones = pf_->output.buffers.size();

        // At the showing's first turn of the event loop: the making's first picture (the
        // blank picture the drawing started on) is on the screen in place of the drawing.
        bool shown = false;
        int shown_differences = -1, drawing_differences = -1;
        QTimer::singleShot(0, [&] {
            shown = true;
            const Replay replay(e.journal().bytes());
            shown_differences = differences_on_screen(replay.picture());
            drawing_differences = differences_on_screen(drawing);
            // Keys go nowhere: F8 would bring back the picture before, P the paint pot, Space
            // the panel.
            for (Qt::Key k : {Qt::Key_F8, Qt::Key_P, Qt::Key_Space}) QTest::keyClick(trap, k);
            if (ending == "Escape")
                QTest::keyClick(trap, Qt::Key_Escape);
            else if (ending == "picture")
                QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(20, 220));
            else if (ending == "New")
                QTest::mouseClick(window_under_test_->widget(e.controls().new_white_button),
                                  Qt::LeftButton);
            else if (ending == "stop")
                QTest::mouseClick(window_under_test_->widget(e.controls().stop_button),
                                  Qt::LeftButton);
        });
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(trap, Qt::Key_R);
        const qint64 lasted = clock.elapsed();
        QVERIFY(shown);
        QCOMPARE(shown_differences, 0);
        QVERIFY(drawing_differences > 500);
        // Ended early, or after the whole making.
        if (ending == "by itself")
            QVERIFY2(lasted >= 3 * Replay::kLongestPause, QByteArray::number(lasted).constData());
        else
            QVERIFY2(lasted < 3 * Replay::kLongestPause, QByteArray::number(lasted).constData());

        // The drawing again, as it was, on the screen and in memory; nothing written, played
        // or asked, and the clicks and keys did nothing.
        QCoreApplication::processEvents();
        QCOMPARE(differences_on_screen(drawing), 0);
        QVERIFY(e.parts().image == drawing);
        QVERIFY(e.parts().sheet.background == background);
        QCOMPARE(history_pictures(), history);
        QCOMPARE(e.parts().history.current, current);
        QCOMPARE(pf_->output.buffers.size(), tones);
        QVERIFY(pf_->questions.empty());
        QVERIFY(pf_->messages.empty());
        QVERIFY(pf_->errors.empty());
        QCOMPARE(pf_->ends, 0);
        // And the drawing goes on.
        stroke({20, 20}, {60, 20});
        QVERIFY(!(e.parts().image == drawing));
    }

    // The click that ends R is the replay's, whole: its release, after the replay, reaches
    // neither the picture nor the panel (a right release would write a history picture, hide
    // the panel and draw a new pen colour). The next click draws.
    void theClickThatEndsRIsConsumedWhole_data() {
        QTest::addColumn<int>("button");
        QTest::newRow("left") << int(Qt::LeftButton);
        QTest::newRow("right") << int(Qt::RightButton);
    }
    void theClickThatEndsRIsConsumedWhole() {
        QFETCH(int, button);
        const auto b = static_cast<Qt::MouseButton>(button);
        start(320, 240);
        Editor& e = window_under_test_->editor();
        QWidget* view = window_under_test_->picture_view();
        QWidget* trap = window_under_test_->widget(e.controls().focus_trap);
        stroke({100, 100}, {200, 150});
        QTest::qWait(450);
        stroke({60, 180}, {250, 40});
        QCoreApplication::processEvents();
        const Picture drawing = e.parts().image;
        const int history = history_pictures(), current = e.parts().history.current;
        const Colour pen = e.parts().colours.pen;
        // The press comes during the replay; its moves and release after it.
        QTimer::singleShot(0, [&] { QTest::mousePress(view, b, Qt::NoModifier, QPoint(20, 220)); });
        QTest::keyClick(trap, Qt::Key_R);
        for (QPointF p : {QPointF(40, 200), QPointF(90, 150)}) {
            QMouseEvent m(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, b,
                          Qt::NoModifier);
            QApplication::sendEvent(view, &m);
        }
        QTest::mouseRelease(view, b, Qt::NoModifier, QPoint(90, 150));
        QCoreApplication::processEvents();
        QVERIFY(e.parts().image == drawing);
        QCOMPARE(history_pictures(), history);
        QCOMPARE(e.parts().history.current, current);
        QVERIFY(e.controls().tool_panel.visible());
        QCOMPARE(e.parts().colours.pen, pen);
        // The next click is the user's again.
        stroke({20, 20}, {60, 20});
        QVERIFY(!(e.parts().image == drawing));
        QCOMPARE(history_pictures(), history + 1);
    }

    // Ctrl+P: the print dialog; cancelled, nothing is printed; accepted (here, into a PDF
    // file), one page with the picture alone on it, as large as the page allows in the
    // picture's own orientation, the drawing as it is within 25 dB once read back.
    void printingPutsThePictureAloneOnThePage_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("landscape") << 320 << 240;
        QTest::newRow("portrait") << 200 << 300;
    }
    void printingPutsThePictureAloneOnThePage() {
        QFETCH(int, width);
        QFETCH(int, height);
        start(width, height);
        Editor& e = window_under_test_->editor();
        e.controls().thickness_field.type_text("9");
        test::set_by_arrows(e, e.controls().petals_arrows, 6);
        stroke({20, 30}, {double(width - 30), double(height - 20)});
        stroke({double(width - 10), 10}, {10, double(height - 60)});
        const Picture drawing = e.parts().image;
        QWidget* trap = window_under_test_->widget(e.controls().focus_trap);
        const std::string pdf = dir_->file("page.pdf");
        pf_->print_file = pdf;
        pf_->print_answers = {false, true};
        // The page as the screen shows it, black background included.
        pf_->print_paper = false;
        QTest::keyClick(trap, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(pf_->print_dialogs, 1);
        QVERIFY(!QFileInfo::exists(QString::fromStdString(pdf)));
        QTest::keyClick(trap, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(pf_->print_dialogs, 2);
        QVERIFY(pf_->errors.empty());
        // P's own command did not run.
        QCOMPARE(e.controls().paint_mode_choice.value(), PaintMode::draw);
        QVERIFY(e.parts().image == drawing);

        QProcess info;
        info.start("pdfinfo", {QString::fromStdString(pdf)});
        QVERIFY2(info.waitForFinished(20000), "pdfinfo (poppler-utils: scripts/setup)");
        QVERIFY(QString(info.readAllStandardOutput()).contains(QRegularExpression("Pages: +1\n")));
        const std::string base = dir_->file("page");
        QCOMPARE(QProcess::execute("pdftoppm",
                                   {"-r", "100", "-png", "-singlefile", QString::fromStdString(pdf),
                                    QString::fromStdString(base)}),
                 0);
        const Picture page = read_picture(base + ".png", colours::white);
        QCOMPARE(page.width() > page.height(), width > height);
        // Where the picture lies: whatever is not the page's white.
        int left = page.width(), top = page.height(), right = -1, bottom = -1;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const Colour c = page.pixel(x, y);
                if (red_of(c) > 245 && green_of(c) > 245 && blue_of(c) > 245) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        QVERIFY(right > left && bottom > top);
        const int w = right - left + 1, h = bottom - top + 1;
        // Fitted: as large as the page allows one way, in the picture's proportions, in the
        // middle of the page.
        QVERIFY2(std::abs(double(w) / h - double(width) / height) < 0.02,
                 qPrintable(QString("%1 x %2").arg(w).arg(h)));
        QVERIFY(w > page.width() * 0.85 || h > page.height() * 0.85);
        QVERIFY(std::abs((left + right) - page.width()) <= 4);
        QVERIFY(std::abs((top + bottom) - page.height()) <= 4);
        // A picture at another size, each pixel the mean of the picture's under it.
        auto at_size = [](const Picture& p, int w, int h) {
            Picture r(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const double x0 = double(x) * p.width() / w, x1 = double(x + 1) * p.width() / w;
                    const double y0 = double(y) * p.height() / h,
                                 y1 = double(y + 1) * p.height() / h;
                    double sums[3] = {0, 0, 0}, area = 0;
                    for (int sy = int(y0); sy < std::min(p.height(), int(std::ceil(y1))); ++sy)
                        for (int sx = int(x0); sx < std::min(p.width(), int(std::ceil(x1))); ++sx) {
                            const double a = (std::min(x1, sx + 1.0) - std::max(x0, double(sx))) *
                                             (std::min(y1, sy + 1.0) - std::max(y0, double(sy)));
                            const Colour c = p.pixel(sx, sy);
                            sums[0] += a * red_of(c), sums[1] += a * green_of(c);
                            sums[2] += a * blue_of(c);
                            area += a;
                        }
                    r.set_pixel(x, y,
                                rgb(int(sums[0] / area + 0.5), int(sums[1] / area + 0.5),
                                    int(sums[2] / area + 0.5)));
                }
            return r;
        };
        Picture seen(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) seen.set_pixel(x, y, page.pixel(left + x, top + y));
        // The page's resolution asked for the largest poster: the page shows it, and made as
        // small as the drawing, it is the drawing as the poster is (its lines drawn where they
        // lie, not as the screen's pixels have them).
        const Picture poster = *draw_poster(e.journal().bytes(), 4);
        const double on_page = test::psnr(at_size(poster, w, h), seen);
        QVERIFY2(on_page >= 25, qPrintable(QString("%1 dB").arg(on_page)));
        const double as_poster = test::psnr(drawing, test::reduced(poster, 4));
        const double as_drawn = test::psnr(drawing, at_size(seen, width, height));
        QVERIFY2(as_drawn >= as_poster - 1,
                 qPrintable(QString("%1 dB, the poster %2 dB").arg(as_drawn).arg(as_poster)));
    }

    // The print dialog offers the background as the paper's white, ticked when the background
    // is black: then the page is white where the background was and the lines keep their
    // colours; the picture on the screen is unchanged. Another background is printed as it is
    // unless the box is ticked.
    void aBlackBackgroundCanBePrintedAsThePapersWhite_data() {
        QTest::addColumn<quint32>("background");
        QTest::addColumn<int>("paper");  // -1: the box left as it opens, else 0 or 1
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("white");
        QTest::newRow("black, as offered") << quint32(colours::black) << -1 << true << true;
        QTest::newRow("black, unticked") << quint32(colours::black) << 0 << true << false;
        QTest::newRow("navy, as offered") << quint32(colours::navy) << -1 << false << false;
        QTest::newRow("navy, ticked") << quint32(colours::navy) << 1 << false << true;
    }
    void aBlackBackgroundCanBePrintedAsThePapersWhite() {
        QFETCH(quint32, background);
        QFETCH(int, paper);
        QFETCH(bool, offered);
        QFETCH(bool, white);
        start(320, 240);
        Editor& e = window_under_test_->editor();
        e.new_on_background(background);
        e.controls().thickness_field.type_text("9");
        stroke({40, 60}, {280, 60});
        const Picture drawing = e.parts().image;
        QCOMPARE(drawing.pixel(10, 200), Colour(background));
        const Colour line = drawing.pixel(160, 60);
        QVERIFY(line != background);
        const std::string pdf = dir_->file("page.pdf");
        pf_->print_file = pdf;
        pf_->print_answers = {true};
        if (paper >= 0) pf_->print_paper = paper == 1;
        QTest::keyClick(window_under_test_->widget(e.controls().focus_trap), Qt::Key_P,
                        Qt::ControlModifier);
        QCOMPARE(pf_->paper_offered, std::vector<bool>{offered});
        QVERIFY(pf_->errors.empty());
        QVERIFY(e.parts().image == drawing);
        const std::string base = dir_->file("page");
        QCOMPARE(QProcess::execute("pdftoppm",
                                   {"-r", "50", "-png", "-singlefile", QString::fromStdString(pdf),
                                    QString::fromStdString(base)}),
                 0);
        const Picture page = read_picture(base + ".png", colours::white);
        auto near = [](Colour a, Colour b) {
            return std::abs(red_of(a) - red_of(b)) <= 8 &&
                   std::abs(green_of(a) - green_of(b)) <= 8 &&
                   std::abs(blue_of(a) - blue_of(b)) <= 8;
        };
        int background_seen = 0, line_seen = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const Colour c = page.pixel(x, y);
                background_seen += near(c, background);
                line_seen += near(c, line);
            }
        // The line in its colour either way; the background's colour covering a good part of
        // the page, or nowhere at all on it.
        QVERIFY2(line_seen > 50, qPrintable(QString::number(line_seen)));
        if (white)
            QCOMPARE(background_seen, 0);
        else
            QVERIFY2(
                background_seen > page.width() * page.height() / 4,
                qPrintable(
                    QString("%1 of %2").arg(background_seen).arg(page.width() * page.height())));
    }

    // "Sauve" with a poster's type: the drawing three times larger, under the progress box.
    void aPosterIsSavedUnderAProgressBox() {
        start(320, 240);
        Editor& e = window_under_test_->editor();
        stroke({100, 100}, {200, 150});
        test::write(dir_->file("image.bmp"), "");
        const std::string path = dir_->file("affiche.png");
        pf_->save_paths.push_back(path);
        pf_->save_types.push_back(6);
        QString label;
        QTimer::singleShot(0, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QProgressDialog*>(top); box && box->isVisible())
                    label = box->labelText();
        });
        QTest::mouseClick(window_under_test_->widget(e.controls().save_button), Qt::LeftButton);
        QVERIFY(pf_->errors.empty());
        QVERIFY(pf_->messages.empty());
        QCOMPARE(label, QString::fromStdString("Enregistrement de l'affiche " + path));
        const Picture poster = read_picture(path, colours::black);
        QCOMPARE(poster.width(), 960);
        QVERIFY(poster == *draw_poster(e.journal().bytes(), 3));
    }

    // "Sauve" with a .mp4 name: the film is made under a progress box; its "Cancel" leaves no
    // file and says so.
    void aFilmIsSavedUnderAProgressBox_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("saved") << false;
        QTest::newRow("cancelled") << true;
    }
    void aFilmIsSavedUnderAProgressBox() {
        QFETCH(bool, cancel);
        start(320, 240);
        Editor& e = window_under_test_->editor();
        stroke({100, 100}, {200, 150});
        stroke({60, 180}, {250, 40});
        const Picture drawing = e.parts().image;
        // The generic name's picture exists: "Sauve" says nothing of it.
        test::write(dir_->file("image.bmp"), "");
        const std::string path = dir_->file("dessin.mp4");
        pf_->save_paths.push_back(path);

        // Once the box is up: what it says, and its "Cancel" clicked.
        bool box_seen = false, window_modal = false;
        QString label, button;
        int maximum = 0;
        QTimer::singleShot(0, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QProgressDialog*>(top);
                if (!box || !box->isVisible()) continue;
                box_seen = true;
                window_modal = box->windowModality() == Qt::WindowModal;
                label = box->labelText();
                maximum = box->maximum();
                for (auto* b : box->findChildren<QPushButton*>()) {
                    button = b->text();
                    if (cancel) QTest::mouseClick(b, Qt::LeftButton);
                }
            }
        });
        // The box is gone before anything is said: without a window manager, it would stay
        // drawn behind the message.
        bool box_under_message = false;
        pf_->on_message = [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (qobject_cast<QProgressDialog*>(top)) box_under_message = true;
        };
        QTest::mouseClick(window_under_test_->widget(e.controls().save_button), Qt::LeftButton);
        pf_->on_message = nullptr;
        QVERIFY(!box_under_message);
        QVERIFY(box_seen);
        QVERIFY(window_modal);
        QCOMPARE(button, QString("Annuler"));
        QCOMPARE(label, QString::fromStdString("Enregistrement du film " + path));
        const FilmPlan plan = plan_film(Replay(e.journal().bytes()).length());
        QCOMPARE(maximum, plan.making_frames + plan.held_frames);
        // The box is gone.
        QCoreApplication::processEvents();
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<QProgressDialog*>(top) || !top->isVisible());
        QVERIFY(pf_->errors.empty());
        QVERIFY(e.parts().image == drawing);
        if (cancel) {
            QCOMPARE(pf_->messages, std::vector<std::string>{"Le film " + path +
                                                             " n'a pas été enregistré : annulé."});
            QVERIFY(!QFileInfo::exists(QString::fromStdString(path)));
            for (const auto& f : std::filesystem::directory_iterator(dir_->path()))
                QVERIFY2(f.path().extension() != ".mp4", f.path().c_str());
        } else {
            QVERIFY(pf_->messages.empty());
            const test::ReadFilm film = test::read_film(path);
            QVERIFY(film.ok);
            QCOMPARE(film.codec, std::string("h264"));
            QCOMPARE(film.width, 320);
            QCOMPARE(film.height, 240);
            QCOMPARE(film.frames, maximum);
            // The film's end is the drawing: its brightness whole, whatever colours the two
            // strokes drew (thin coloured lines lose some colour to 4:2:0).
            QVERIFY(test::psnr_luma(film.last.data(), 320, drawing.bits(), 320, 320, 240) >= 30);
        }
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
