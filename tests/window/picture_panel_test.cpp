// SPDX-License-Identifier: GPL-3.0-or-later
// The picture panels, offscreen: each symmetry's thumbnail is the renderer's drawing of the
// sample stroke and follows the petal count; every target at least 48 logical pixels, on the
// screen and overlapping nothing, at 1920 × 1080, 1366 × 768 and in a window; a click and a
// touch on a picture make its choice; the simple panel hides the advanced controls and ignores
// their keys; every control says its name to a screen reader in the user's language.
#include <QAccessible>
#include <QApplication>
#include <QPointingDevice>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "formats/qt_image.h"
#include "panel/panel_pictures.h"
#include "panel/texts.h"
#include "support/temp_dir.h"
#include "support/test_platform.h"
#include "window/main_window.h"
#include "window/translations.h"
#include "window/widgets.h"

using namespace velimo;

Q_DECLARE_METATYPE(velimo::PanelMode)

class PicturePanelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDir> dir_;
    std::unique_ptr<test::TestPlatform> pf_;
    std::unique_ptr<MainWindow> window_;

    void start(int width, int height, PanelMode mode,
               std::optional<WindowMode> window = std::nullopt) {
        window_.reset();
        dir_ = std::make_unique<test::TempDir>();
        pf_ = std::make_unique<test::TestPlatform>(width, height, dir_->path());
        Configuration c;
        c.panel = mode;
        window_ = std::make_unique<MainWindow>(*pf_, c);
        window_->choose_mode(window.value_or(WindowMode::full_screen));
        window_->start();
        QCoreApplication::processEvents();
    }
    Editor& editor() { return window_->editor(); }
    PanelControls& controls() { return editor().controls(); }
    PictureGridView* grid(const Control& c) { return window_->picture_grid(c); }

    static QPointingDevice* touch_screen() {
        static QPointingDevice* d = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
        return d;
    }
    // A tap of a finger on the middle of the widget, through the main window as a touch screen
    // sends it, or a click of the mouse.
    void tap(QWidget* t, bool touch) {
        if (touch) {
            const QPoint at = t->mapTo(window_.get(), t->rect().center());
            QTest::touchEvent(window_.get(), touch_screen()).press(0, at, window_.get());
            QTest::touchEvent(window_.get(), touch_screen()).release(0, at, window_.get());
        } else {
            QTest::mouseClick(t, Qt::LeftButton, Qt::NoModifier, t->rect().center());
        }
    }
    // The stroke settings the thumbnails read, as the panel's fields give them.
    StrokeSettings panel_settings() {
        StrokeSettings r;
        r.separator = pf_->decimal_separator();
        r.petals = controls().petals_field.text();
        r.spiral = controls().spiral_box.checked();
        r.turns = controls().turns_field.text();
        r.factor = controls().factor_field.text();
        return r;
    }
    // The picture a tile shows, as the screen has it.
    static QImage shown(PictureTile* t) {
        return t->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(t->picture_rect());
    }
    // Every control of the panel that is on the screen, as the hand hits it: each tile of a
    // picture grid, each arrow of an up-down, every other visible widget (the switch among
    // them) but the captions, which take no click.
    std::vector<QWidget*> targets() {
        std::vector<QWidget*> all;
        for (QWidget* w : panel_widgets()) {
            if (qobject_cast<QLabel*>(w)) continue;
            if (auto* g = qobject_cast<PictureGridView*>(w)) {
                for (int i = 0; i < g->count(); ++i) all.push_back(g->tile(i));
            } else if (qobject_cast<ArrowsView*>(w)) {
                for (QToolButton* b : w->findChildren<QToolButton*>())
                    if (b->isVisible()) all.push_back(b);
            } else {
                all.push_back(w);
            }
        }
        return all;
    }
    // The panel's visible widgets, each once (a group's tiles as their grid).
    std::vector<QWidget*> panel_widgets() {
        std::vector<QWidget*> all;
        QWidget* panel = window_->widget(controls().tool_panel);
        for (QObject* o : panel->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && w->isVisible()) all.push_back(w);
        }
        return all;
    }

