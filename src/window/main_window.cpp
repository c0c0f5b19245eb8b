// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QStyleHints>
#include <QTabletEvent>
#include <QToolButton>
#include <QToolTip>
#include <QTouchEvent>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <exception>
#include <thread>
#include <tuple>

#include "base/error.h"
#include "base/text.h"
#include "formats/qt_image.h"
#include "panel/keyboard.h"
#include "panel/panel_pictures.h"
#include "panel/texts.h"
#include "storage/locations.h"
#include "window/icon.h"
#include "window/keys.h"

namespace velimo {

namespace {
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

MouseButton mouse_button(Qt::MouseButton b) {
    return b == Qt::RightButton    ? MouseButton::right
           : b == Qt::MiddleButton ? MouseButton::middle
                                   : MouseButton::left;
}

// A pen's pressure (0 to 1) as the journal keeps it: in 1/kFullPressure.
int pressure_of(qreal p) {
    return static_cast<int>(std::clamp<qint64>(qRound64(p * kFullPressure), 0, kFullPressure));
}

// The time from one event to a later one; the window system's clock is milliseconds on 32
// bits (which wrap around every 49 days), compared by their difference.
std::int64_t between(quint64 from, quint64 to) {
    return std::max<std::int32_t>(0, static_cast<std::int32_t>(static_cast<std::uint32_t>(to) -
                                                               static_cast<std::uint32_t>(from)));
}

bool is_touch(QEvent::Type t) {
    return t == QEvent::TouchBegin || t == QEvent::TouchUpdate || t == QEvent::TouchEnd ||
           t == QEvent::TouchCancel;
}
bool is_tablet(QEvent::Type t) {
    return t == QEvent::TabletPress || t == QEvent::TabletMove || t == QEvent::TabletRelease;
}

void fill_background(QWidget* w, Colour c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, qt_colour(c));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The check boxes shown as pictures in the picture panel, each with its icon.
struct PictureBox {
    CheckBox* box;
    Icon icon;
};
std::array<PictureBox, 5> picture_boxes(PanelControls& c) {
    return {{{&c.shadow_1_box, Icon::shadow_1},
             {&c.shadow_2_box, Icon::shadow_2},
             {&c.spiral_box, Icon::spiral},
             {&c.random_width_box, Icon::random_width},
             {&c.auto_hide_box, Icon::auto_hide}}};
}
}  // namespace

MainWindow::MainWindow(QtPlatform& platform, Configuration configuration)
    : QWidget(nullptr),
      platform_(platform),
      editor_(platform, EditorMode::live, std::move(configuration)) {
    platform_.attach(this);
    setObjectName("fenetre_principale");
    // untranslated: the program's name
    setWindowTitle("Velimo");
    setWindowIcon(velimo_icon());
    fill_background(this, colours::olive);
    // The screen the program is started on: the one under the pointer.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    setScreen(screen ? screen : QGuiApplication::primaryScreen());
    build();
    since_.start();
    last_repaint_.start();
    // The window's place is written a moment after the user last moved or resized it.
    place_timer_.setSingleShot(true);
    place_timer_.setInterval(1000);
    connect(&place_timer_, &QTimer::timeout, this, [this] { save_place(); });
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
    // The children go before the window's connections do: focus changes then must not
    // reach a window being destroyed.
    disconnect(focus_connection_);
    disconnect(pen_list_connection_);
    save_place();
    qApp->removeEventFilter(this);
    platform_.attach(nullptr);
}

void MainWindow::build() {
    // Stacking order, bottom to top: the picture area, the tool panel, the help panel.
    picture_area_ = new QWidget(this);
    picture_area_->setObjectName("picture_area");
    fill_background(picture_area_, colours::silver);
    image_ = new PictureView(editor_.picture(), picture_area_);
    image_->setObjectName("picture_view");
    // The picture's pointer events go to the window's own handlers, in picture pixels.
    connect(image_, &PictureView::mouse_pressed, this,
            [this](Qt::MouseButton b, QPoint p) { mouse_pressed(b, p); });
    connect(image_, &PictureView::mouse_moved, this,
            [this](QPoint p, Qt::MouseButtons b) { mouse_moved(p, b); });
    connect(image_, &PictureView::mouse_released, this,
            [this](Qt::MouseButton b, QPoint p) { mouse_released(b, p); });
    connect(image_, &PictureView::finger_down, this, &MainWindow::finger_down);
    connect(image_, &PictureView::finger_moved, this, &MainWindow::finger_moved);
    connect(image_, &PictureView::finger_up, this, &MainWindow::finger_up);
    connect(image_, &PictureView::fingers_cancelled, this, &MainWindow::fingers_cancelled);
    connect(image_, &PictureView::pen_down, this, &MainWindow::pen_down);
    connect(image_, &PictureView::pen_moved, this, &MainWindow::pen_moved);
    connect(image_, &PictureView::pen_up, this, &MainWindow::pen_up);

    panel_ = new ToolPanelView(this);
    panel_->setObjectName("tool_panel");
    connect(panel_, &ToolPanelView::hovered, this,
            [this](QPoint p) { execute([this, p] { editor_.panel_hover(p.x(), p.y()); }); });
    connect(panel_, &ToolPanelView::pressed, this, [this](Qt::MouseButton b, QPoint) {
        execute([this, b] { editor_.panel_press(mouse_button(b)); });
    });
    PanelControls& controls = editor_.controls();
    // The picture tiles of the groups and of the pen-mode list, in place of their widgets in the
    // picture panels (made first: a control's widget shows them too).
    auto grid = [this](Control& c, const std::vector<std::string>& names, int rows, auto choose) {
        auto* g = new PictureGridView(names, rows, panel_);
        g->setObjectName(q(c.name() + "_pictures"));
        g->hide();
        connect(g, &PictureGridView::chosen, this, [this, &c, g, choose](int i) {
            execute([&] { choose(i); });
            show_state(c, widget(c));
        });
        grids_[&c] = g;
    };
    for (auto [o, rows] :
         std::initializer_list<std::pair<OptionGroup*, int>>{{&controls.stroke_kind_choice, 2},
                                                             {&controls.symmetry_choice, 2},
                                                             {&controls.pen_colour_choice, 2},
                                                             {&controls.paint_mode_choice, 1},
                                                             {&controls.paint_colour_choice, 1},
                                                             {&controls.colour_type_choice, 2}})
        grid(*o, o->options, rows, [this, o = o](int i) { editor_.user_index(*o, i); });
    // Each check box as one picture that is checked or not.
    for (const PictureBox& p : picture_boxes(controls)) {
        CheckBox* b = p.box;
        grid(*b, {spoken_name(*b)}, 1, [this, b](int) { editor_.user_check(*b, !b->checked()); });
    }
    std::vector<std::string> modes;
    for (const std::string& line : controls.pen_mode_list.lines) {
        // The line without its key and its padding: the mode's name and what it does.
        const QString t = q(line).simplified();
        modes.push_back(t.section(' ', 1).toStdString());
    }
    grid(controls.pen_mode_list, modes, 2,
         [this](int i) { editor_.user_index(editor_.controls().pen_mode_list, i); });
    bind(controls.tool_panel, panel_);
    for (Control* c : controls.tool_panel.children) {
        QWidget* w = make(*c, panel_);
        design_captions_[c] = q(c->caption());
        fit_font(*c, w, design_captions_[c]);
        w->setAccessibleName(q(spoken_name(*c)));
        bind(*c, w);
    }
    // The switch between words and pictures: an entry of the editor's own.
    {
        Button& s = controls.panel_switch;
        auto* b = new ButtonView(s, panel_);
        b->setObjectName(q(s.name()));
        b->setAccessibleName(q(spoken_name(s)));
        b->setToolTip(q(spoken_name(s)));
        connect(b, &ButtonView::click, this,
                [this] { execute([this] { editor_.switch_panel(); }); });
        bind(s, b);
    }

    // Tab order of the tool panel's controls.
    std::vector<Control*> order(editor_.controls().tool_panel.children);
    order.erase(
        std::remove_if(order.begin(), order.end(), [](Control* c) { return c->tab_order < 0; }),
        order.end());
    std::stable_sort(order.begin(), order.end(),
                     [](Control* a, Control* b) { return a->tab_order < b->tab_order; });
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(widget(*order[i - 1]), widget(*order[i]));

    // The draw or paint choice's enter event: the focus comes into the group from outside.
    auto* paint = qobject_cast<OptionsView*>(widget(editor_.controls().paint_mode_choice));
    focus_connection_ = connect(
        qApp, &QApplication::focusChanged, this, [this, paint](QWidget* before, QWidget* after) {
            steady_caret_for(after);
            if (!sweeping_ && paint->contains_widget(after) && !paint->contains_widget(before))
                execute([this] { editor_.user_enter(editor_.controls().paint_mode_choice); });
        });

    help_ = new HelpPanelView(this);
    help_->setObjectName("help_panel");
    bind(editor_.controls().help_panel, help_);
    for (Control* c : editor_.controls().help_panel.children) bind(*c, make(*c, help_));
    connect(help_, &HelpPanelView::closed, this,
            [this] { execute([this] { editor_.close_help(); }); });

    update_hints();
    synchronise();

    // The two timers count from the start; a change of interval restarts the countdown. A
    // timer whose ticks would change nothing is stopped meanwhile (update_timers).
    for (auto [model, timer, beat] :
         {std::tuple{&editor_.controls().slow_timer, &slow_timer_, &slow_beat_},
          std::tuple{&editor_.controls().fast_timer, &fast_timer_, &fast_beat_}}) {
        timer->setTimerType(Qt::PreciseTimer);
        model->observe([model, timer, beat] {
            timer->start(model->interval());
            beat->start();
        });
        connect(timer, &QTimer::timeout, this, [this, model, timer, beat] {
            // Resumed part-way through its countdown: the whole interval again from this tick.
            if (timer->interval() != model->interval()) {
                timer->start(model->interval());
                beat->start();
            }
            execute([this, model] { editor_.tick(*model); });
        });
        timer->start(model->interval());
        beat->start();
    }
    update_timers();
    steady_caret_for(QApplication::focusWidget());
}

namespace {

// The caret's blinking as the desktop set it before this program changed it.
int desktop_cursor_flash_ms() {
    static const int ms = QGuiApplication::styleHints()->cursorFlashTime();
    return ms;
}

}  // namespace

void MainWindow::steady_caret_for(QWidget* focused) {
    // The focus trap's caret does not blink (its blinking would wake the program twice a
    // second while it is left alone); the fields that take typing keep the desktop's.
    const int ms = desktop_cursor_flash_ms();
    const bool trap = focused && focused == widget(editor_.controls().focus_trap);
    QGuiApplication::styleHints()->setCursorFlashTime(trap ? 0 : ms);
}

void MainWindow::update_timers() {
    for (auto [model, timer, beat] :
         {std::tuple{&editor_.controls().slow_timer, &slow_timer_, &slow_beat_},
          std::tuple{&editor_.controls().fast_timer, &fast_timer_, &fast_beat_}}) {
        if (editor_.tick_changes_nothing(*model)) {
            timer->stop();
        } else if (!timer->isActive()) {
            const qint64 interval = std::max(1, model->interval());
            timer->start(static_cast<int>(interval - beat->elapsed() % interval));
        }
    }
}

QWidget* MainWindow::make(Control& c, QWidget* parent) {
    QWidget* w = nullptr;
    switch (c.kind()) {
        case ControlKind::button: {
            auto& p = static_cast<Button&>(c);
            auto* b = new ButtonView(p, parent);
            connect(b, &ButtonView::click, this,
                    [this, &p] { execute([this, &p] { editor_.user_click(p); }); });
            w = b;
            break;
        }
        case ControlKind::label: {
            auto* l = new LabelView(parent);
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, qt_colour(c.font.colour));
            l->setPalette(pal);
            w = l;
            break;
        }
        case ControlKind::field: {
            auto& e = static_cast<Field&>(c);
            QLineEdit* l = nullptr;
            if (e.read_only) {
                auto* r = new ReadOnlyFieldView(parent);
                // A click on a field that takes no typing leaves the keys to the commands.
                connect(r, &ReadOnlyFieldView::pressed, this,
                        [this] { give_focus(editor_.controls().focus_trap); });
                l = r;
            } else {
                l = new QLineEdit(parent);
            }
            l->setFrame(e.frame_drawn);
            QPalette pal = l->palette();
            pal.setColor(QPalette::Text, qt_colour(c.font.colour));
            pal.setColor(QPalette::Base, qt_colour(c.colour()));
            l->setPalette(pal);
            connect(l, &QLineEdit::textEdited, this, [this, &e](const QString& t) {
                execute([this, &e, t] { editor_.user_text(e, t.toStdString()); });
            });
            w = l;
            break;
        }
        case ControlKind::arrows: {
            auto& u = static_cast<Arrows&>(c);
            auto* f = new ArrowsView(parent);
            connect(f, &ArrowsView::step, this,
                    [this, &u](int d) { execute([this, &u, d] { editor_.user_step(u, d); }); });
            w = f;
            break;
        }
        case ControlKind::options: {
            auto& g = static_cast<OptionGroup&>(c);
            auto* r = new OptionsView(g, parent);
            connect(r, &OptionsView::chosen_path, this, [this, &g, r](int i) {
                execute([this, &g, i] { editor_.user_index(g, i); });
                r->show_selection();
            });
            w = r;
            break;
        }
        case ControlKind::check_box: {
            auto& k = static_cast<CheckBox&>(c);
            auto* b = new QCheckBox(q(c.caption()), parent);
            b->setStyle(indicator_style());
            QPalette pal = b->palette();
            pal.setColor(QPalette::WindowText, qt_colour(c.font.colour));
            b->setPalette(pal);
            connect(b, &QCheckBox::clicked, this, [this, &k, b](bool ticked) {
                execute([this, &k, ticked] { editor_.user_check(k, ticked); });
                b->setChecked(k.checked());
            });
            w = b;
            break;
        }
        case ControlKind::list: {
            auto& cb = static_cast<DropDownList&>(c);
            auto* b = new PenModeListView(parent);
            // Its list closed, the keys are the commands' again.
            pen_list_connection_ = connect(b, &PenModeListView::closed, this,
                                           [this] { give_focus(editor_.controls().focus_trap); });
            for (const auto& line : cb.lines) b->addItem(q(line));
            b->setMaxVisibleItems(cb.visible_lines);
            b->setEditable(false);
            connect(b, &QComboBox::activated, this,
                    [this, &cb](int i) { execute([this, &cb, i] { editor_.user_index(cb, i); }); });
            w = b;
            break;
        }
        case ControlKind::text_area: {
            auto& m = static_cast<TextArea&>(c);
            auto* t = new QPlainTextEdit(parent);
            QStringList lines;
            for (const auto& l : m.lines) lines << q(l);
            t->setPlainText(lines.join('\n'));
            t->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            w = t;
            break;
        }
        case ControlKind::panel:
            return nullptr;  // the two panels are made by the window itself
        case ControlKind::flat_button: {
            auto* b = new QToolButton(parent);
            b->setText(q(c.caption()));
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QToolButton::clicked, this,
                    [this, &c] { execute([this, &c] { editor_.user_click(c); }); });
            w = b;
            break;
        }
    }
    w->setObjectName(q(c.name()));
    w->setFont(qt_font(c.font));
    return w;
}

