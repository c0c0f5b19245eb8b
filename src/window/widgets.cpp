// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPointingDevice>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyle>
#include <QTabletEvent>
#include <QToolButton>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "formats/qt_image.h"
#include "window/qt_platform.h"

namespace velimo {

QFont qt_font(const Font& p) {
    QFont f;
    // The design's face, else a narrow one whose captions fit the design's boxes at the
    // design's heights.
    f.setFamilies({"MS Sans Serif", "Liberation Sans Narrow", "DejaVu Sans Condensed",
                   "DejaVu Sans", "Sans Serif"});
    f.setPixelSize(p.height);
    f.setBold(p.bold);
    return f;
}

QPoint pixel_under(QPointF position, qreal ratio) {
    // A position that is a device pixel's corner comes back a hair below it from the
    // division by the ratio; the pixel is the one whose corner it is.
    return QPoint(qFloor(position.x() * ratio + 1e-4), qFloor(position.y() * ratio + 1e-4));
}

QColor qt_colour(Colour c) {
    return QColor(red_of(c), green_of(c), blue_of(c));
}

int overflow(const Control& c, QWidget* w, const QString& caption) {
    const QFontMetrics fm(w->font());
    switch (c.kind()) {
        case ControlKind::button:
            return fm.horizontalAdvance(caption) + 4 - c.width();
        case ControlKind::label:
            return fm.horizontalAdvance(caption) - c.width();
        case ControlKind::check_box:
            return fm.horizontalAdvance(caption) + w->sizeHint().width() -
                   fm.horizontalAdvance(static_cast<QAbstractButton*>(w)->text()) - c.width();
        case ControlKind::options: {
            auto* group = static_cast<OptionsView*>(w);
            int worst = fm.horizontalAdvance(caption) + 12 - c.width();
            const auto& model = static_cast<const OptionGroup&>(c);
            const int n = static_cast<int>(model.options.size());
            for (int i = 0; i < n; ++i) {
                QRadioButton* b = group->button(i);
                worst = std::max(worst, b->sizeHint().width() - (c.width() - 6));
            }
            // Each option's text within its row, below the frame's top line.
            if (n > 0) worst = std::max(worst, fm.height() - group->options_area().height() / n);
            return worst;
        }
        default:
            return 0;
    }
}

void fit_font(const Control& c, QWidget* w, const QString& caption) {
    QFont f = w->font();
    // A check box's indicator goes with its font (an option group sees to its own).
    auto indicator = [&] {
        if (c.kind() == ControlKind::check_box)
            limit_indicator(w, std::min(c.height(), indicator_size(w->font())));
    };
    indicator();
    // Legible: at least 8 device pixels, and 6 logical ones where the scale is small.
    const int floor_of = std::min(6, qCeil(8 / w->devicePixelRatioF()));
    while (overflow(c, w, caption) > 0 && f.pixelSize() > floor_of) {
        f.setPixelSize(f.pixelSize() - 1);
        w->setFont(f);
        indicator();
    }
}

namespace {
class IndicatorStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
        const int base = QProxyStyle::pixelMetric(m, o, w);
        const bool indicator = m == PM_ExclusiveIndicatorWidth ||
                               m == PM_ExclusiveIndicatorHeight || m == PM_IndicatorWidth ||
                               m == PM_IndicatorHeight;
        const bool space = m == PM_RadioButtonLabelSpacing || m == PM_CheckBoxLabelSpacing;
        if (!w || (!indicator && !space)) return base;
        const QVariant t = w->property("velimo_indicator");
        if (!t.isValid()) return base;
        const int limit = std::max(1, t.toInt());
        const int full = QProxyStyle::pixelMetric(m == PM_RadioButtonLabelSpacing ||
                                                          m == PM_ExclusiveIndicatorWidth ||
                                                          m == PM_ExclusiveIndicatorHeight
                                                      ? PM_ExclusiveIndicatorHeight
                                                      : PM_IndicatorHeight,
                                                  o, w);
        if (limit >= full) return base;
        // A smaller indicator, and the space beside it in proportion.
        return indicator ? limit : std::max(1, base * limit / full);
    }
};
}  // namespace

QStyle* indicator_style() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new IndicatorStyle(QApplication::style()->name());
        style->setParent(qApp);
    }
    return style;
}

int indicator_size(const QFont& font) {
    const int full = indicator_style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight);
    return std::max(1, qRound(full * font.pixelSize() / 11.0));
}

