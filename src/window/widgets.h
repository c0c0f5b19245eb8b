// SPDX-License-Identifier: GPL-3.0-or-later
// The widgets of the window that Qt does not have as such: the panel buttons, the up-down
// arrows, the picture, the tool panel and the help panel that can float in a frame of its own.
#pragma once

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "panel/controls.h"
#include "pixels/picture.h"
#include "symmetry/centre_mark.h"

#include <QAbstractButton>
#include <QImage>

class QRadioButton;
class QStyle;
class QButtonGroup;
class QToolButton;

namespace velimo {

QFont qt_font(const Font& p);
// The device pixel under a pointer at this logical position: what the picture is drawn in.
QPoint pixel_under(QPointF position, qreal ratio);
// How many pixels the control's design caption (and, for an option group, its options)
// needs beyond its box with the widget's font; 0 or less when it fits.
int overflow(const Control& c, QWidget* w, const QString& caption);
// The widget's font made smaller, pixel by pixel, until its design caption fits (only where
// the face found is wider than the design's).
void fit_font(const Control& c, QWidget* w, const QString& caption);
QColor qt_colour(Colour c);
// The style of the option buttons and check boxes: their indicator no larger than the
// widget's "velimo_indicateur" property, so that a tool panel scaled down keeps it whole.
QStyle* indicator_style();
// Sets the largest indicator a widget of that style may draw.
void limit_indicator(QWidget* w, int size);
// The indicator that goes with a font: the style's own at the design's 11 pixels, smaller
// with a smaller font.
int indicator_size(const QFont& font);

// A raised panel with a centred caption that reacts to a click.
class ButtonView : public QFrame {
    Q_OBJECT
public:
    ButtonView(Button& model, QWidget* parent);
    // The caption it paints.
    QString caption() const;
    // A picture painted in place of the caption (a null image: the caption), in device pixels,
    // one to one in the middle of the button.
    void set_picture(const QImage& picture);
    const QImage& picture() const { return picture_; }
signals:
    void click();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    Button& model_;
    bool pressed_ = false;
    QImage picture_;
};

// The margin between a picture tile's edge and its picture (logical pixels): the ring that
// shows the option chosen.
inline constexpr int kTileMargin = 4;
// The size of the picture a tile of this size shows, in device pixels.
QSize tile_picture_size(QSize tile, qreal ratio);

// One choice of a group shown as a picture: a click (or a touch, which Qt makes a click of)
// chooses it; the chosen one has a ring around its picture. Its picture is in device pixels,
// painted one to one kTileMargin inside its edges.
class PictureTile : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureTile(QWidget* parent);
    void set_picture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    // Where its picture is painted, in the tile's logical pixels.
    QRect picture_rect() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage picture_;
};

// The options of a group, or the lines of the pen-mode list, as picture tiles in a grid of
// `rows` rows filled row by row; its tiles share its box, 2 pixels from each other's.
class PictureGridView : public QWidget {
    Q_OBJECT
public:
    // One tile per name: its tooltip and what a screen reader says of it.
    PictureGridView(const std::vector<std::string>& names, int rows, QWidget* parent);
    int count() const { return static_cast<int>(tiles_.size()); }
    PictureTile* tile(int i) const { return tiles_.at(static_cast<std::size_t>(i)); }
    void show_selection(int index);
    // The size of each tile as the grid lays them out now (logical pixels).
    QSize tile_size() const;
signals:
    void chosen(int index);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    std::vector<PictureTile*> tiles_;
    int rows_;
};

// A static text that keeps the pointer's events to itself, as the panel's surface under it
// is not bare.
class LabelView : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// A number field that only its arrows change: it takes no typing and does not look as if it
// did (no caret, no selection, the arrow pointer). The pointer selects nothing in it; a press
// on it is signalled, so that the window gives the keys back to its commands. Tab still reaches
// it, where Up and Down step its arrows.
class ReadOnlyFieldView : public QLineEdit {
    Q_OBJECT
public:
    explicit ReadOnlyFieldView(QWidget* parent);
signals:
    void pressed();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// The pen-mode list. Its list closed (a line chosen or not), it tells so, so that the window
// gives the keys back to its commands: Space then toggles the panel instead of opening the
// list again.
class PenModeListView : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void hidePopup() override;
signals:
    void closed();
};

// The two arrows of an up-down control.
class ArrowsView : public QWidget {
    Q_OBJECT
public:
    explicit ArrowsView(QWidget* parent);
signals:
    void step(int delta);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};

// A framed column of mutually exclusive options.
class OptionsView : public QGroupBox {
    Q_OBJECT
public:
    OptionsView(OptionGroup& model, QWidget* parent);
    void show_selection();
    bool contains_widget(const QWidget* w) const;
    QRadioButton* button(int i) const { return buttons_.at(static_cast<std::size_t>(i)); }
    // The area inside the frame, below its top line and its caption, that the options share.
    QRect options_area() const;
    int frame_line() const;
signals:
    void chosen_path(int index);

protected:
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void dispose();
    OptionGroup& model_;
    std::vector<QRadioButton*> buttons_;
};