std::string MainWindow::spoken_name(const Control& c) {
    if (!c.spoken.empty()) return c.spoken;
    if (!c.hint.empty()) return c.hint;
    return c.caption();
}

PictureGridView* MainWindow::picture_grid(const Control& c) const {
    const auto it = grids_.find(&c);
    return it == grids_.end() ? nullptr : it->second;
}

void MainWindow::bind(Control& c, QWidget* w) {
    widgets_[&c] = w;
    c.observe([this, &c, w](bool immediate) {
        show_state(c, w);
        if (immediate) w->repaint();
    });
    show_state(c, w);
}

// Shows a model's present state on its widget.
void MainWindow::show_state(Control& c, QWidget* w) {
    if (&c == &editor_.controls().help_panel) {
        fill_background(help_, c.colour());
        if (!help_->floating() && !help_->moved())
            help_->setGeometry(c.left(), c.top(), c.width(), c.height());
        help_->show_state(c.visible());
        return;
    }
    if (&c == &editor_.controls().tool_panel) {
        fill_background(panel_, c.colour());
        panel_->setGeometry(c.left(), c.top(), c.width(), c.height());
        panel_->setVisible(c.visible());
        update_hints();
        synchronise();
        return;
    }
    switch (c.kind()) {
        case ControlKind::label: {
            auto* l = static_cast<QLabel*>(w);
            l->setText(q(c.caption()));
            l->adjustSize();
            l->move(c.left(), c.top());
            break;
        }
        case ControlKind::field: {
            auto* l = static_cast<QLineEdit*>(w);
            const QString t = q(static_cast<Field&>(c).text());
            if (l->text() != t) l->setText(t);
            w->setGeometry(c.left(), c.top(), c.width(), c.height());
            break;
        }
        case ControlKind::options:
            static_cast<OptionsView*>(w)->setTitle(q(c.caption()));
            static_cast<OptionsView*>(w)->show_selection();
            w->setGeometry(c.left(), c.top(), c.width(), c.height());
            break;
        case ControlKind::check_box: {
            auto* b = static_cast<QCheckBox*>(w);
            QSignalBlocker blocker(b);
            b->setText(q(c.caption()));
            b->setChecked(static_cast<CheckBox&>(c).checked());
            w->setGeometry(c.left(), c.top(), c.width(), c.height());
            limit_indicator(b, std::min(c.height(), indicator_size(b->font())));
            break;
        }
        case ControlKind::list: {
            auto* b = static_cast<QComboBox*>(w);
            QSignalBlocker blocker(b);
            b->setCurrentIndex(static_cast<DropDownList&>(c).index());
            w->setGeometry(c.left(), c.top(), c.width(), c.height());
            break;
        }
        default:
            w->setGeometry(c.left(), c.top(), c.width(), c.height());
            w->update();
            break;
    }
    // In the picture panels a group and the pen-mode list show as picture tiles instead.
    if (PictureGridView* g = picture_grid(c)) {
        const bool pictures = shows_pictures(shown_mode_);
        g->setGeometry(c.left(), c.top(), c.width(), c.height());
        g->show_selection(c.kind() == ControlKind::list ? static_cast<DropDownList&>(c).index()
                          : c.kind() == ControlKind::check_box
                              ? (static_cast<CheckBox&>(c).checked() ? 0 : -1)
                              : static_cast<OptionGroup&>(c).index());
        g->setVisible(c.visible() && pictures);
        w->setVisible(c.visible() && !pictures);
        return;
    }
    w->setVisible(c.visible());
}