void limit_indicator(QWidget* w, int size) {
    if (w->property("velimo_indicator").toInt() == size) return;
    w->setProperty("velimo_indicator", size);
    w->updateGeometry();
    w->update();
}

// ---- ButtonView ----

ButtonView::ButtonView(Button& model, QWidget* parent) : QFrame(parent), model_(model) {
    setFocusPolicy(Qt::NoFocus);
}

QString ButtonView::caption() const {
    return QString::fromStdString(model_.caption());
}

void ButtonView::set_picture(const QImage& picture) {
    picture_ = picture;
    update();
}

void ButtonView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, qt_colour(model_.colour()));
    const QColor light = pressed_ ? QColor(64, 64, 64) : QColor(255, 255, 255);
    const QColor dark = pressed_ ? QColor(255, 255, 255) : QColor(64, 64, 64);
    p.setPen(light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    if (!picture_.isNull()) {
        // One to one, in the middle: the picture's pixels as they were drawn.
        QImage shown = picture_;
        const qreal ratio = devicePixelRatioF();
        shown.setDevicePixelRatio(ratio);
        const QSizeF logical = QSizeF(shown.size()) / ratio;
        const QPointF corner((width() - logical.width()) / 2, (height() - logical.height()) / 2);
        p.drawImage(QPointF(std::round(corner.x()), std::round(corner.y())), shown);
        return;
    }
    p.setPen(qt_colour(model_.text_colour));
    p.setFont(font());
    p.drawText(r, Qt::AlignCenter, caption());
}

// ---- PictureTile ----

QSize tile_picture_size(QSize tile, qreal ratio) {
    const int w = std::max(0, tile.width() - 2 * kTileMargin),
              h = std::max(0, tile.height() - 2 * kTileMargin);
    return QSize(qRound(w * ratio), qRound(h * ratio));
}

PictureTile::PictureTile(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setAutoExclusive(false);
    setFocusPolicy(Qt::NoFocus);
}

void PictureTile::set_picture(const QImage& picture) {
    picture_ = picture;
    update();
}

QRect PictureTile::picture_rect() const {
    return rect().adjusted(kTileMargin, kTileMargin, -kTileMargin, -kTileMargin);
}

void PictureTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The chosen one in a dark ring with a light one inside it, the others in a faint line.
    if (isChecked()) {
        p.fillRect(rect(), QColor(0, 0, 0));
        p.fillRect(rect().adjusted(2, 2, -2, -2), QColor(255, 255, 255));
    } else if (isDown()) {
        p.fillRect(rect(), QColor(90, 90, 90));
    } else {
        p.setPen(QColor(0, 0, 0, 70));
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    if (picture_.isNull()) return;
    QImage shown = picture_;
    shown.setDevicePixelRatio(devicePixelRatioF());
    p.drawImage(QPointF(kTileMargin, kTileMargin), shown);
}

// ---- PictureGridView ----

PictureGridView::PictureGridView(const std::vector<std::string>& names, int rows, QWidget* parent)
    : QWidget(parent), rows_(std::max(1, rows)) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto* t = new PictureTile(this);
        const QString name = QString::fromStdString(names[i]);
        t->setToolTip(name);
        t->setAccessibleName(name);
        t->setObjectName(QString("tile_%1").arg(i));
        connect(t, &QAbstractButton::clicked, this,
                [this, i] { emit chosen(static_cast<int>(i)); });
        tiles_.push_back(t);
    }
}

QSize PictureGridView::tile_size() const {
    const int columns = std::max(1, (count() + rows_ - 1) / rows_);
    return QSize(std::max(1, width() / columns - 4), std::max(1, height() / rows_ - 4));
}

void PictureGridView::resizeEvent(QResizeEvent*) {
    const int columns = std::max(1, (count() + rows_ - 1) / rows_);
    const QSize t = tile_size();
    for (int i = 0; i < count(); ++i) {
        const int column = i % columns, row = i / columns;
        tile(i)->setGeometry(column * width() / columns + 2, row * height() / rows_ + 2, t.width(),
                             t.height());
    }
}

void PictureGridView::show_selection(int index) {
    for (int i = 0; i < count(); ++i) {
        QSignalBlocker blocker(tile(i));
        tile(i)->setChecked(i == index);
    }
}

void ButtonView::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
    }
    e->accept();
}

