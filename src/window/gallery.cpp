// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/gallery.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

#include "base/error.h"
#include "formats/picture_files.h"
#include "formats/qt_image.h"
#include "pixels/picture.h"

namespace velimo {

namespace {
constexpr int kGap = 16, kArrow = 64;
// A swipe: a horizontal drag longer than this, in the window's pixels.
constexpr int kSwipe = 60;
const QColor kBackdrop(32, 32, 32), kBox(240, 240, 232), kTile(255, 255, 255), kCross(200, 40, 40),
    kArrowColour(96, 96, 96);
}  // namespace

Gallery::Gallery(QWidget& over, std::vector<std::string> paths)
    : QDialog(over.window(), Qt::Dialog | Qt::FramelessWindowHint), paths_(std::move(paths)) {
    setObjectName("gallery");
    setModal(true);
    setGeometry(over.window()->geometry());
    setFocusPolicy(Qt::StrongFocus);
    pool_.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 4));
}

Gallery::~Gallery() {
    // No thumbnail is made for a box that is gone.
    pool_.clear();
    pool_.waitForDone();
}

std::optional<std::string> Gallery::choose() {
    load_page();
    exec();
    return chosen_;
}

int Gallery::pages() const {
    return std::max<int>(1, (static_cast<int>(paths_.size()) + kPerPage - 1) / kPerPage);
}

int Gallery::tiles_on_page() const {
    return std::clamp(static_cast<int>(paths_.size()) - page_ * kPerPage, 0, kPerPage);
}

const std::string& Gallery::path_on_page(int n) const {
    return paths_.at(static_cast<std::size_t>(page_ * kPerPage + n));
}

QRect Gallery::box() const {
    const int w = width() * 9 / 10, h = height() * 9 / 10;
    return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

QRect Gallery::previous_arrow() const {
    const QRect b = box();
    return QRect(b.left() + kGap, b.top() + kGap, kArrow, b.height() - 2 * kGap);
}

QRect Gallery::next_arrow() const {
    const QRect b = box();
    return QRect(b.right() - kGap - kArrow, b.top() + kGap, kArrow, b.height() - 2 * kGap);
}

QRect Gallery::tile(int n) const {
    const QRect b = box();
    const int left = b.left() + 2 * kGap + kArrow, right = b.right() - 2 * kGap - kArrow;
    const int w = (right - left - (kColumns - 1) * kGap) / kColumns;
    const int h = (b.height() - (kRows + 1) * kGap) / kRows;
    const int column = n % kColumns, row = n / kColumns;
    return QRect(left + column * (w + kGap), b.top() + kGap + row * (h + kGap), w, h);
}

std::size_t Gallery::thumbnail_bytes() const {
    std::size_t bytes = 0;
    for (const auto& [n, image] : thumbnails_)
        bytes += static_cast<std::size_t>(image.sizeInBytes());
    return bytes;
}

void Gallery::turn(int pages_on) {
    const int next = std::clamp(page_ + pages_on, 0, pages() - 1);
    if (next == page_) return;
    page_ = next;
    load_page();
}

void Gallery::load_page() {
    // The last page's thumbnails go; what is still being made for it is dropped.
    pool_.clear();
    thumbnails_.clear();
    crossed_.clear();
    const int generation = ++generation_;
    const int count = tiles_on_page();
    const QSize size = tile(0).size();
    QPointer<Gallery> self(this);
    for (int n = 0; n < count; ++n) {
        const std::string path = path_on_page(n);
        pool_.start([self, this, generation, n, path, size] {
            QImage thumbnail;
            try {
                const Picture picture = read_picture(path, 0xFFFFFF);
                thumbnail =
                    qt_view(picture).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            } catch (const Error&) {
                thumbnail = QImage();  // crossed
            } catch (const std::bad_alloc&) {
                thumbnail = QImage();
            }
            QMetaObject::invokeMethod(
                this,
                [self, this, generation, n, thumbnail] {
                    if (self) arrived(generation, n, thumbnail);
                },
                Qt::QueuedConnection);
        });
    }
    update();
    if (count == 0) emit page_ready();
}

void Gallery::arrived(int generation, int n, QImage thumbnail) {
    if (generation != generation_) return;
    if (thumbnail.isNull())
        crossed_.insert(n);
    else
        thumbnails_[n] = std::move(thumbnail);
    update(tile(n));
    if (ready() == tiles_on_page()) emit page_ready();
}

void Gallery::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kBackdrop);
    const QRect b = box();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kBox);
    p.drawRoundedRect(b, 16, 16);
    // The arrows, where there is a page that way.
    auto arrow = [&](QRect r, bool left, bool on) {
        if (!on) return;
        const int cx = r.center().x(), cy = r.center().y(), s = kArrow / 2;
        const QPolygon triangle =
            left ? QPolygon({QPoint(cx - s / 2, cy), QPoint(cx + s / 2, cy - s),
                             QPoint(cx + s / 2, cy + s)})
                 : QPolygon({QPoint(cx + s / 2, cy), QPoint(cx - s / 2, cy - s),
                             QPoint(cx - s / 2, cy + s)});
        p.setBrush(kArrowColour);
        p.drawPolygon(triangle);
    };
    arrow(previous_arrow(), true, page_ > 0);
    arrow(next_arrow(), false, page_ + 1 < pages());
    for (int n = 0; n < tiles_on_page(); ++n) {
        const QRect t = tile(n);
        p.setPen(Qt::NoPen);
        p.setBrush(kTile);
        p.drawRect(t);
        if (const auto found = thumbnails_.find(n); found != thumbnails_.end()) {
            const QImage& image = found->second;
            p.drawImage(t.center() - QPoint(image.width() / 2, image.height() / 2), image);
        } else if (crossed_.contains(n)) {
            p.setPen(QPen(kCross, 8, Qt::SolidLine, Qt::RoundCap));
            const QRect c =
                t.adjusted(t.width() / 4, t.height() / 4, -t.width() / 4, -t.height() / 4);
            p.drawLine(c.topLeft(), c.bottomRight());
            p.drawLine(c.topRight(), c.bottomLeft());
        }
    }
}

void Gallery::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
    pressed_at_ = e->position().toPoint();
}

void Gallery::mouseReleaseEvent(QMouseEvent* e) {
    if (!pressed_ || e->button() != Qt::LeftButton) return;
    pressed_ = false;
    const QPoint at = e->position().toPoint();
    const int dx = at.x() - pressed_at_.x();
    if (std::abs(dx) >= kSwipe && std::abs(dx) > std::abs(at.y() - pressed_at_.y())) {
        turn(dx < 0 ? 1 : -1);  // a swipe to the left brings the next page
        return;
    }
    if (!box().contains(at)) {
        reject();
        return;
    }
    if (previous_arrow().contains(at)) return turn(-1);
    if (next_arrow().contains(at)) return turn(1);
    for (int n = 0; n < tiles_on_page(); ++n)
        if (tile(n).contains(at) && !crossed_.contains(n)) {
            chosen_ = path_on_page(n);
            accept();
            return;
        }
}

void Gallery::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Escape:
            reject();
            return;
        case Qt::Key_Left:
        case Qt::Key_PageUp:
            turn(-1);
            return;
        case Qt::Key_Right:
        case Qt::Key_PageDown:
            turn(1);
            return;
        default:
            e->accept();  // no other key reaches the drawing meanwhile
    }
}

}  // namespace velimo