void MainWindow::update_hints() {
    const bool panel = editor_.controls().tool_panel.hint_enabled();
    panel_->setToolTip(panel ? q(editor_.controls().tool_panel.hint) : QString());
    for (Control* c : editor_.controls().tool_panel.children) {
        QWidget* w = widget(*c);
        if (!w) continue;
        const bool shows_hint =
            !c->hint.empty() && (c->hint_enabled() || (c->hint_follows_panel && panel));
        // A picture says in words what it is.
        auto* b = qobject_cast<ButtonView*>(w);
        const bool picture = b && !b->picture().isNull();
        w->setToolTip(shows_hint ? q(c->hint) : picture ? q(spoken_name(*c)) : QString());
    }
}

QWidget* MainWindow::widget(const Control& c) const {
    const auto it = widgets_.find(&c);
    return it == widgets_.end() ? nullptr : it->second;
}

void MainWindow::execute(const std::function<void()>& f) {
    ++depth_;
    try {
        f();
    } catch (const Error& e) {
        platform_.error(e.text());
    } catch (const std::bad_alloc&) {
        platform_.error(translate("Out of memory"));
    } catch (const std::exception& e) {
        platform_.error(e.what());
    }
    --depth_;
    synchronise();
    update_timers();
    // What waited during a sweep comes now, in its order, before any later input.
    if (depth_ == 0 && !held_events_.empty()) {
        auto waiting = std::move(held_events_);
        held_events_.clear();
        for (auto& [target, event] : waiting)
            if (target) QCoreApplication::postEvent(target, event.release());
    }
}