void ButtonView::mouseReleaseEvent(QMouseEvent* e) {
    const bool whole_click =
        pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    update();
    e->accept();
    if (whole_click) emit click();
}

// ---- Label ----

void LabelView::mousePressEvent(QMouseEvent* e) {
    e->accept();
}
void LabelView::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
}
void LabelView::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
}

// ---- ReadOnlyFieldView ----

ReadOnlyFieldView::ReadOnlyFieldView(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setFocusPolicy(Qt::TabFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setCursor(Qt::ArrowCursor);
    setAcceptDrops(false);
    setDragEnabled(false);
}

void ReadOnlyFieldView::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // Reached by Tab: the text is not selected, as it would be in a field to type into.
    deselect();
}

// The pointer's events stay here (the panel under it is not bare) and do nothing.
void ReadOnlyFieldView::mousePressEvent(QMouseEvent* e) {
    e->accept();
    emit pressed();
}
void ReadOnlyFieldView::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
}
void ReadOnlyFieldView::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
}
void ReadOnlyFieldView::mouseDoubleClickEvent(QMouseEvent* e) {
    e->accept();
    emit pressed();
}

// ---- PenModeListView ----

void PenModeListView::hidePopup() {
    // Only a list that was open closes: the combo box also hides its popup as it is
    // destroyed, with the window around it half gone.
    const bool open = view() && view()->isVisible();
    QComboBox::hidePopup();
    if (open) emit closed();
}

// ---- ArrowsView ----

ArrowsView::ArrowsView(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(up_, &QToolButton::clicked, this, [this] { emit step(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { emit step(-1); });
}

namespace {

// A filled triangle pointing up or down, about half the button's side, for a large arrow.
QIcon large_arrow(bool up, int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0));
    const qreal w = side, top = up ? side * 0.2 : side * 0.8, base = up ? side * 0.8 : side * 0.2;
    const QPointF corners[] = {{w / 2, top}, {w * 0.9, base}, {w * 0.1, base}};
    p.drawPolygon(corners, 3);
    return QIcon(pixmap);
}

}  // namespace

void ArrowsView::resizeEvent(QResizeEvent*) {
    const int h = height() / 2;
    up_->setGeometry(0, 0, width(), h);
    down_->setGeometry(0, h, width(), height() - h);
    // A button a hand can hit shows an arrow as large as itself (the style's stays small).
    const int side = std::min(width(), h) / 2;
    const bool large = side >= 20;
    up_->setArrowType(large ? Qt::NoArrow : Qt::UpArrow);
    down_->setArrowType(large ? Qt::NoArrow : Qt::DownArrow);
    up_->setIcon(large ? large_arrow(true, side) : QIcon());
    down_->setIcon(large ? large_arrow(false, side) : QIcon());
    up_->setIconSize(QSize(side, side));
    down_->setIconSize(QSize(side, side));
}

// ---- OptionsView ----

OptionsView::OptionsView(OptionGroup& model, QWidget* parent) : QGroupBox(parent), model_(model) {
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (std::size_t i = 0; i < model.options.size(); ++i) {
        auto* b = new QRadioButton(QString::fromStdString(model.options[i]), this);
        b->setStyle(indicator_style());
        group->addButton(b, static_cast<int>(i));
        buttons_.push_back(b);
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int i) { emit chosen_path(i); });
}

// The frame's top line runs through the middle of the caption, as a radio group draws it;
// without a caption, along the top edge.
int OptionsView::frame_line() const {
    return title().isEmpty() ? 0 : fontMetrics().height() / 2;
}

// Inside the frame's lines, below its top line and below the caption, a pixel from each line.
QRect OptionsView::options_area() const {
    const int top = title().isEmpty() ? 3 : fontMetrics().height() + 1;
    return QRect(QPoint(3, top), QPoint(width() - 4, height() - 4));
}

void OptionsView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm = fontMetrics();
    const QRect title_rect(6, 0, title().isEmpty() ? 0 : fm.horizontalAdvance(title()) + 4,
                           fm.height());
    // Etched lines that show on any colour of the panel; the caption interrupts the top one.
    QRegion below_title(rect());
    below_title -= title_rect;
    p.setClipRegion(below_title);
    const QRect frame = rect().adjusted(0, frame_line(), -2, -2);
    p.setPen(QColor(0, 0, 0, 90));
    p.drawRect(frame);
    p.setPen(QColor(255, 255, 255, 110));
    p.drawRect(frame.translated(1, 1));
    p.setClipping(false);
    if (!title().isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(title_rect, Qt::AlignCenter, title());
    }
}

