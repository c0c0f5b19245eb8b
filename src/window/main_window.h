// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: a view over the editor. It makes one widget per control model, forwards
// the user's input as handler calls, shows what the models and the picture become, and
// shows a failure's French text in a message box where it dispatches events.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/window_mode.h"
#include "editor/editor.h"
#include "storage/window_place.h"
#include "window/qt_platform.h"
#include "window/widgets.h"

namespace velimo {

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // `configuration`: what a grown-up set (storage/configuration.h).
    explicit MainWindow(QtPlatform& platform, Configuration configuration = {});
    ~MainWindow() override;

    Editor& editor() { return editor_; }
    // How the window opens, chosen before start(): without a choice, as it was at the end of
    // the last run (remembered beside the history), full screen the first time.
    void choose_mode(std::optional<WindowMode> mode) { chosen_mode_ = mode; }
    // Creation, then the window shown full screen or in a window, then its activation.
    void start();
    WindowMode mode() const { return mode_; }
    // F11: full screen to a window at its remembered size (and place, where the window
    // system lets it be placed), or back. The picture stays as it is.
    void switch_mode();
    // The smallest window in which the tool panel can still be read and used.
    QSize minimum_window_size() const;
    // The picture is shown at another scale than one picture pixel to one device pixel.
    bool scaled() const;
    // The picture pixel under a position of the window, and the screen position over a
    // picture pixel's middle.
    QPoint picture_pixel(QPointF window_position) const;
    QPoint global_position_of(Point pixel) const;
    // What will be remembered of the window for the next start.
    WindowPlace place() const;
    // Runs a handler of the editor: a failure shows its text, and the picture's changes are
    // put on screen.
    // Runs the timers whose ticks can change something now (an auto-hide armed, the panel
    // sliding), stops the others: a program left alone is woken by nothing.
    void update_timers();
    // The caret's blinking for the widget that has the focus now.
    void steady_caret_for(QWidget* focused);
    void execute(const std::function<void()>& f);

    // Services of the platform.
    void full_screen();
    void give_focus(Control& c);
    void repaint_picture();
    void handle_stop();
    void show(Showing& s);
    void run_aside(const std::function<void()>& work);
    void drop_keys();
    // The user said yes to "Quitter ?": the window (and a floating help panel's frame)
    // closes without asking again.
    void confirm_close();

    // The widget of a control model (window tests).
    QWidget* widget(const Control& c) const;
    // The picture tiles of a group or of the pen-mode list, shown in place of its widget in the
    // picture panels (nothing for another control).
    PictureGridView* picture_grid(const Control& c) const;
    // What a screen reader says of a control: its spoken name, else its hint, else its caption.
    static std::string spoken_name(const Control& c);
    // The colours of the symmetries' thumbnails.
    static constexpr Colour kThumbnailPen = rgb(255, 255, 0), kThumbnailBackground = colours::black;
    PictureView* picture_view() const { return image_; }
    // Whether the window runs this timer now (it stops one whose ticks would change nothing).
    bool timer_running(const Timer& t) const {
        return (&t == &editor_.controls().fast_timer ? fast_timer_ : slow_timer_).isActive();
    }
    QWidget* picture_area() const { return picture_area_; }
    HelpPanelView* help_panel() const { return help_; }

protected:
    // Key preview, and the input held back while a colouring sweep runs.
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void mouse_pressed(Qt::MouseButton b, QPoint p);
    void mouse_moved(QPoint p, Qt::MouseButtons buttons);
    void mouse_released(Qt::MouseButton b, QPoint p);
    // The fingers and the pen on the picture (logical positions in the picture's view).
    void finger_down(qint64 id, QPointF at, quint64 time);
    void finger_moved(qint64 id, QPointF at);
    void finger_up(qint64 id, QPointF at, quint64 time);
    void fingers_cancelled();
    void pen_down(QPointF at, qreal pressure, bool eraser, quint64 time);
    void pen_moved(QPointF at, qreal pressure);
    void pen_up(QPointF at, quint64 time);
    // A finger or the pen at the screen's bottom row brings back a panel that slid away, as
    // the mouse there does.
    void at_bottom(QPointF at);
    bool key(QKeyEvent& k, QWidget* receiver);
    // The control whose widget is w or holds it.
    const Control* control_of(const QWidget* w) const;
    bool is_ours(const QWidget* w) const;
    // A widget of the tool panel whose control has no hint to show.
    bool without_hint(const QWidget* w) const;
    void build();
    QWidget* make(Control& c, QWidget* parent);
    void bind(Control& c, QWidget* w);
    void show_state(Control& c, QWidget* w);
    void update_hints();
    void synchronise();
    // The panel shown in the mode of its model: the pictures drawn for the controls' sizes and
    // the settings they show, redrawn when those change.
    void show_panel_mode();
    void draw_pictures();
    void apply_fonts();
    // The window covers its screen again, and the picture takes its size.
    void follow_screen();
    void fit_picture();
    QRect screen_geometry() const;
    // The window framed, at its remembered size and place.
    void open_in_window();
    // The window's size and place, as a window, kept for the next start; written soon after
    // a change, at F11 and at the end.
    void remember_window();
    void save_place();
    // Where the picture lies in the window (logical pixels) and its picture pixels per
    // logical pixel.
    void place_picture();

