// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixels/scaled_copy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/segment_clip.h"

namespace velimo {

namespace {

// The copy's coordinates stay well inside what the picture's operations take.
constexpr long double kBox = 1 << 26;
constexpr std::int64_t kLimit = 1 << 28;

int bounded(std::int64_t v) {
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

// The nearest integer, halves up.
std::int64_t nearest(long double v) {
    return static_cast<std::int64_t>(std::floor(v + 0.5L));
}

}  // namespace

ScaledCopy::ScaledCopy(int scale) : n_(std::clamp(scale, 2, kLargestScale)) {}

void ScaledCopy::check_size(std::int64_t width, std::int64_t height) const {
    if (width * n_ > kLargestSide || height * n_ > kLargestSide)
        throw CopyTooLarge{width * n_, height * n_};
}

void ScaledCopy::take_tools(const Picture& p) {
    large_.set_pen_colour(p.pen_colour());
    large_.set_pen_mode(p.pen_mode());
    large_.set_pen_style(p.pen_style());
    large_.set_brush_colour(p.brush_colour());
    large_.set_brush_style(p.brush_style());
}

void ScaledCopy::move_to(int x, int y, double fine_x, double fine_y) {
    at_x_ = x;
    at_y_ = y;
    fine_x_ = fine_x;
    fine_y_ = fine_y;
}

void ScaledCopy::line(const Picture& p, int x0, int y0, int x1, int y1, double fine_x1,
                      double fine_y1) {
    // The start where the picture's pen stood, as finely as it was placed there.
    long double ax = x0, ay = y0, bx = fine_x1, by = fine_y1;
    if (x0 == at_x_ && y0 == at_y_) {
        ax = fine_x_;
        ay = fine_y_;
    }
    move_to(x1, y1, fine_x1, fine_y1);
    auto far = [](long double v) { return !std::isfinite(v) || std::fabs(v) > kBox; };
    if (far(ax) || far(ay)) ax = x0, ay = y0;
    if (far(bx) || far(by)) bx = x1, by = y1;
    if (p.pen_style() == PenStyle::clear) return;
    if (p.pen_width() <= 1) {
        thin_line(p, x0, y0, x1, y1, ax, ay, bx, by);
        return;
    }
    const long double half = n_ / 2.0L;
    ax = ax * n_ + half;
    ay = ay * n_ + half;
    bx = bx * n_ + half;
    by = by * n_ + half;
    if (!clip_to_box(ax, ay, bx, by, kBox)) return;
    take_tools(p);
    large_.set_pen_width(
        static_cast<int>(std::min<std::int64_t>(std::int64_t(p.pen_width()) * n_, 1 << 24)));
    large_.move_to(static_cast<int>(std::floor(ax)), static_cast<int>(std::floor(ay)));
    large_.line_to(static_cast<int>(std::floor(bx)), static_cast<int>(std::floor(by)));
}

// The picture's one-pixel line goes one pixel along its major axis per step, its end left
// out. The copy's goes N pixels along the same axis per step, N pixels across, following the
// line where it lies finely: the same pixels N times larger where the line is straight along
// an axis, and a band N pixels thick, the end's block left out, where it slants. Lines that
// follow on from each other meet without a gap and without a pixel drawn twice.
void ScaledCopy::thin_line(const Picture& p, int x0, int y0, int x1, int y1, long double ax,
                           long double ay, long double bx, long double by) {
    const std::int64_t dx = std::int64_t(x1) - x0, dy = std::int64_t(y1) - y0;
    if (dx == 0 && dy == 0) return;  // no pixel in the picture either
    // A copy of an empty picture has no pixel to draw.
    if (large_.width() <= 0 || large_.height() <= 0) return;
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const bool forward = (x_major ? dx : dy) > 0;
    const long double au = x_major ? ax : ay, av = x_major ? ay : ax;
    const long double bu = x_major ? bx : by, bv = x_major ? by : bx;
    const long double n = n_;
    // The copy's pixels along the major axis: from the start's block on, up to the end's.
    std::int64_t lo, hi;
    const std::int64_t start_block = nearest(au * n);
    if (forward) {
        lo = start_block;
        hi = std::max(nearest(bu * n), start_block + n_);
    } else {
        hi = start_block + n_;
        lo = std::min(nearest(bu * n) + n_, start_block);
    }
    // Across: N pixels centred on the line. (A line of a step or two may slant more finely
    // than along its major axis: it is kept within twice that.)
    const long double slope =
        std::fabs(bu - au) > 1e-9L ? std::clamp((bv - av) / (bu - au), -2.0L, 2.0L) : 0.0L;
    const long double across0 = av * n - (au * n + (n - 1) / 2) * slope;
    const int major_size = x_major ? large_.width() : large_.height();
    const int minor_size = x_major ? large_.height() : large_.width();
    lo = std::max<std::int64_t>(lo, 0);
    hi = std::min<std::int64_t>(hi, major_size);
    if (lo >= hi) return;
    const std::uint32_t pen = to_pixel(p.pen_colour());
    std::uint32_t* const pixels = large_.line(0);
    const std::int64_t width = large_.width();
    // Along x, each step is a column of N pixels; along y, a run of N pixels of a row.
    const std::int64_t step_u = x_major ? 1 : width, step_v = x_major ? width : 1;
    with_mode(p.pen_mode(), [&](auto m) {
        constexpr int M = decltype(m)::value;
        for (std::int64_t u = lo; u < hi; ++u) {
            const std::int64_t first = nearest(across0 + static_cast<long double>(u) * slope);
            const std::int64_t from = std::max<std::int64_t>(first, 0);
            const std::int64_t to = std::min<std::int64_t>(first + n_, minor_size);
            std::uint32_t* d = pixels + u * step_u + from * step_v;
            for (std::int64_t v = from; v < to; ++v, d += step_v) *d = rop<M>(pen, *d);
        }
    });
}

void ScaledCopy::ellipse(const Picture& p, int x1, int y1, int x2, int y2) {
    // The outline, N times as wide, lies where the picture's does: the box gives way by half
    // the outline's growth on every side.
    const std::int64_t k = p.pen_style() != PenStyle::clear ? (n_ - 1) / 2 : 0;
    take_tools(p);
    large_.set_pen_width(static_cast<int>(
        std::min<std::int64_t>(std::int64_t(std::max(p.pen_width(), 1)) * n_, 1 << 24)));
    large_.ellipse(bounded(std::int64_t(x1) * n_ + k), bounded(std::int64_t(y1) * n_ + k),
                   bounded(std::int64_t(x2) * n_ - k), bounded(std::int64_t(y2) * n_ - k));
}

void ScaledCopy::flood_fill(const Picture& p, int x, int y, Colour c, FillStyle style) {
    const Colour edge = c & 0xFFFFFF;
    auto takes = [&](int px, int py) {
        const Colour v = large_.pixel(px, py);
        return style == FillStyle::surface ? v == edge : v != edge && v != no_colour;
    };
    // The middle of the block, else the pixel of the block nearest to it that the fill takes.
    const int mx = static_cast<int>(at(x)), my = static_cast<int>(at(y));
    int sx = mx, sy = my;
    if (!takes(sx, sy)) {
        const int left = x * n_, top = y * n_;
        int best = -1;
        for (int py = top; py < top + n_; ++py)
            for (int px = left; px < left + n_; ++px) {
                const int d = (px - mx) * (px - mx) + (py - my) * (py - my);
                if ((best < 0 || d < best) && takes(px, py)) {
                    best = d;
                    sx = px, sy = py;
                }
            }
        if (best < 0) return;
    }
    take_tools(p);
    large_.flood_fill(sx, sy, c, style);
}

void ScaledCopy::set_pixel(int x, int y, Colour c) {
    const std::uint32_t v = to_pixel(c & 0xFFFFFF);
    for (int row = y * n_; row < (y + 1) * n_; ++row)
        std::fill(large_.line(row) + x * n_, large_.line(row) + (x + 1) * n_, v);
}

void ScaledCopy::fill_rect(const Picture& p, const Rect& r) {
    take_tools(p);
    large_.fill_rect(Rect{r.left * n_, r.top * n_, r.right * n_, r.bottom * n_});
}

void ScaledCopy::draw_blocks(int x, int y, const Picture& src, int row0, int row1) {
    const std::int64_t width = large_.width(), height = large_.height();
    // The columns of `src` that land on the copy.
    const std::int64_t c0 = std::max<std::int64_t>(0, -std::int64_t(x));
    const std::int64_t c1 = std::min<std::int64_t>(src.width(), (width + n_ - 1) / n_ - x);
    if (c0 >= c1) return;
    std::vector<std::uint32_t> row(static_cast<std::size_t>((c1 - c0) * n_));
    for (int r = row0; r < row1; ++r) {
        const std::int64_t first = (std::int64_t(y) + r) * n_;
        if (first + n_ <= 0 || first >= height) continue;
        const std::uint32_t* s = src.line(r);
        for (std::int64_t c = c0; c < c1; ++c) std::fill_n(row.data() + (c - c0) * n_, n_, s[c]);
        const std::int64_t left = (std::int64_t(x) + c0) * n_;
        const std::int64_t right = std::min(width, (std::int64_t(x) + c1) * n_);
        for (std::int64_t line = std::max<std::int64_t>(first, 0);
             line < std::min(first + n_, height); ++line)
            std::memcpy(large_.line(static_cast<int>(line)) + left, row.data(),
                        static_cast<std::size_t>(right - left) * sizeof(std::uint32_t));
    }
}

void ScaledCopy::draw(int x, int y, const Picture& src) {
    draw_blocks(x, y, src, 0, src.height());
}

void ScaledCopy::assign(const Picture& now) {
    check_size(now.width(), now.height());
    if (large_.width() != now.width() * n_ || large_.height() != now.height() * n_) {
        large_ = Picture();  // let go first: one large picture at a time
        large_ = Picture(now.width() * n_, now.height() * n_);
    }
    draw_blocks(0, 0, now, 0, now.height());
}

void ScaledCopy::resize(int width, int height, Colour background) {
    check_size(width, height);
    large_.resize(width * n_, height * n_, background);
}

void ScaledCopy::written_over(const Picture& before, const Picture& now) {
    const int w = now.width(), h = now.height();
    if (before.width() != w || before.height() != h || large_.width() != w * n_ ||
        large_.height() != h * n_) {
        assign(now);
        return;
    }
    // The pixels that changed, and the ones around them: the copy's lines may stand a little
    // beyond the pixels of the picture's.
    std::vector<std::uint8_t> changed(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* a = before.line(y);
        const std::uint32_t* b = now.line(y);
        std::uint8_t* m = changed.data() + std::size_t(y) * w;
        for (int x = 0; x < w; ++x)
            if (a[x] != b[x])
                for (int dx = std::max(0, x - 1); dx <= std::min(w - 1, x + 1); ++dx) m[dx] = 1;
    }
    std::vector<std::uint8_t> around(changed.size());
    for (int y = 0; y < h; ++y)
        for (int dy = std::max(0, y - 1); dy <= std::min(h - 1, y + 1); ++dy) {
            const std::uint8_t* from = changed.data() + std::size_t(dy) * w;
            std::uint8_t* to = around.data() + std::size_t(y) * w;
            for (int x = 0; x < w; ++x) to[x] |= from[x];
        }
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* m = around.data() + std::size_t(y) * w;
        const std::uint32_t* b = now.line(y);
        for (int x = 0; x < w;) {
            if (!m[x]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < w && m[end]) ++end;
            for (int row = y * n_; row < (y + 1) * n_; ++row) {
                std::uint32_t* d = large_.line(row);
                for (int c = x; c < end; ++c) std::fill_n(d + c * n_, n_, b[c]);
            }
            x = end;
        }
    }
    large_.mark_all_dirty();
}

}  // namespace velimo