void OptionsView::resizeEvent(QResizeEvent*) {
    dispose();
}

void OptionsView::changeEvent(QEvent* e) {
    QGroupBox::changeEvent(e);
    if (e->type() == QEvent::FontChange) dispose();
}

// The options share the area inside the frame, one row each, as a radio group lays them out:
// the first one below the frame's top line, each indicator no taller than its row.
void OptionsView::dispose() {
    const int n = static_cast<int>(buttons_.size());
    if (n == 0) return;
    const QRect zone = options_area();
    const int row_height = std::max(zone.height() / n, 1);
    const int indicator = std::min(row_height, indicator_size(font()));
    for (int i = 0; i < n; ++i) {
        QRadioButton* b = buttons_[static_cast<std::size_t>(i)];
        b->setGeometry(zone.left(), zone.top() + i * zone.height() / n, zone.width(), row_height);
        limit_indicator(b, indicator);
    }
}

void OptionsView::show_selection() {
    const int i = model_.index();
    for (std::size_t k = 0; k < buttons_.size(); ++k) {
        QRadioButton* b = buttons_[k];
        const bool ticked = static_cast<int>(k) == i;
        if (b->isChecked() == ticked) continue;
        QSignalBlocker blocker(b);
        if (!ticked) {
            // An exclusive group refuses to uncheck its checked button by itself.
            b->group()->setExclusive(false);
            b->setChecked(false);
            b->group()->setExclusive(true);
        } else {
            b->setChecked(true);
        }
    }
}

bool OptionsView::contains_widget(const QWidget* w) const {
    for (const QRadioButton* b : buttons_)
        if (b == w) return true;
    return w == this;
}

// ---- PictureView ----

bool from_touch_or_pen(const QMouseEvent& e) {
    if (e.source() != Qt::MouseEventNotSynthesized) return true;
    const QPointingDevice* d = e.pointingDevice();
    if (!d) return false;
    switch (d->type()) {
        case QInputDevice::DeviceType::TouchScreen:
        case QInputDevice::DeviceType::Stylus:
        case QInputDevice::DeviceType::Airbrush:
        case QInputDevice::DeviceType::Puck:
            return true;
        default:
            return false;
    }
}

PictureView::PictureView(const Picture& image, QWidget* parent) : QWidget(parent), image_(image) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The fingers come as touches: accepted, Qt makes no mouse of them.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMouseTracking(true);
}

// Every touch and pen event is taken here, so that Qt makes no mouse events of them.
bool PictureView::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: {
            const auto& t = *static_cast<QTouchEvent*>(e);
            for (const QEventPoint& p : t.points()) {
                switch (p.state()) {
                    case QEventPoint::State::Pressed:
                        emit finger_down(p.id(), p.position(), t.timestamp());
                        break;
                    case QEventPoint::State::Updated:
                        emit finger_moved(p.id(), p.position());
                        break;
                    case QEventPoint::State::Released:
                        emit finger_up(p.id(), p.position(), t.timestamp());
                        break;
                    case QEventPoint::State::Stationary:
                    case QEventPoint::State::Unknown:
                        break;
                }
            }
            e->accept();
            return true;
        }
        case QEvent::TouchCancel:
            emit fingers_cancelled();
            e->accept();
            return true;
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease: {
            const auto& t = *static_cast<QTabletEvent*>(e);
            // The tip or the eraser on the screen is the left button; the side buttons
            // draw nothing.
            if (e->type() == QEvent::TabletMove)
                emit pen_moved(t.position(), t.pressure());
            else if (t.button() == Qt::LeftButton && e->type() == QEvent::TabletPress)
                emit pen_down(t.position(), t.pressure(),
                              t.pointerType() == QPointingDevice::PointerType::Eraser,
                              t.timestamp());
            else if (t.button() == Qt::LeftButton)
                emit pen_up(t.position(), t.timestamp());
            e->accept();
            return true;
        }
        default:
            return QWidget::event(e);
    }
}