    QtPlatform& platform_;
    Editor editor_;
    QWidget* picture_area_ = nullptr;
    PictureView* image_ = nullptr;
    ToolPanelView* panel_ = nullptr;
    HelpPanelView* help_ = nullptr;
    std::map<const Control*, QWidget*> widgets_;
    std::map<const Control*, PictureGridView*> grids_;
    // The mode the panel's widgets show, and what their pictures were last drawn for.
    PanelMode shown_mode_ = PanelMode::words;
    std::string pictures_drawn_for_, swatches_drawn_for_;
    // The captions as designed, which the fonts are fitted to (some change at run time).
    std::map<const Control*, QString> design_captions_;
    QTimer slow_timer_, fast_timer_;
    // Since each timer's countdown started: a timer stopped while its ticks would change
    // nothing resumes on the same beat.
    QElapsedTimer slow_beat_, fast_beat_;

    QMetaObject::Connection focus_connection_;
    // The pen-mode list's popup closes as the list is destroyed: that must not reach a window
    // being destroyed either.
    QMetaObject::Connection pen_list_connection_;
    QPointer<QScreen> screen_;
    qreal font_ratio_ = 0;  // the scale the fonts were fitted at
    int depth_ = 0;
    bool close_confirmed_ = false;
    std::optional<WindowMode> chosen_mode_;
    WindowMode mode_ = WindowMode::full_screen;
    // The window's size and place as a window; its file, once started.
    WindowPlace place_;
    std::string place_file_;
    QTimer place_timer_;
    bool switching_ = false;
    // The screen's size (device pixels) the picture was last made for or shown on: a new one
    // under a full-screen window is a new screen, whose size the picture takes.
    QSize screen_taken_;

    // Timestamp of the input event being handled, and the time since it came.
    unsigned long timestamp_ = 0;
    QElapsedTimer since_;
    // Keys pressed up to this time (the end of a sweep) are dropped.
    std::optional<unsigned long> cut_off_;
    // Inside a sweep: only clicks on "stop" go through; other input waits for the end.
    bool sweeping_ = false;
    // Pictures shown in place of the drawing; the user asked for the drawing again.
    bool showing_ = false, show_ended_ = false;
    // The click that ended the replay is not over yet: its release is still to come. So too
    // the touch and the pen's stroke that ended it.
    bool ending_click_ = false, ending_touch_ = false, ending_pen_ = false;
    // When each finger on the picture touched, and the pen pressed (the events' clock, ms).
    std::map<qint64, quint64> finger_times_;
    std::optional<quint64> pen_time_;
    // While a long read runs on another thread: no input goes through, all of it waits.
    bool running_aside_ = false;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_events_;
    QElapsedTimer last_repaint_;
    // The key press last handled, to tell it from its way up to the parents.
    struct {
        const QEvent* event = nullptr;
        QPointer<QWidget> receiver;
        int key = 0;
        unsigned long timestamp = 0;
    } last_key_;
    // The Ctrl key's release last handled.
    struct {
        const QEvent* event = nullptr;
        QPointer<QWidget> receiver;
        unsigned long timestamp = 0;
    } last_release_;
};

}  // namespace velimo