void MainWindow::synchronise() {
    if (!picture_area_) return;
    show_panel_mode();
    const QRect zone(0, 0, editor_.controls().picture_area_width(),
                     editor_.controls().picture_area_height());
    if (picture_area_->geometry() != zone) picture_area_->setGeometry(zone);
    place_picture();
    // The picture is in device pixels; the widget showing it in logical ones.
    Picture& p = editor_.picture();
    const qreal r = image_->pixels_per_point();
    // Smoothed, a pixel reaches the logical pixels around it.
    const int spread = image_->smoothing_margin();
    const std::vector<Rect> zones = p.take_dirty_tiles();
    if (!zones.empty()) {
        // Only the tiles touched: a rosette's ring leaves its middle alone. At a scale of 1
        // the tiles come sorted in bands, as a region holds its rectangles.
        std::vector<QRect> rectangles;
        rectangles.reserve(zones.size());
        for (const Rect& d : zones) {
            const QPoint corner(qFloor(d.left / r) - spread, qFloor(d.top / r) - spread);
            const QPoint end(qCeil(d.right / r) + spread, qCeil(d.bottom / r) + spread);
            rectangles.emplace_back(corner, end - QPoint(1, 1));
        }
        QRegion region;
        if (r == 1 && !spread) {
            region.setRects(rectangles.data(), static_cast<int>(rectangles.size()));
        } else {
            for (const QRect& z : rectangles) region += z;
        }
        image_->update(region);
    }
    image_->show_mark(editor_.centre_mark());
}

void MainWindow::show_panel_mode() {
    const PanelMode mode = editor_.controls().mode();
    if (mode != shown_mode_) {
        shown_mode_ = mode;
        pictures_drawn_for_.clear();
        swatches_drawn_for_.clear();
        // The layout's fonts are the new mode's.
        if (font_ratio_ != 0) apply_fonts();
        for (const auto& [c, g] : grids_) show_state(*const_cast<Control*>(c), widget(*c));
    }
    draw_pictures();
}

namespace {

QImage image_of(const Picture& p) {
    return qt_view(p).copy();
}

// The side of a square picture for a button of that size, in device pixels.
int icon_side(const QWidget* w, qreal ratio) {
    const QSize s = tile_picture_size(w->size(), ratio);
    return std::min(s.width(), s.height());
}

}  // namespace

void MainWindow::draw_pictures() {
    PanelControls& c = editor_.controls();
    const bool pictures = shows_pictures(shown_mode_);
    const qreal ratio = devicePixelRatioF();
    // The switch shows the other panel in every mode.
    auto* toggle = static_cast<ButtonView*>(widget(c.panel_switch));
    // Not before the window has every widget.
    if (!toggle) return;
    // What the pictures show: the sizes, the colours, the thumbnails' settings (the petals, the
    // spiral, its turns and factor, as a stroke reads them now).
    const StrokeSettings r = editor_.stroke_settings();
    std::string key;
    auto add = [&key](long long v) {
        key.append(std::to_string(v));
        key.push_back(',');
    };
    add(static_cast<int>(shown_mode_));
    add(qRound(ratio * 1000));
    for (const Control* k : c.tool_panel.children) {
        add(k->width());
        add(k->height());
        add(k->colour());
    }
    add(c.panel_switch.width());
    add(c.panel_switch.height());
    for (Symmetry s : kSymmetries) {
        const ThumbnailSettings t = thumbnail_settings(s, r);
        add(t.petals.value_or(-1));
        add(t.spiral);
        add(t.turns.value_or(-1));
        add(t.factor.value_or(-1));
    }
    if (key != pictures_drawn_for_) {
        pictures_drawn_for_ = key;
        const Icon other = pictures ? Icon::words_panel : Icon::pictures_panel;
        // On the word panel's narrow strip, as large as the button lets it be.
        const int switch_side =
            pictures ? icon_side(toggle, ratio)
                     : qRound((std::min(toggle->width(), toggle->height()) - 2) * ratio);
        toggle->set_picture(
            image_of(icon_picture(other, switch_side, c.panel_switch.colour(), colours::black)));
        const std::pair<Button*, Icon> icons[] = {{&c.new_black_button, Icon::new_on_black},
                                                  {&c.new_white_button, Icon::new_on_white},
                                                  {&c.save_button, Icon::save},
                                                  {&c.open_button, Icon::open},
                                                  {&c.sweep_button, Icon::sweep},
                                                  {&c.stop_button, Icon::stop},
                                                  {&c.previous_button, Icon::previous},
                                                  {&c.next_button, Icon::next},
                                                  {&c.help_button, Icon::help},
                                                  {&c.quit_button, Icon::quit},
                                                  {&c.centre_button, Icon::centre}};
        for (const auto& [button, icon] : icons) {
            auto* b = static_cast<ButtonView*>(widget(*button));
            // Drawn in black, in white on a dark button.
            const Colour bg = button->colour();
            const bool dark = red_of(bg) + green_of(bg) + blue_of(bg) < 3 * 96;
            b->set_picture(pictures ? image_of(icon_picture(icon, icon_side(b, ratio), bg,
                                                            dark ? colours::white : colours::black))
                                    : QImage());
        }
        auto* menu = static_cast<ButtonView*>(widget(c.menu_colour_button));
        const QSize m = tile_picture_size(menu->size(), ratio);
        menu->set_picture(
            pictures ? image_of(colour_swatch(c.tool_panel.colour(), m.width(), m.height()))
                     : QImage());
        if (!pictures)
            for (Button* b : {&c.pen_colour_button, &c.pen_swatch, &c.paint_colour_button,
                              &c.gradient_origin_button})
                static_cast<ButtonView*>(widget(*b))->set_picture({});
        if (pictures) {
            PictureGridView* kinds = picture_grid(c.stroke_kind_choice);
            const QSize ks = tile_picture_size(kinds->tile_size(), ratio);
            for (int i = 0; i < kinds->count(); ++i)
                kinds->tile(i)->set_picture(image_of(stroke_kind_picture(
                    kStrokeKinds[static_cast<std::size_t>(i)], std::min(ks.width(), ks.height()),
                    colours::black, colours::white)));
            PictureGridView* symmetries = picture_grid(c.symmetry_choice);
            const QSize ss = tile_picture_size(symmetries->tile_size(), ratio);
            const int side = std::min(ss.width(), ss.height());
            for (int i = 0; i < symmetries->count(); ++i) {
                const Symmetry s = kSymmetries[static_cast<std::size_t>(i)];
                symmetries->tile(i)->set_picture(image_of(symmetry_thumbnail(
                    thumbnail_settings(s, r), side, kThumbnailPen, kThumbnailBackground)));
            }
            // What a click does; the check boxes.
            auto icon_tiles = [&](const Control& k, auto icon_of) {
                PictureGridView* g = picture_grid(k);
                const QSize is = tile_picture_size(g->tile_size(), ratio);
                for (int i = 0; i < g->count(); ++i)
                    g->tile(i)->set_picture(
                        image_of(icon_picture(icon_of(i), std::min(is.width(), is.height()),
                                              colours::white, colours::black)));
            };
            icon_tiles(c.paint_mode_choice,
                       [](int i) { return kPaintModeIcons[static_cast<std::size_t>(i)]; });
            for (const PictureBox& p : picture_boxes(c))
                icon_tiles(*p.box, [&p](int) { return p.icon; });
            // The colour types, from the gradient's first colour.
            PictureGridView* types = picture_grid(c.colour_type_choice);
            const QSize ts = tile_picture_size(types->tile_size(), ratio);
            for (int i = 0; i < types->count(); ++i)
                types->tile(i)->set_picture(image_of(
                    colour_type_swatch(kColourTypes[static_cast<std::size_t>(i)], ts.width(),
                                       ts.height(), c.gradient_origin_button.colour())));
        }
        update_hints();
    }
    // The swatches follow the pen's colour.
    const Colour pen = c.pen_swatch.colour();
    add(pen);
    add(c.pen_colour_button.colour());
    const std::string& swatches = key;
    if (swatches == swatches_drawn_for_ || !pictures) return;
    swatches_drawn_for_ = swatches;
    PictureGridView* modes = picture_grid(c.pen_mode_list);
    const QSize ms = tile_picture_size(modes->tile_size(), ratio);
    const std::vector<Colour> strip = swatch_strip(
        colours::black, {rgb(255, 0, 0), rgb(255, 255, 0), rgb(0, 255, 0), rgb(0, 0, 255)});
    for (int i = 0; i < modes->count(); ++i)
        modes->tile(i)->set_picture(
            image_of(pen_mode_swatch(pen_mode_lines[static_cast<std::size_t>(i)].mode, ms.width(),
                                     ms.height(), pen, strip)));
    // At random: four colours; chosen: the pen's (the fill's).
    for (auto [source, chosen] :
         {std::pair{&c.pen_colour_choice, pen},
          std::pair{&c.paint_colour_choice, c.paint_colour_button.colour()}}) {
        PictureGridView* sources = picture_grid(*source);
        const QSize cs = tile_picture_size(sources->tile_size(), ratio);
        QImage random(cs, QImage::Format_RGB32);
        {
            QPainter p(&random);
            const Colour four[] = {rgb(255, 0, 0), rgb(255, 255, 0), rgb(0, 255, 0),
                                   rgb(0, 0, 255)};
            const int hw = cs.width() / 2, hh = cs.height() / 2;
            const QRect quarters[] = {QRect(0, 0, hw, hh), QRect(hw, 0, cs.width() - hw, hh),
                                      QRect(0, hh, hw, cs.height() - hh),
                                      QRect(hw, hh, cs.width() - hw, cs.height() - hh)};
            for (int k = 0; k < 4; ++k)
                p.drawImage(
                    quarters[k].topLeft(),
                    image_of(colour_swatch(four[k], quarters[k].width(), quarters[k].height())));
        }
        sources->tile(0)->set_picture(random);
        sources->tile(1)->set_picture(image_of(colour_swatch(chosen, cs.width(), cs.height())));
    }
    // The colours the dialogs chose, and the colour being drawn.
    for (Button* b : {&c.pen_colour_button, &c.paint_colour_button, &c.gradient_origin_button}) {
        auto* view = static_cast<ButtonView*>(widget(*b));
        const QSize ps = tile_picture_size(view->size(), ratio);
        view->set_picture(image_of(colour_swatch(b->colour(), ps.width(), ps.height())));
    }
}