namespace {

// The raster image a painter on a widget paints into (the window's backing store) when the
// picture can go there as it is: 32-bit pixels laid out as the picture's, one widget pixel to
// one device pixel at a whole offset. Nothing otherwise.
QImage* target_memory(QPainter& p, QPoint& offset) {
    QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return nullptr;
    QPaintDevice* d = engine->paintDevice();
    if (!d || d->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(d);
    switch (image->format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            break;
        default:
            return nullptr;
    }
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate || p.opacity() != 1 ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    offset = QPoint(qRound(t.dx()), qRound(t.dy()));
    if (offset.x() != t.dx() || offset.y() != t.dy()) return nullptr;
    return image;
}

}  // namespace

void PictureView::show_instead(const Picture* other) {
    other_ = other;
    update();
}

void PictureView::paintEvent(QPaintEvent* e) {
    if (shown().width() == 0 || shown().height() == 0) return;
    const qreal r = pixels_per_point_;
    const bool smooth = scaled();
    QPainter p(this);
    // The picture's pixels are opaque 0xFFRRGGBB words, which every 32-bit raster format
    // holds as they are (premultiplied too): at a scale of 1, the rows of what is to be
    // shown are copied straight into the window's memory, without a painter call for each
    // of the many rectangles a stroke leaves.
    QPoint offset;
    if (r == 1 && !smooth) {
        if (QImage* target = target_memory(p, offset)) {
            // Written through the pointer the painter itself writes through: the image is
            // the painter's alone while it paints.
            auto* bits = const_cast<uchar*>(target->constBits());
            const qsizetype step = target->bytesPerLine();
            const QRect picture(0, 0, shown().width(), shown().height());
            for (const QRect& z : e->region()) {
                const QRect zone = z & picture & target->rect().translated(-offset);
                const std::size_t bytes = std::size_t(zone.width()) * 4;
                for (int y = zone.top(); y <= zone.bottom(); ++y)
                    std::memcpy(bits + (y + offset.y()) * step + (zone.left() + offset.x()) * 4,
                                shown().line(y) + zone.left(), bytes);
            }
            if (mark_.visible) draw_mark(p);
            return;
        }
    }
    // Made smaller for a window at a desktop scale of 1: each rectangle to show computed by
    // the mean of the pixels under it, then copied as it is.
    if (averaged()) {
        QImage* target = target_memory(p, offset);
        if (!target && (scaled_.size() != size() || scaled_.isNull()))
            scaled_ = QImage(size(), QImage::Format_RGB32);
        for (const QRect& z : e->region()) {
            QRect zone = z & rect();
            if (target) zone &= target->rect().translated(-offset);
            if (zone.isEmpty()) continue;
            if (target) {
                // Written through the pointer the painter itself writes through, as above.
                auto* bits = const_cast<uchar*>(target->constBits());
                scale_down(zone, bits + offset.y() * target->bytesPerLine() + offset.x() * 4,
                           target->bytesPerLine());
            } else if (!scaled_.isNull()) {
                scale_down(zone, scaled_.bits(), scaled_.bytesPerLine());
                p.drawImage(zone.topLeft(), scaled_, zone);
            }
        }
        if (mark_.visible) draw_mark(p);
        return;
    }
    // Elsewhere Qt draws it: shown as it is, one picture pixel to one device pixel, never
    // smoothed; scaled to a window, smoothly.
    QImage view = qt_view(shown());
    view.setDevicePixelRatio(r);
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    if (r == 1 && !smooth) {
        for (const QRect& z : e->region()) {
            const QRect zone = z & view.rect();
            p.drawImage(zone.topLeft(), view, zone);
        }
    } else {
        p.setClipRegion(e->region());
        p.drawImage(QPointF(0, 0), view);
    }
    if (mark_.visible) draw_mark(p);
}

namespace {

// For each of `count` pixels of the view, the picture's pixels under it: the interval
// [d·ratio, (d + 1)·ratio) of a picture `size` pixels long, each pixel weighed by the part of
// it inside, the weights summing to 256.
template <typename Taps>
void make_taps(std::vector<Taps>& taps, int count, int size, qreal ratio) {
    taps.assign(static_cast<std::size_t>(count), Taps{});
    for (int d = 0; d < count; ++d) {
        Taps& t = taps[static_cast<std::size_t>(d)];
        const qreal a = std::min<qreal>(d * ratio, size - 1);
        const qreal b = std::clamp<qreal>((d + 1) * ratio, a + 1e-9, size);
        t.first = static_cast<int>(std::floor(a));
        const int last = std::min(size - 1, static_cast<int>(std::ceil(b)) - 1);
        t.count = std::clamp(last - t.first + 1, 1, 8);
        int sum = 0, largest = 0;
        for (int i = 0; i < t.count; ++i) {
            const qreal from = std::max<qreal>(a, t.first + i),
                        to = std::min<qreal>(b, t.first + i + 1);
            const int w =
                static_cast<int>(std::lround(std::max<qreal>(0, to - from) / (b - a) * 256));
            t.weight[i] = static_cast<std::uint16_t>(w);
            sum += w;
            if (w > t.weight[largest]) largest = i;
        }
        t.weight[largest] = static_cast<std::uint16_t>(t.weight[largest] + 256 - sum);
    }
}

}  // namespace

void PictureView::scale_down(const QRect& zone, uchar* bits, qsizetype step) {
    const Picture& picture = shown();
    const qreal r = pixels_per_point_;
    if (taps_for_ != QSize(picture.width(), picture.height()) || taps_scale_ != r ||
        static_cast<int>(column_taps_.size()) != width() ||
        static_cast<int>(row_taps_.size()) != height()) {
        make_taps(column_taps_, width(), picture.width(), r);
        make_taps(row_taps_, height(), picture.height(), r);
        taps_for_ = QSize(picture.width(), picture.height());
        taps_scale_ = r;
    }
    for (int y = zone.top(); y <= zone.bottom(); ++y) {
        const Taps& ty = row_taps_[static_cast<std::size_t>(y)];
        auto* out = reinterpret_cast<std::uint32_t*>(bits + y * step);
        const std::uint32_t* lines[8];
        for (int j = 0; j < ty.count; ++j) lines[j] = picture.line(ty.first + j);
        for (int x = zone.left(); x <= zone.right(); ++x) {
            const Taps& tx = column_taps_[static_cast<std::size_t>(x)];
            std::uint32_t red = 0, green = 0, blue = 0;
            for (int j = 0; j < ty.count; ++j) {
                const std::uint32_t* line = lines[j] + tx.first;
                for (int i = 0; i < tx.count; ++i) {
                    const std::uint32_t w = std::uint32_t(ty.weight[j]) * tx.weight[i];
                    const std::uint32_t c = line[i];
                    red += ((c >> 16) & 0xFF) * w;
                    green += ((c >> 8) & 0xFF) * w;
                    blue += (c & 0xFF) * w;
                }
            }
            out[x] = 0xFF000000u | (((red + 32768) >> 16) << 16) | (((green + 32768) >> 16) << 8) |
                     ((blue + 32768) >> 16);
        }
    }
}

void PictureView::show_mark(const CentreMark& mark) {
    if (mark == mark_) return;
    mark_ = mark;
    update();
}

// Each line twice, a wide light one under a thin dark one, so that it shows on any picture;
// the axes faint, the ring and its cross plain.
void PictureView::draw_mark(QPainter& p) {
    p.setClipping(false);
    p.setRenderHint(QPainter::Antialiasing, true);
    const qreal r = pixels_per_point_;
    const QPointF c((mark_.centre.x + (scaled() ? 0.5 : 0)) / r,
                    (mark_.centre.y + (scaled() ? 0.5 : 0)) / r);
    const qreal far = std::hypot(width(), height()) * 2;
    auto two_tone = [&p](const auto& paint_mode, int opacity) {
        p.setPen(QPen(QColor(255, 255, 255, opacity), 3));
        paint_mode();
        p.setPen(QPen(QColor(0, 0, 0, opacity), 1));
        paint_mode();
    };
    const int axes = 110;
    for (int k = 0; k < mark_.rays; ++k) {
        // Angle 0 points straight down from the centre; growing angles turn counter-clockwise.
        const qreal a = 2 * M_PI * k / mark_.rays;
        const QPointF far_end(c.x() + far * std::sin(a), c.y() + far * std::cos(a));
        two_tone([&] { p.drawLine(c, far_end); }, axes);
        if (mark_.mirrored_rays()) {
            const QPointF reflect(2 * c.x() - far_end.x(), far_end.y());
            two_tone([&] { p.drawLine(c, reflect); }, axes);
        }
    }
    if (mark_.vertical())
        two_tone([&] { p.drawLine(QPointF(c.x(), 0), QPointF(c.x(), height())); }, axes);
    if (mark_.horizontal())
        two_tone([&] { p.drawLine(QPointF(0, c.y()), QPointF(width(), c.y())); }, axes);
    for (const SegmentImage& l : mark_.lines)
        two_tone([&] { p.drawLine(QPointF(l.xd / r, l.yd / r), QPointF(l.xf / r, l.yf / r)); },
                 axes);
    p.setBrush(Qt::NoBrush);
    two_tone(
        [&] {
            p.drawEllipse(c, 8, 8);
            p.drawLine(c - QPointF(14, 0), c + QPointF(14, 0));
            p.drawLine(c - QPointF(0, 14), c + QPointF(0, 14));
        },
        255);
}

void PictureView::mousePressEvent(QMouseEvent* e) {
    if (from_touch_or_pen(*e)) return;
    emit mouse_pressed(e->button(), pixel_at(e->position()));
}

void PictureView::mouseMoveEvent(QMouseEvent* e) {
    if (from_touch_or_pen(*e)) return;
    emit mouse_moved(pixel_at(e->position()), e->buttons());
}

void PictureView::mouseReleaseEvent(QMouseEvent* e) {
    if (from_touch_or_pen(*e)) return;
    emit mouse_released(e->button(), pixel_at(e->position()));
}

// ---- ToolPanelView ----

ToolPanelView::ToolPanelView(QWidget* parent) : QFrame(parent) {
    setMouseTracking(true);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
}

void ToolPanelView::mouseMoveEvent(QMouseEvent* e) {
    emit hovered(e->position().toPoint());
}

void ToolPanelView::mousePressEvent(QMouseEvent* e) {
    emit pressed(e->button(), e->position().toPoint());
}

// ---- HelpPanelView ----

HelpPanelView::HelpPanelView(QWidget* window) : QFrame(window), window_(window) {
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
}

void HelpPanelView::show_state(bool visible) {
    if (frame_) frame_->setVisible(visible);
    setVisible(visible);
}

bool HelpPanelView::eventFilter(QObject* o, QEvent* e) {
    if (o == frame_ && e->type() == QEvent::Close && !close_allowed_) {
        e->ignore();
        emit closed();
        return true;
    }
    return QFrame::eventFilter(o, e);
}

void HelpPanelView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    pressed_ = true;
    dragging_ = false;
    press_origin_ = e->globalPosition().toPoint();
    grab_point_ = e->position().toPoint();
}