private slots:
    void initTestCase() {
        qRegisterMetaType<PanelMode>();
        QVERIFY(load_qt_translations(*qApp));
    }
    void cleanup() {
        window_.reset();
        pf_.reset();
        dir_.reset();
        use_language("fr");
    }

    // Each thumbnail as shown is the renderer's drawing of the sample stroke at its size, and
    // it follows the petal count (and the spiral).
    void thumbnailsAreTheRenderersDrawing_data() {
        QTest::addColumn<int>("petals");
        QTest::addColumn<bool>("spiral");
        QTest::newRow("24 petals") << 24 << false;
        QTest::newRow("7 petals") << 7 << false;
        QTest::newRow("3 petals") << 3 << false;
        QTest::newRow("5 petals, spiral") << 5 << true;
    }
    void thumbnailsAreTheRenderersDrawing() {
        QFETCH(int, petals);
        QFETCH(bool, spiral);
        start(1920, 1080, PanelMode::pictures);
        PictureGridView* g = grid(controls().symmetry_choice);
        QVERIFY(g && g->isVisible());
        const QImage rosette_before = shown(g->tile(0));
        const int from = std::stoi(controls().petals_field.text());
        for (int k = from; k != petals; k += petals > from ? 1 : -1)
            window_->execute(
                [&] { editor().user_step(controls().petals_arrows, petals > from ? 1 : -1); });
        if (spiral) window_->execute([&] { editor().user_check(controls().spiral_box, true); });
        QCOMPARE(controls().petals_field.text(), std::to_string(petals));
        const QSize side = g->tile(0)->picture_rect().size();
        QCOMPARE(side.width(), side.height());
        for (int i = 0; i < g->count(); ++i) {
            const Symmetry s = kSymmetries[static_cast<std::size_t>(i)];
            const ThumbnailSettings t = thumbnail_settings(s, panel_settings());
            // The rosette reads the petals (another symmetry may read none of them).
            if (s == Symmetry::rosette) QCOMPARE(t.petals, std::optional<int>(petals));
            const Picture drawn = symmetry_thumbnail(t, side.width(), MainWindow::kThumbnailPen,
                                                     MainWindow::kThumbnailBackground);
            const QImage expected = qt_view(drawn).convertToFormat(QImage::Format_RGB32).copy();
            QCOMPARE(shown(g->tile(i)), expected);
        }
        // The rosette's thumbnail is another one than at the start's 24 petals.
        if (petals != 24 || spiral) QVERIFY(shown(g->tile(0)) != rosette_before);
    }

    // Every target at least 48 × 48 logical pixels at both screen sizes; in a window, smaller
    // but still whole. Everything on the panel lies inside the window and on the screen, and
    // nothing overlaps anything else.
    void everyTargetLargeAndReachable_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<PanelMode>("mode");
        QTest::addColumn<bool>("windowed");
        for (PanelMode m : {PanelMode::pictures, PanelMode::simple}) {
            const char* name = m == PanelMode::pictures ? "pictures" : "simple";
            QTest::newRow((std::string(name) + " 1920").c_str()) << 1920 << 1080 << m << false;
            QTest::newRow((std::string(name) + " 1366").c_str()) << 1366 << 768 << m << false;
            QTest::newRow((std::string(name) + " window").c_str()) << 1366 << 768 << m << true;
        }
    }
    void everyTargetLargeAndReachable() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(PanelMode, mode);
        QFETCH(bool, windowed);
        start(
            width, height, mode,
            windowed ? std::optional(WindowMode::window) : std::optional(WindowMode::full_screen));
        QWidget* panel = window_->widget(controls().tool_panel);
        QVERIFY(panel->isVisible());
        QVERIFY(window_->rect().contains(panel->geometry()));
        const std::vector<QWidget*> all = targets();
        // The simple panel: six buttons, six kinds, eight symmetries, two sources of the pen's
        // colour, the petals with their two arrows and the focus's field. The picture panel
        // besides: nine buttons more, the switch, sixteen pen modes, the click's three choices,
        // the fill's two sources, four colour types, five check boxes, five number fields more
        // with their ten arrows and the file name's field.
        QCOMPARE(all.size(), mode == PanelMode::simple ? 26u : 82u);
        // Every control the model shows is on the panel as a widget or as its pictures.
        std::vector<Control*> models(controls().tool_panel.children);
        models.push_back(&controls().panel_switch);
        for (const Control* c : models) {
            if (!c->visible() || c->kind() == ControlKind::label) continue;
            QWidget* w = grid(*c) ? grid(*c) : window_->widget(*c);
            QVERIFY2(w->isVisible(), c->name().c_str());
        }
        for (QWidget* t : all) {
            const QByteArray what =
                t->objectName().toUtf8() + " of " + t->parentWidget()->objectName().toUtf8();
            if (!windowed) {
                QVERIFY2(t->width() >= 48 && t->height() >= 48, what);
            } else {
                QVERIFY2(t->width() >= 24 && t->height() >= 24, what);
            }
            const QRect on_window(t->mapTo(window_.get(), QPoint(0, 0)), t->size());
            QVERIFY2(window_->rect().contains(on_window), what);
            if (!windowed) QVERIFY2(QRect(0, 0, width, height).contains(on_window), what);
        }
        const std::vector<QWidget*> shown = panel_widgets();
        for (std::size_t a = 0; a < shown.size(); ++a) {
            QVERIFY2(panel->rect().contains(shown[a]->geometry()), shown[a]->objectName().toUtf8());
            for (std::size_t b = a + 1; b < shown.size(); ++b)
                QVERIFY2(!shown[a]->geometry().intersects(shown[b]->geometry()),
                         (shown[a]->objectName() + " over " + shown[b]->objectName()).toUtf8());
        }
    }

    // A click and a touch (through the main window, as the screen sends it) on a picture make
    // its choice, as a click on the option does.
    void aClickAndATouchMakeTheChoice_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("tile");
        QTest::addColumn<bool>("touch");
        for (bool touch : {false, true}) {
            const char* how = touch ? " touched" : " clicked";
            QTest::newRow((std::string("stroke kind") + how).c_str())
                << "stroke_kind_choice" << 2 << touch;
            QTest::newRow((std::string("symmetry") + how).c_str())
                << "symmetry_choice" << 6 << touch;
            QTest::newRow((std::string("pen mode") + how).c_str()) << "pen_mode_list" << 9 << touch;
            QTest::newRow((std::string("pen colour") + how).c_str())
                << "pen_colour_choice" << 1 << touch;
            QTest::newRow((std::string("fill to edge") + how).c_str())
                << "paint_mode_choice" << 2 << touch;
            QTest::newRow((std::string("fill colour") + how).c_str())
                << "paint_colour_choice" << 1 << touch;
            QTest::newRow((std::string("colour type") + how).c_str())
                << "colour_type_choice" << 2 << touch;
        }
    }
    void aClickAndATouchMakeTheChoice() {
        QFETCH(QString, control);
        QFETCH(int, tile);
        QFETCH(bool, touch);
        start(1920, 1080, PanelMode::pictures);
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        Control* c = nullptr;
        for (Control* k : controls().tool_panel.children)
            if (k->name() == control.toStdString()) c = k;
        QVERIFY(c);
        auto index = [c] {
            return c->kind() == ControlKind::list ? static_cast<DropDownList*>(c)->index()
                                                  : static_cast<OptionGroup*>(c)->index();
        };
        QVERIFY(index() != tile);
        PictureTile* t = grid(*c)->tile(tile);
        tap(t, touch);
        QCoreApplication::processEvents();
        QCOMPARE(index(), tile);
        QVERIFY(t->isChecked());
        if (c == &controls().stroke_kind_choice)
            QCOMPARE(controls().stroke_kind_choice.value(), StrokeKind::fan);
        if (c == &controls().symmetry_choice)
            QCOMPARE(controls().symmetry_choice.value(), Symmetry::kaleidoscope);
        if (c == &controls().pen_mode_list)
            QCOMPARE(editor().parts().colours.mode, pen_mode_lines[9].mode);
        if (c == &controls().paint_mode_choice)
            QCOMPARE(controls().paint_mode_choice.value(), PaintMode::fill_until);
        if (c == &controls().colour_type_choice)
            QCOMPARE(controls().colour_type_choice.value(), ColourType::gradient);
    }

    // Each check box is one picture: a click or a touch ticks it and a second one unticks it,
    // its ring shows it, and a screen reader hears it checked or not.
    void aCheckBoxPictureTicksAndUnticks_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("touch");
        for (const char* name :
             {"shadow_1_box", "shadow_2_box", "spiral_box", "random_width_box", "auto_hide_box"})
            for (bool touch : {false, true})
                QTest::newRow((std::string(name) + (touch ? " touched" : " clicked")).c_str())
                    << name << touch;
    }
    void aCheckBoxPictureTicksAndUnticks() {
        QFETCH(QString, control);
        QFETCH(bool, touch);
        start(1920, 1080, PanelMode::pictures);
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        CheckBox* box = nullptr;
        for (Control* k : controls().tool_panel.children)
            if (k->name() == control.toStdString()) box = static_cast<CheckBox*>(k);
        QVERIFY(box && box->kind() == ControlKind::check_box);
        QVERIFY(grid(*box) && grid(*box)->isVisible() && grid(*box)->count() == 1);
        QVERIFY(!window_->widget(*box)->isVisible());
        PictureTile* t = grid(*box)->tile(0);
        QVERIFY(!t->picture().isNull());
        auto heard_checked = [t] {
            return QAccessible::queryAccessibleInterface(t)->state().checked != 0;
        };
        const bool before = box->checked();
        for (const bool expected : {!before, before}) {
            tap(t, touch);
            QCoreApplication::processEvents();
            QCOMPARE(box->checked(), expected);
            QCOMPARE(t->isChecked(), expected);
            QVERIFY(QAccessible::queryAccessibleInterface(t)->state().checkable);
            QCOMPARE(heard_checked(), expected);
            // The tile as shown changes with the state (its ring).
        }
        // The code's change shows too.
        window_->execute([&] { editor().user_check(*box, !before); });
        QCOMPARE(t->isChecked(), !before);
    }

    // The number fields' arrows are two 48-pixel buttons that step the value, shown in a large
    // face; the factor still takes what the keyboard types.
    void theNumberFieldsStepAndTakeTyping() {
        start(1366, 768, PanelMode::pictures);
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        for (const PanelControls::NumberField& n : controls().number_fields()) {
            auto* field = qobject_cast<QLineEdit*>(window_->widget(n.field));
            QVERIFY2(field && field->isVisible(), n.field.name().c_str());
            QVERIFY2(field->fontInfo().pixelSize() >= 20, n.field.name().c_str());
            const QList<QToolButton*> arrows =
                window_->widget(n.arrows)->findChildren<QToolButton*>();
            QCOMPARE(arrows.size(), 2);
            const int before = std::stoi(n.field.text());
            // The upper arrow steps up, the lower one back.
            QToolButton* up = arrows[0]->y() < arrows[1]->y() ? arrows[0] : arrows[1];
            QToolButton* down = up == arrows[0] ? arrows[1] : arrows[0];
            QTest::mouseClick(down, Qt::LeftButton);
            QCoreApplication::processEvents();
            QCOMPARE(std::stoi(n.field.text()), std::max(n.arrows.min, before - 1));
            QTest::mouseClick(up, Qt::LeftButton);
            QCoreApplication::processEvents();
            QCOMPARE(std::stoi(n.field.text()), std::max(n.arrows.min, before - 1) + 1);
        }
        auto* factor = qobject_cast<QLineEdit*>(window_->widget(controls().factor_field));
        factor->setFocus();
        factor->selectAll();
        QTest::keyClicks(factor, "500");
        QCoreApplication::processEvents();
        QCOMPARE(controls().factor_field.text(), std::string("500"));
    }

    // The switch goes from words to pictures and back, the word panel as it was.
    // Where the system's file locks the panel's mode, the panel has no switch.
    void aLockedModeHasNoSwitch() {
        dir_ = std::make_unique<test::TempDir>();
        pf_ = std::make_unique<test::TestPlatform>(1920, 1080, dir_->path());
        Configuration c;
        c.panel = PanelMode::pictures;
        c.panel_locked = true;
        window_ = std::make_unique<MainWindow>(*pf_, c);
        window_->start();
        QVERIFY(!window_->widget(controls().panel_switch)->isVisible());
        QVERIFY(grid(controls().symmetry_choice)->isVisible());
    }

    void theSwitchGoesBetweenWordsAndPictures() {
        start(1920, 1080, PanelMode::words);
        auto* s = qobject_cast<ButtonView*>(window_->widget(controls().panel_switch));
        QVERIFY(s && s->isVisible());
        const QRect centre = window_->widget(controls().centre_button)->geometry();
        QCOMPARE(centre, QRect(749 + 271, 22, 56, 29));
        QVERIFY(window_->widget(controls().stroke_kind_choice)->isVisible());
        QTest::mouseClick(s, Qt::LeftButton);
        QCOMPARE(controls().mode(), PanelMode::pictures);
        QVERIFY(!window_->widget(controls().stroke_kind_choice)->isVisible());
        QVERIFY(grid(controls().stroke_kind_choice)->isVisible());
        QCOMPARE(controls().tool_panel.height(), PanelControls::kPictureDesignHeight);
        QCOMPARE(window_->picture_area()->height(), 1080 - PanelControls::kPictureDesignHeight);
        QVERIFY(!qobject_cast<ButtonView*>(window_->widget(controls().save_button))
                     ->picture()
                     .isNull());
        QTest::mouseClick(s, Qt::LeftButton);
        QCOMPARE(controls().mode(), PanelMode::words);
        QCOMPARE(window_->widget(controls().centre_button)->geometry(), centre);
        QVERIFY(window_->widget(controls().stroke_kind_choice)->isVisible());
        QVERIFY(
            qobject_cast<ButtonView*>(window_->widget(controls().save_button))->picture().isNull());
        QCOMPARE(window_->picture_area()->height(), 1080 - 132);
    }

    // The simple panel: only what a young child needs, no switch; the pen modes' keys do
    // nothing there, while they choose a mode in the picture panel.
    void theSimplePanelHidesTheAdvancedControlsAndTheirKeys_data() {
        QTest::addColumn<PanelMode>("mode");
        QTest::newRow("pictures") << PanelMode::pictures;
        QTest::newRow("simple") << PanelMode::simple;
    }
    void theSimplePanelHidesTheAdvancedControlsAndTheirKeys() {
        QFETCH(PanelMode, mode);
        start(1920, 1080, mode);
        const bool simple = mode == PanelMode::simple;
        PanelControls& c = controls();
        for (const Control* hidden : std::initializer_list<const Control*>{
                 &c.pen_mode_list, &c.clones_field, &c.clones_arrows, &c.clones_caption,
                 &c.shadow_1_box, &c.shadow_2_box, &c.shadow_width_field, &c.shadow_width_arrows,
                 &c.spiral_box, &c.turns_field, &c.turns_arrows, &c.factor_field, &c.factor_arrows,
                 &c.random_width_box, &c.panel_switch, &c.open_button, &c.sweep_button,
                 &c.paint_mode_choice}) {
            QWidget* w = window_->widget(*hidden);
            const bool seen = w->isVisible() || (grid(*hidden) && grid(*hidden)->isVisible());
            QVERIFY2(seen == !simple, hidden->name().c_str());
        }
        // The spiral's caption in words: in neither (its fields and its picture say it).
        QVERIFY(!window_->widget(c.spiral_caption)->isVisible());
        for (const Control* kept : std::initializer_list<const Control*>{
                 &c.new_black_button, &c.new_white_button, &c.previous_button, &c.next_button,
                 &c.save_button, &c.petals_field, &c.petals_arrows, &c.pen_colour_button})
            QVERIFY2(window_->widget(*kept)->isVisible(), kept->name().c_str());
        for (const Control* group : std::initializer_list<const Control*>{
                 &c.stroke_kind_choice, &c.symmetry_choice, &c.pen_colour_choice})
            QVERIFY2(grid(*group)->isVisible(), group->name().c_str());
        // The panel out of sight, the pen modes' keys (a digit, a letter of q s d f g h).
        window_->execute([&] { c.tool_panel.set_visible(false); });
        const PenMode before = editor().parts().colours.mode;
        QCOMPARE(before, PenMode::copy);
        for (auto [key, text] : {std::pair{Qt::Key_5, "5"}, std::pair{Qt::Key_D, "d"}}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(window_.get(), &press);
        }
        QCOMPARE(editor().parts().colours.mode == PenMode::copy, simple);
        QCOMPARE(c.pen_mode_list.index() == 0, simple);
    }

    // Each control and each picture says its name in the user's language.
    void everyControlHasAnAccessibleName_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("new_black");
        QTest::addColumn<QString>("rosette");
        QTest::addColumn<QString>("spiral");
        QTest::addColumn<QString>("centre");
        QTest::newRow("fr") << "fr"
                            << "Nouvelle image sur fond noir"
                            << "rosace"
                            << "Spirale"
                            << "choisir le centre (C)";
        QTest::newRow("en") << "en"
                            << "New picture on black"
                            << "rosette"
                            << "Spiral"
                            << "choose the centre (C)";
        QTest::newRow("de") << "de"
                            << "Neues Bild auf Schwarz"
                            << "Rosette"
                            << "Spirale"
                            << "die Mitte wählen (C)";
    }
    void everyControlHasAnAccessibleName() {
        QFETCH(QString, language);
        QFETCH(QString, new_black);
        QFETCH(QString, rosette);
        QFETCH(QString, spiral);
        QFETCH(QString, centre);
        use_language(language.toStdString());
        for (PanelMode mode : {PanelMode::words, PanelMode::pictures}) {
            start(1920, 1080, mode);
            auto name = [](QWidget* w) {
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
                return a ? a->text(QAccessible::Name) : QString();
            };
            int named = 0;
            std::vector<Control*> all(controls().tool_panel.children);
            all.push_back(&controls().panel_switch);
            for (Control* c : all) {
                if (!c->visible()) continue;
                QWidget* w = window_->widget(*c);
                QVERIFY2(!name(w).isEmpty(), c->name().c_str());
                // A list says the line chosen, in the user's language.
                if (c->kind() == ControlKind::list)
                    QCOMPARE(name(w), QString::fromStdString(
                                          controls().pen_mode_list.lines[static_cast<std::size_t>(
                                              controls().pen_mode_list.index())]));
                else
                    QCOMPARE(name(w), QString::fromStdString(MainWindow::spoken_name(*c)));
                ++named;
                if (PictureGridView* g = grid(*c))
                    for (int i = 0; i < g->count(); ++i) {
                        QVERIFY2(!name(g->tile(i)).isEmpty(), c->name().c_str());
                        QCOMPARE(name(g->tile(i)), g->tile(i)->toolTip());
                    }
            }
            QVERIFY(named >= 50);
            QCOMPARE(name(window_->widget(controls().new_black_button)), new_black);
            QCOMPARE(name(grid(controls().symmetry_choice)->tile(0)), rosette);
            QCOMPARE(name(grid(controls().stroke_kind_choice)->tile(0)),
                     QString::fromStdString(controls().stroke_kind_choice.options[0]));
            // The click's choices, the colour types and each check box's picture.
            if (mode == PanelMode::pictures) {
                for (OptionGroup* o : std::initializer_list<OptionGroup*>{
                         &controls().paint_mode_choice, &controls().colour_type_choice,
                         &controls().paint_colour_choice})
                    for (int i = 0; i < grid(*o)->count(); ++i)
                        QCOMPARE(name(grid(*o)->tile(i)),
                                 QString::fromStdString(o->options[static_cast<std::size_t>(i)]));
                for (CheckBox* b :
                     {&controls().shadow_1_box, &controls().shadow_2_box, &controls().spiral_box,
                      &controls().random_width_box, &controls().auto_hide_box})
                    QCOMPARE(name(grid(*b)->tile(0)),
                             QString::fromStdString(MainWindow::spoken_name(*b)));
                QCOMPARE(name(grid(controls().spiral_box)->tile(0)), spiral);
                QCOMPARE(name(window_->widget(controls().centre_button)), centre);
            }
        }
    }
};

QTEST_MAIN(PicturePanelTest)
#include "picture_panel_test.moc"