// One to one at the top left when the picture is the screen's and the window covers it, as in
// full screen; otherwise scaled to fit the window whole, s = min(window width / picture width,
// window height / picture height), in its middle, the bands around it in the tool panel's
// colour.
void MainWindow::place_picture() {
    const Picture& p = editor_.picture();
    const qreal r = devicePixelRatioF();
    const bool covers =
        size() == QSize(platform_.screen_logical_width(), platform_.screen_logical_height()) &&
        p.width() == platform_.screen_width() && p.height() == platform_.screen_height();
    qreal ppp = r;
    if (!covers && width() > 0 && height() > 0 && p.width() > 0 && p.height() > 0) {
        ppp = std::max(qreal(p.width()) / width(), qreal(p.height()) / height());
        if (std::abs(ppp - r) < 1e-9) ppp = r;
    }
    const QSize shown(qCeil(p.width() / ppp - 1e-9), qCeil(p.height() / ppp - 1e-9));
    QPoint corner(0, 0);
    if (ppp != r) corner = QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2);
    const bool moved =
        image_->geometry() != QRect(corner, shown) || image_->pixels_per_point() != ppp;
    image_->set_pixels_per_point(ppp);
    if (moved) {
        image_->setGeometry(QRect(corner, shown));
        image_->update();
    }
    const Colour band = ppp != r ? editor_.controls().tool_panel.colour() : colours::silver;
    if (picture_area_->palette().color(QPalette::Window) != qt_colour(band))
        fill_background(picture_area_, band);
}

bool MainWindow::scaled() const {
    return image_ && image_->scaled();
}

QPoint MainWindow::picture_pixel(QPointF window_position) const {
    return image_->pixel_at(image_->mapFrom(this, window_position));
}

QPoint MainWindow::global_position_of(Point pixel) const {
    const qreal r = image_->pixels_per_point();
    return image_->mapToGlobal(QPointF((pixel.x + 0.5) / r, (pixel.y + 0.5) / r)).toPoint();
}

QSize MainWindow::minimum_window_size() const {
    // The tool panel scaled to 1088 device pixels keeps its captions at 8 device pixels or
    // more, its boxes and arrows large enough to be hit; a 16:9 window of that width leaves
    // the picture above it.
    const qreal r = devicePixelRatioF();
    return QSize(qCeil(1088 / r), qCeil(612 / r));
}

WindowPlace MainWindow::place() const {
    WindowPlace p = place_;
    p.mode = mode_;
    return p;
}

void MainWindow::remember_window() {
    if (mode_ != WindowMode::window || switching_ || !isVisible() ||
        windowState() != Qt::WindowNoState)
        return;
    place_.width = width();
    place_.height = height();
    if (!QtPlatform::wayland()) {
        place_.has_position = true;
        // The client area's place: the frame's, which the window manager adds around it, is
        // not known yet when a window is mapped again.
        place_.x = geometry().x();
        place_.y = geometry().y();
    }
    if (!place_file_.empty()) place_timer_.start();
}

void MainWindow::save_place() {
    place_timer_.stop();
    // Not written is not remembered: the next start opens as before (nothing to report).
    if (!place_file_.empty()) write_window_place(place_file_, place());
}

void MainWindow::open_in_window() {
    switching_ = true;
    setMinimumSize(minimum_window_size());
    setWindowFlags(Qt::Window);
    const QRect available = platform_.work_area();
    QSize size(place_.width, place_.height);
    if (size.width() <= 0 || size.height() <= 0)
        size = QSize(available.width() * 3 / 4, available.height() * 3 / 4);
    size = size.boundedTo(available.size()).expandedTo(minimumSize());
    platform_.show_in_window(*this);
    if (QtPlatform::wayland()) {
        resize(size);
    } else {
        QRect client(QPoint(place_.x, place_.y), size);
        bool on_a_screen = false;
        for (const QScreen* each : QGuiApplication::screens())
            on_a_screen = on_a_screen || each->availableGeometry().intersects(client);
        if (!place_.has_position || !on_a_screen) client.moveCenter(available.center());
        setGeometry(client);
    }
    switching_ = false;
}