void HelpPanelView::mouseMoveEvent(QMouseEvent* e) {
    if (!pressed_) return;
    const QPoint g = e->globalPosition().toPoint();
    if (!dragging_ && (g - press_origin_).manhattanLength() >= QApplication::startDragDistance()) {
        dragging_ = true;
        setCursor(Qt::SizeAllCursor);
        // A floating frame is moved by the compositor where it asks for that.
        if (frame_ && QtPlatform::wayland() && frame_->windowHandle() &&
            frame_->windowHandle()->startSystemMove()) {
            dragging_ = false;
            pressed_ = false;
            unsetCursor();
            return;
        }
    }
    if (!dragging_) return;
    if (frame_) {
        frame_->move(g - grab_point_);
    } else if (QtPlatform::wayland()) {
        // It stays inside the window, moved within it and kept whole.
        const QPoint p = mapToParent(e->position().toPoint()) - grab_point_;
        const QRect zone = parentWidget()->rect();
        move(std::clamp(p.x(), 0, std::max(0, zone.width() - width())),
             std::clamp(p.y(), 0, std::max(0, zone.height() - height())));
        moved_ = true;
    }
}

void HelpPanelView::mouseReleaseEvent(QMouseEvent* e) {
    if (!pressed_) return;
    pressed_ = false;
    if (!dragging_) return;
    unsetCursor();
    // Nothing in the window takes a docked panel: the drop leaves it floating (inside the
    // window under Wayland).
    if (!frame_ && !QtPlatform::wayland()) detach(e->globalPosition().toPoint() - grab_point_);
}

void HelpPanelView::detach(QPoint global) {
    frame_ = new QWidget(window_, Qt::Tool);
    frame_->setWindowTitle(" ");
    frame_->setAttribute(Qt::WA_DeleteOnClose, false);
    frame_->installEventFilter(this);
    auto* l = new QVBoxLayout(frame_);
    l->setContentsMargins(0, 0, 0, 0);
    setParent(frame_);
    l->addWidget(this);
    frame_->resize(size());
    frame_->move(global);
    show();
    frame_->show();
}

}  // namespace velimo