// A mouse event that a finger or the pen made (Qt's or the window system's): the finger and
// the pen draw as themselves, not a second time as the mouse.
bool from_touch_or_pen(const QMouseEvent& e);

// The picture, one to one at the top left of the picture area, or scaled to fit a window
// (drawn smoothly, so that a thin line stays visible). The mouse is reported in picture pixels, the
// fingers and the pen in logical positions (`pixel_at` gives their picture pixels), with the
// time of their events (ms).
class PictureView : public QWidget {
    Q_OBJECT
public:
    PictureView(const Picture& image, QWidget* parent);
    // The centre's mark over the picture, or none.
    void show_mark(const CentreMark& mark);
    // Another picture shown in place of the drawing (a replay), or the drawing again.
    void show_instead(const Picture* other);
    // Picture pixels to a logical pixel of the view: the device pixel ratio when the picture
    // is shown one to one, more when it is shown smaller.
    void set_pixels_per_point(qreal r) {
        if (r == pixels_per_point_) return;
        pixels_per_point_ = r;
        update();
    }
    qreal pixels_per_point() const { return pixels_per_point_; }
    // Shown at another scale than one picture pixel to one device pixel.
    bool scaled() const { return pixels_per_point_ != devicePixelRatioF(); }
    // Made smaller by the mean of the pixels under each of the view's (at a desktop scale of
    // 1), rather than by Qt's smoothing.
    bool averaged() const {
        return scaled() && devicePixelRatioF() == 1 && pixels_per_point_ > 1 &&
               pixels_per_point_ <= 7;
    }
    // The view's pixels around a changed one that its change reaches: Qt's smoothing reads
    // the pixels beside each.
    int smoothing_margin() const { return scaled() && !averaged() ? 1 : 0; }
    // The picture pixel under a logical position of the view.
    QPoint pixel_at(QPointF position) const { return pixel_under(position, pixels_per_point_); }
signals:
    void mouse_pressed(Qt::MouseButton button, QPoint p);
    void mouse_moved(QPoint p, Qt::MouseButtons buttons);
    void mouse_released(Qt::MouseButton button, QPoint p);
    // A finger touched, moved, lifted; the screen gave the fingers up.
    void finger_down(qint64 id, QPointF at, quint64 time);
    void finger_moved(qint64 id, QPointF at);
    void finger_up(qint64 id, QPointF at, quint64 time);
    void fingers_cancelled();
    // The pen's tip (or eraser) pressed with this pressure (0 to 1), moved (pressed or
    // hovering), released.
    void pen_down(QPointF at, qreal pressure, bool eraser, quint64 time);
    void pen_moved(QPointF at, qreal pressure);
    void pen_up(QPointF at, quint64 time);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void draw_mark(QPainter& p);
    // The picture made smaller over a rectangle of the view, into 32-bit pixels whose rows are
    // `step` bytes apart (the view's top left at `bits`): each pixel of the view the mean of
    // the picture's pixels under it, in the parts of them it covers.
    void scale_down(const QRect& zone, uchar* bits, qsizetype step);
    const Picture& shown() const { return other_ ? *other_ : image_; }
    // The picture's pixels under each column and each row of the view, with the part of each
    // that the view's pixel covers (in 1/256).
    struct Taps {
        int first = 0, count = 0;
        std::uint16_t weight[8] = {};
    };
    std::vector<Taps> column_taps_, row_taps_;
    QSize taps_for_;
    qreal taps_scale_ = 0;
    QImage scaled_;
    const Picture& image_;
    const Picture* other_ = nullptr;
    CentreMark mark_;
    qreal pixels_per_point_ = 1;
};

// The tool panel; its bare surface reports pointer moves and presses.
class ToolPanelView : public QFrame {
    Q_OBJECT
public:
    explicit ToolPanelView(QWidget* parent);
signals:
    void hovered(QPoint p);
    void pressed(Qt::MouseButton button, QPoint p);

protected:
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
};

// The help panel. Dragged by its bare surface, it leaves the window and floats in a
// small frame of its own, which the same drag then moves.
class HelpPanelView : public QFrame {
    Q_OBJECT
public:
    explicit HelpPanelView(QWidget* window);
    bool floating() const { return frame_ != nullptr; }
    // Moved by the user inside the window: its place is the user's from then on.
    bool moved() const { return moved_; }
    QWidget* frame() const { return frame_; }
    void show_state(bool visible);
    // The program ends: the floating frame closes like any window (a frame that refused
    // would keep the event loop running).
    void allow_close() { close_allowed_ = true; }
signals:
    // The floating frame was closed by the window manager.
    void closed();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void detach(QPoint global);
    QWidget* window_;
    QWidget* frame_ = nullptr;
    QPoint press_origin_;
    QPoint grab_point_;
    bool dragging_ = false;
    bool pressed_ = false;
    bool moved_ = false;
    bool close_allowed_ = false;
};

}  // namespace velimo