void MainWindow::switch_mode() {
    remember_window();
    if (mode_ == WindowMode::full_screen) {
        mode_ = WindowMode::window;
        open_in_window();
    } else {
        mode_ = WindowMode::full_screen;
        switching_ = true;
        setMinimumSize(0, 0);
        full_screen();
        platform_.show_window(*this);
        switching_ = false;
    }
    activateWindow();
    fit_picture();
    save_place();
}

void MainWindow::start() {
    // The window's place is kept beside the history.
    place_file_ = choose_locations(platform_.executable_directory()).history + kWindowPlaceFile;
    place_ = read_window_place(place_file_);
    // The choice made before start(), else the configuration's, else the last run's.
    mode_ = chosen_mode_.value_or(editor_.configuration().window.value_or(place_.mode));
    execute([this] { editor_.start(); });
    screen_taken_ = QSize(platform_.screen_width(), platform_.screen_height());
    apply_fonts();
    if (mode_ == WindowMode::window)
        open_in_window();
    else
        platform_.show_window(*this);
    activateWindow();
    // The screen changes under the window: its size, orientation or scale, or the screen
    // itself (unplugged). The window follows it.
    auto follow = [this] { QTimer::singleShot(0, this, [this] { follow_screen(); }); };
    if (QWindow* w = windowHandle()) connect(w, &QWindow::screenChanged, this, follow);
    connect(qApp, &QGuiApplication::screenAdded, this, follow);
    connect(qApp, &QGuiApplication::screenRemoved, this, follow);
    follow_screen();
    execute([this] { editor_.on_activation(); });
    // The mode chosen, kept a moment after the window shows, even if the run is cut short.
    place_timer_.start();
}

// The tool panel laid out for a screen (at start-up, or for a new one): its fonts follow.
void MainWindow::apply_fonts() {
    font_ratio_ = devicePixelRatioF();
    for (Control* c : editor_.controls().tool_panel.children) {
        QWidget* w = widget(*c);
        w->setFont(qt_font(c->font));
        fit_font(*c, w, design_captions_[c]);
        show_state(*c, w);
    }
}

void MainWindow::full_screen() {
    // In a window, the window is framed and sized when it is shown.
    if (mode_ == WindowMode::window) return;
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setGeometry(screen_geometry());
}

// The screen the window is on, as the platform gives it.
QRect MainWindow::screen_geometry() const {
    const QScreen* s = screen();
    return QRect(s ? s->geometry().topLeft() : QPoint(),
                 QSize(platform_.screen_logical_width(), platform_.screen_logical_height()));
}

void MainWindow::follow_screen() {
    QScreen* s = screen();
    if (!s) return;
    if (s != screen_) {
        if (screen_) disconnect(screen_, nullptr, this, nullptr);
        screen_ = s;
        auto follow = [this] { QTimer::singleShot(0, this, [this] { follow_screen(); }); };
        connect(s, &QScreen::geometryChanged, this, follow);
        connect(s, &QScreen::logicalDotsPerInchChanged, this, follow);
        connect(s, &QScreen::physicalDotsPerInchChanged, this, follow);
        connect(s, &QScreen::primaryOrientationChanged, this, follow);
    }
    // Covering the screen, with or without a window manager (a Wayland compositor sizes a
    // full-screen window itself). A window stays as the user made it.
    const QRect g = screen_geometry();
    if (mode_ == WindowMode::full_screen && !QtPlatform::wayland() && geometry() != g)
        setGeometry(g);
    fit_picture();
}

// The tool panel is laid out for the window's width. The picture keeps its size, but for a
// full-screen window on a screen of a new size (changed under it, or another screen): the
// picture then takes the screen's device pixels. A window moved to another screen, or
// switched to full screen or back, keeps the picture as it is.
void MainWindow::fit_picture() {
    const QSize s = size();
    const qreal r = devicePixelRatioF();
    QSize pixels(editor_.picture().width(), editor_.picture().height());
    const QSize screen(platform_.screen_width(), platform_.screen_height());
    const bool covers =
        s == QSize(platform_.screen_logical_width(), platform_.screen_logical_height());
    if (mode_ == WindowMode::full_screen && covers && screen != screen_taken_) pixels = screen;
    if (mode_ == WindowMode::window || covers) screen_taken_ = screen;
    const int width = editor_.controls().client_width();
    execute([&] { editor_.resize(s.width(), s.height(), pixels.width(), pixels.height()); });
    // A new layout, or a new scale (the fonts' smallest size is in device pixels): the fonts
    // follow.
    if (editor_.controls().client_width() != width || r != font_ratio_) apply_fonts();
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    fit_picture();
    remember_window();
}

void MainWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    remember_window();
}

void MainWindow::confirm_close() {
    save_place();
    close_confirmed_ = true;
    if (help_) help_->allow_close();
}

// Closed from the window manager (Alt+F4, a close button): the question Escape asks; on yes the
// settings are written and the event loop ends.
void MainWindow::closeEvent(QCloseEvent* e) {
    // The end of the event loop closes the windows too: the question was asked then.
    if (close_confirmed_) {
        e->accept();
        return;
    }
    e->ignore();
    execute([this] { editor_.ask_to_quit(); });
}

void MainWindow::mouse_pressed(Qt::MouseButton b, QPoint p) {
    if (b != Qt::LeftButton && b != Qt::RightButton && b != Qt::MiddleButton) return;
    execute([&] { editor_.on_press(mouse_button(b), p.x(), p.y()); });
}

void MainWindow::mouse_moved(QPoint p, Qt::MouseButtons buttons) {
    const bool held = buttons & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
    execute([&] { editor_.on_move(p.x(), p.y(), held); });
}

void MainWindow::mouse_released(Qt::MouseButton b, QPoint p) {
    if (b != Qt::LeftButton && b != Qt::RightButton && b != Qt::MiddleButton) return;
    execute([&] { editor_.on_release(mouse_button(b), p.x(), p.y()); });
}

void MainWindow::mousePressEvent(QMouseEvent* e) {
    if (from_touch_or_pen(*e)) return;
    mouse_pressed(e->button(), picture_pixel(e->position()));
}

void MainWindow::mouseMoveEvent(QMouseEvent* e) {
    if (from_touch_or_pen(*e)) return;
    mouse_moved(picture_pixel(e->position()), e->buttons());
}

void MainWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (from_touch_or_pen(*e)) return;
    mouse_released(e->button(), picture_pixel(e->position()));
}

void MainWindow::at_bottom(QPointF at) {
    if (image_->mapTo(this, at).y() >= height() - 1)
        execute([this] { editor_.pointer_at_bottom(); });
}

void MainWindow::finger_down(qint64 id, QPointF at, quint64 time) {
    finger_times_[id] = time;
    at_bottom(at);
    const QPoint p = image_->pixel_at(at);
    execute([&] { editor_.touch_begin(id, p.x(), p.y()); });
}

void MainWindow::finger_moved(qint64 id, QPointF at) {
    at_bottom(at);
    const QPoint p = image_->pixel_at(at);
    execute([&] { editor_.touch_move(id, p.x(), p.y()); });
}

void MainWindow::finger_up(qint64 id, QPointF at, quint64 time) {
    const auto touched = finger_times_.find(id);
    const std::int64_t held = touched == finger_times_.end() ? 0 : between(touched->second, time);
    if (touched != finger_times_.end()) finger_times_.erase(touched);
    const QPoint p = image_->pixel_at(at);
    execute([&] { editor_.touch_end(id, p.x(), p.y(), held); });
}

void MainWindow::fingers_cancelled() {
    finger_times_.clear();
    execute([this] { editor_.touch_cancel(); });
}

void MainWindow::pen_down(QPointF at, qreal pressure, bool eraser, quint64 time) {
    pen_time_ = time;
    at_bottom(at);
    const QPoint p = image_->pixel_at(at);
    execute([&] { editor_.pen_press(p.x(), p.y(), pressure_of(pressure), eraser); });
}

// Hovering draws nothing; at the bottom row it brings the panel back, as the mouse does.
void MainWindow::pen_moved(QPointF at, qreal pressure) {
    at_bottom(at);
    if (!pen_time_) return;
    const QPoint p = image_->pixel_at(at);
    execute([&] { editor_.pen_move(p.x(), p.y(), pressure_of(pressure)); });
}

void MainWindow::pen_up(QPointF at, quint64 time) {
    if (!pen_time_) return;
    const std::int64_t held = between(*pen_time_, time);
    pen_time_.reset();
    const QPoint p = image_->pixel_at(at);
    execute([&] { editor_.pen_release(p.x(), p.y(), held); });
}

void MainWindow::give_focus(Control& c) {
    if (QWidget* w = widget(c)) w->setFocus(Qt::OtherFocusReason);
}

void MainWindow::repaint_picture() {
    synchronise();
    image_->repaint();
}

bool MainWindow::without_hint(const QWidget* w) const {
    if (!w || w == panel_ || !panel_->isAncestorOf(w)) return false;
    // The control under the pointer: the panel's child that holds the widget.
    while (w->parentWidget() != panel_) w = w->parentWidget();
    return w->toolTip().isEmpty();
}

bool MainWindow::is_ours(const QWidget* w) const {
    if (!w) return false;
    const QWidget* window = w->window();
    return window == this || (help_ && help_->frame() && window == help_->frame());
}

void MainWindow::handle_stop() {
    if (last_repaint_.elapsed() >= 100) {
        synchronise();
        last_repaint_.restart();
    }
    sweeping_ = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    sweeping_ = false;
}

void MainWindow::run_aside(const std::function<void()>& work) {
    QEventLoop loop;
    std::exception_ptr error;
    synchronise();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    running_aside_ = true;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Left when the work is done, or early when the whole program ends: the work's own
    // variables live on this stack, so it is waited for either way.
    loop.exec();
    worker.join();
    running_aside_ = false;
    QGuiApplication::restoreOverrideCursor();
    if (error) std::rethrow_exception(error);
}

// The pictures come at the screen's pace, each frame replaying what its time brought.
void MainWindow::show(Showing& s) {
    showing_ = true;
    show_ended_ = false;
    image_->show_instead(&s.picture());
    QEventLoop loop;
    QTimer frames;
    frames.setTimerType(Qt::PreciseTimer);
    connect(&frames, &QTimer::timeout, this, [&] {
        bool going = !show_ended_;
        if (going) {
            try {
                going = s.advance();
            } catch (...) {
                going = false;
            }
        }
        image_->show_instead(&s.picture());
        if (!going) loop.quit();
    });
    frames.start(16);
    loop.exec();
    frames.stop();
    image_->show_instead(nullptr);
    showing_ = false;
}

void MainWindow::drop_keys() {
    QCoreApplication::removePostedEvents(nullptr, QEvent::KeyPress);
    QCoreApplication::removePostedEvents(nullptr, QEvent::KeyRelease);
    // Keys still in the window system's queue were pressed before now: they are dropped
    // as they come.
    cut_off_ = timestamp_ + static_cast<unsigned long>(since_.elapsed());
}

bool MainWindow::eventFilter(QObject* o, QEvent* e) {
    const QEvent::Type t = e->type();
    QWidget* w = o->isWidgetType() ? static_cast<QWidget*>(o) : nullptr;
    const bool keyboard =
        t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride;
    const bool mouse = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
                       t == QEvent::MouseButtonDblClick || t == QEvent::MouseMove;
    const bool touch = is_touch(t), tablet = is_tablet(t);
    // The pen near the screen and away, sent to the application: it waits with the rest of
    // the input while a sweep, a long read or a replay holds the window.
    if (t == QEvent::TabletEnterProximity || t == QEvent::TabletLeaveProximity) {
        if (sweeping_ || running_aside_ || showing_) {
            held_events_.emplace_back(o, std::unique_ptr<QEvent>(e->clone()));
            return true;
        }
        if (t == QEvent::TabletEnterProximity)
            execute([this] { editor_.pen_near(); });
        else
            execute([this] { editor_.pen_away(); });
        return false;
    }
    // The rest of the touch and of the pen's stroke that ended the replay is the replay's, as
    // the click's is. A new touch, a new press of the pen, is the user's again.
    if (ending_touch_ && !showing_ && is_ours(w) && touch) {
        if (t != QEvent::TouchBegin) {
            if (t == QEvent::TouchEnd || t == QEvent::TouchCancel) ending_touch_ = false;
            e->accept();
            return true;
        }
        ending_touch_ = false;
    }
    if (ending_pen_ && !showing_ && is_ours(w) && tablet) {
        if (t != QEvent::TabletPress) {
            if (t == QEvent::TabletRelease) ending_pen_ = false;
            e->accept();
            return true;
        }
        ending_pen_ = false;
    }
    if (ending_click_ && !showing_ && is_ours(w) && mouse) {
        // The rest of the click that ended the replay (its moves, its release) is the
        // replay's: it reaches neither the picture nor the panel. A press with no other
        // button held is a new click: the end of the last one was lost.
        const auto buttons = static_cast<QMouseEvent*>(e)->buttons();
        const auto button = static_cast<QMouseEvent*>(e)->button();
        if (t != QEvent::MouseButtonPress || buttons != button) {
            if (t == QEvent::MouseButtonRelease && buttons == Qt::NoButton) ending_click_ = false;
            return true;
        }
        ending_click_ = false;
    }
    if (showing_ && is_ours(w)) {
        // Escape, a click, a touch or the pen pressed anywhere (on "stop" too) ends the
        // replay; nothing else the user does reaches the program meanwhile.
        const bool press =
            t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick ||
            t == QEvent::TouchBegin ||
            (t == QEvent::TabletPress && static_cast<QTabletEvent*>(e)->button() == Qt::LeftButton);
        if ((t == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) ||
            press) {
            if (!show_ended_ && press) {
                ending_click_ = mouse;
                ending_touch_ = touch;
                ending_pen_ = tablet;
            }
            show_ended_ = true;
        }
        if (t == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->buttons() == 0)
            ending_click_ = false;
        if (t == QEvent::TouchEnd || t == QEvent::TouchCancel) ending_touch_ = false;
        if (t == QEvent::TabletRelease) ending_pen_ = false;
        // Taken: Qt makes no mouse events of a touch or of the pen.
        if (touch || tablet) e->accept();
        if (e->isInputEvent() || keyboard) return true;
    }
    if (sweeping_ || running_aside_ || showing_) {
        if ((o == &slow_timer_ || o == &fast_timer_) && t == QEvent::Timer) return true;
        const bool wait =
            e->isInputEvent() || t == QEvent::Close || (t == QEvent::Resize && o == this);
        if (is_ours(w) && wait) {
            // Escape stops a sweep or a long drawing as "stop" does.
            if (sweeping_ && t == QEvent::KeyPress &&
                static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
                execute([this] { editor_.user_click(editor_.controls().stop_button); });
                return true;
            }
            if (keyboard) return true;
            const QWidget* stop = widget(editor_.controls().stop_button);
            const bool to_stop = sweeping_ && w == stop &&
                                 (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease);
            if (!to_stop) {
                held_events_.emplace_back(o, std::unique_ptr<QEvent>(e->clone()));
                if (touch || tablet) e->accept();
                return true;
            }
        }
    }
    if (!is_ours(w)) return false;
    if (t == QEvent::ToolTip && without_hint(w)) {
        // Qt would pass the request on to the tool panel, which would show its own hint.
        QToolTip::hideText();
        return true;
    }
    if (keyboard && cut_off_) {
        const auto& k = *static_cast<QKeyEvent*>(e);
        if (k.timestamp() != 0) {
            // Server times are milliseconds on 32 bits, which wrap around every 49 days:
            // compared by their difference. Keys come in order: once one is later, all are.
            const auto after = static_cast<std::int32_t>(static_cast<std::uint32_t>(k.timestamp()) -
                                                         static_cast<std::uint32_t>(*cut_off_));
            if (after <= 0) return true;
            cut_off_.reset();
        }
    }
    if (e->isInputEvent()) {
        timestamp_ = static_cast<QInputEvent*>(e)->timestamp();
        since_.restart();
    }
    const bool pointer = t == QEvent::MouseMove || t == QEvent::MouseButtonPress ||
                         t == QEvent::MouseButtonRelease || t == QEvent::Enter;
    if (pointer && w->window() == this) {
        // The pointer as the window last saw it, in device pixels: the position the program
        // reads, on every platform (Wayland tells a client no other).
        const QPointF p = t == QEvent::Enter ? static_cast<QEnterEvent*>(e)->scenePosition()
                                             : static_cast<QMouseEvent*>(e)->scenePosition();
        platform_.pointer_seen(picture_pixel(p));
        // The bottom edge of the screen brings back a tool panel that slid out of sight.
        if (t == QEvent::MouseMove && p.y() >= height() - 1)
            execute([this] { editor_.pointer_at_bottom(); });
        // A click on the window brings the keyboard back from a floating help panel.
        if (t == QEvent::MouseButtonPress && !isActiveWindow()) activateWindow();
    }
    // Key preview: the window sees the key once, where it is first delivered, not again as
    // the key goes up to the parents of a control that ignored it.
    if (t == QEvent::KeyPress) {
        auto& k = *static_cast<QKeyEvent*>(e);
        const bool bubbling_up = e == last_key_.event && last_key_.receiver &&
                                 w->isAncestorOf(last_key_.receiver) && k.key() == last_key_.key &&
                                 k.timestamp() == last_key_.timestamp;
        if (bubbling_up) return false;
        last_key_ = {e, w, k.key(), k.timestamp()};
        return key(k, w);
    }
    // The Ctrl key's release (once, not again on its way up to the parents): Ctrl alone arms
    // the centre's choice.
    if (t == QEvent::KeyRelease) {
        auto& k = *static_cast<QKeyEvent*>(e);
        if (k.key() != Qt::Key_Control || k.isAutoRepeat()) return false;
        if (e == last_release_.event && last_release_.receiver && w != last_release_.receiver &&
            w->isAncestorOf(last_release_.receiver) && k.timestamp() == last_release_.timestamp)
            return false;
        last_release_ = {e, w, k.timestamp()};
        // A field the user types into keeps its keys: its Ctrl went down unseen.
        const Control* c = control_of(w);
        if (!(c && editor_.takes_typing(*c))) execute([this] { editor_.key_up(keys::control); });
        return false;
    }
    return false;
}

const Control* MainWindow::control_of(const QWidget* w) const {
    for (; w; w = w->parentWidget())
        for (const auto& [c, widget] : widgets_)
            if (widget == w) return c;
    return nullptr;
}

bool MainWindow::key(QKeyEvent& k, QWidget* receiver) {
    const std::uint16_t code = key_code(k);
    // F11: full screen or in a window, a command of the window alone (the drawing does not
    // see it).
    if (code == keys::f11) {
        if (!k.isAutoRepeat()) switch_mode();
        return true;
    }
    // A field the user types into keeps its keys; Escape, Return and the F-keys still run
    // their commands.
    const Control* c = control_of(receiver);
    const bool typing = c && editor_.takes_typing(*c);
    if (!typing || Keyboard::command_while_typing(code))
        execute([&] { editor_.key_down(code, key_modifiers(k), k.isAutoRepeat()); });
    // Up and Down step the arrows of the number field that has the focus.
    if (code == keys::up || code == keys::down) {
        for (const PanelControls::NumberField& n : editor_.controls().number_fields()) {
            if (widget(n.field) != receiver) continue;
            execute([this, &n, code] { editor_.user_step(n.arrows, code == keys::up ? +1 : -1); });
            return true;
        }
    }
    const int char1252 = character_1252(k.text());
    if (char1252 < 0) return false;
    char ch = static_cast<char>(char1252);
    if (!typing || Keyboard::command_while_typing(code)) {
        execute([&] { editor_.character_typed(ch); });
        if (ch == 0) return true;  // swallowed: the control receives nothing
    }
    for (const PanelControls::NumberField& n : editor_.controls().number_fields()) {
        if (widget(n.field) != receiver || !n.field.on_character) continue;
        execute([&] { editor_.field_character(n.field, ch); });
        if (ch == 0) return true;
    }
    return false;
}

}  // namespace velimo
