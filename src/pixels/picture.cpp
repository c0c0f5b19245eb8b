// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixels/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "pixels/scaled_copy.h"

namespace velimo {

namespace {

// Coordinates are kept within ±2^29 so that every product below stays exact.
constexpr int kLimit = 1 << 29;
int bound(int v) {
    return std::clamp(v, -kLimit, kLimit);
}

// A double rounded down and up well inside the int range, without a call into the maths
// library (the baseline x86-64 has no rounding instruction).
inline int floor_of(double v) {
    const int i = static_cast<int>(v);
    return i - (v < i);
}
inline int ceiling(double v) {
    const int i = static_cast<int>(v);
    return i + (v > i);
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {  // b > 0
    std::int64_t q = a / b;
    if (a % b != 0 && a < 0) --q;
    return q;
}

// Membership of a pixel centre in the capsule of width w around the segment A–B, decided
// exactly on integers: inside when 4·dist² < w². A centre exactly on the capsule's edge
// belongs to it only where the capsule lies to its right, or straight below it on an edge
// that runs along a row: the rule raster engines settle their edges with. So of two centres
// facing each other across the capsule, exactly one is in, and a pen w pixels wide covers w
// pixels across a line along an axis, even widths included. (An odd width never puts a
// centre on the edge.) E is int64 where nothing can overflow, else __int128.
template <typename E>
struct Capsule {
    std::int64_t ax, ay, bx, by, dx, dy;
    E l2, w2;
    Capsule(std::int64_t ax_, std::int64_t ay_, std::int64_t bx_, std::int64_t by_, int w)
        : ax(ax_), ay(ay_), bx(bx_), by(by_), dx(bx_ - ax_), dy(by_ - ay_) {
        l2 = E(dx) * dx + E(dy) * dy;
        w2 = E(w) * w;
    }
    bool covers(std::int64_t px, std::int64_t py) const {
        const E vx = px - ax, vy = py - ay;
        const E t = vx * dx + vy * dy;
        // Four times the squared distance against w², scaled alike, and the direction from
        // the centre towards the nearest point of the segment.
        E d, limit, nx, ny;
        if (l2 == 0 || t <= 0) {
            d = 4 * (vx * vx + vy * vy);
            limit = w2;
            nx = -vx;
            ny = -vy;
        } else if (t >= l2) {
            const E ux = px - bx, uy = py - by;
            d = 4 * (ux * ux + uy * uy);
            limit = w2;
            nx = -ux;
            ny = -uy;
        } else {
            const E c = vx * dy - vy * dx;
            d = 4 * c * c;
            limit = w2 * l2;
            nx = -c * dy;
            ny = c * dx;
        }
        if (d != limit) return d < limit;
        return nx > 0 || (nx == 0 && ny > 0);
    }
};

}  // namespace

void Rect::unite(const Rect& r) {
    if (r.empty()) return;
    if (empty()) {
        *this = r;
        return;
    }
    left = std::min(left, r.left);
    top = std::min(top, r.top);
    right = std::max(right, r.right);
    bottom = std::max(bottom, r.bottom);
}

Picture::Picture(int width, int height, Colour background)
    : w_(std::max(width, 0)),
      h_(std::max(height, 0)),
      pix_(static_cast<std::size_t>(w_) * h_, to_pixel(background & 0xFFFFFF)) {}

void Picture::mark_dirty(int l, int t, int r, int b) {
    // Only what lies on the picture counts.
    l = std::max(l, 0);
    t = std::max(t, 0);
    r = std::min(r, w_);
    b = std::min(b, h_);
    if (r <= l || b <= t) return;
    if (dirty_.empty()) {
        dirty_ = Rect{l, t, r, b};
    } else {
        dirty_.left = std::min(dirty_.left, l);
        dirty_.top = std::min(dirty_.top, t);
        dirty_.right = std::max(dirty_.right, r);
        dirty_.bottom = std::max(dirty_.bottom, b);
    }
    const int tx = (w_ + kTile - 1) / kTile;
    if (tiles_x_ != tx) {
        tiles_.assign(static_cast<std::size_t>(tx) * ((h_ + kTile - 1) / kTile), 0);
        tiles_x_ = tx;
    }
    const int x0 = l / kTile, x1 = (r - 1) / kTile;
    const int y0 = t / kTile, y1 = (b - 1) / kTile;
    std::uint8_t* row = tiles_.data() + static_cast<std::ptrdiff_t>(y0) * tx;
    for (int y = y0; y <= y1; ++y, row += tx)
        for (int x = x0; x <= x1; ++x) row[x] = 1;
}

void Picture::mark_all_dirty() {
    mark_dirty(0, 0, w_, h_);
}

Rect Picture::take_dirty() {
    Rect r = dirty_;
    dirty_ = Rect{};
    std::fill(tiles_.begin(), tiles_.end(), 0);
    return r;
}

std::vector<Rect> Picture::take_dirty_tiles() {
    std::vector<Rect> zones;
    if (!dirty_.empty()) {
        const int ty = static_cast<int>(tiles_.size()) / std::max(tiles_x_, 1);
        for (int y = 0; y < ty; ++y) {
            const std::uint8_t* row = tiles_.data() + static_cast<std::size_t>(y) * tiles_x_;
            for (int x = 0; x < tiles_x_;) {
                if (!row[x]) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < tiles_x_ && row[end]) ++end;
                zones.push_back({x * kTile, y * kTile, std::min(end * kTile, w_),
                                 std::min((y + 1) * kTile, h_)});
                x = end;
            }
        }
    }
    take_dirty();
    return zones;
}

void Picture::move_to(int x, int y, double fine_x, double fine_y) {
    pos_x_ = bound(x);
    pos_y_ = bound(y);
    if (follower_.copy) follower_.copy->move_to(pos_x_, pos_y_, fine_x, fine_y);
}

void Picture::line_to(int x, int y, double fine_x, double fine_y) {
    x = bound(x);
    y = bound(y);
    if (log_) log_->lines.push_back({pos_x_, pos_y_, x, y, pen_colour_, pen_width_, pen_mode_});
    if (pen_style_ != PenStyle::clear && w_ > 0 && h_ > 0) {
        pix_.own();
        if (pen_width_ <= 1)
            thin_line(pos_x_, pos_y_, x, y);
        else
            wide_line(pos_x_, pos_y_, x, y, pen_width_);
    }
    if (follower_.copy) follower_.copy->line(*this, pos_x_, pos_y_, x, y, fine_x, fine_y);
    pos_x_ = x;
    pos_y_ = y;
}

// Bresenham's line in closed form: along the major axis step i = 0 .. n−1 (the end pixel is
// left out), the minor coordinate is b0 + floor((2·i·db + n) / 2n). Only the steps inside the
// picture are visited, so a line from far away costs no more than its visible part: the
// steps where the minor coordinate is inside too are found beforehand, and the walk between
// needs no test and no branch but its end.
void Picture::thin_line(int x0, int y0, int x1, int y1) {
    const std::int64_t dx = std::int64_t(x1) - x0, dy = std::int64_t(y1) - y0;
    const std::int64_t adx = std::abs(dx), ady = std::abs(dy);
    const std::int64_t n = std::max(adx, ady);
    if (n == 0) return;
    const bool x_major = adx >= ady;
    const std::int64_t a0 = x_major ? x0 : y0, b0 = x_major ? y0 : x0;
    const std::int64_t sa = (x_major ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t db = x_major ? dy : dx;
    const std::int64_t lim_a = x_major ? w_ : h_, lim_b = x_major ? h_ : w_;
    // Steps inside the picture along the major axis.
    std::int64_t i_lo, i_hi;
    if (sa > 0) {
        i_lo = std::max<std::int64_t>(0, -a0);
        i_hi = std::min(n, lim_a - a0);
    } else {
        i_lo = std::max<std::int64_t>(0, a0 - lim_a + 1);
        i_hi = std::min(n, a0 + 1);
    }
    // The minor coordinate walks one way, |db| / n per step, from b0 upwards (db ≥ 0) or
    // downwards: with e = |db| it is b0 + sb·floor((2·i·e + n) / 2n) for db > 0, and
    // b0 − floor((2·i·e + n − 1) / 2n) for db < 0, Bresenham's rounding of halves towards +∞.
    const std::int64_t e = std::abs(db), den = 2 * n;
    const std::int64_t sb = db >= 0 ? 1 : -1;
    const std::int64_t bias = db >= 0 ? n : n - 1;
    // Steps where the minor coordinate is inside: its offset k = floor((2·i·e + bias) / 2n)
    // must lie in [k_min, k_max].
    const std::int64_t k_min = sb > 0 ? -b0 : b0 - (lim_b - 1);
    const std::int64_t k_max = sb > 0 ? lim_b - 1 - b0 : b0;
    if (k_max < 0 || k_min > k_max) return;
    if (e == 0) {
        if (k_min > 0) return;
    } else {
        // k ≥ k_min ⟺ 2·i·e + bias ≥ k_min·2n;  k ≤ k_max ⟺ 2·i·e + bias < (k_max + 1)·2n.
        if (k_min > 0) i_lo = std::max(i_lo, -floor_div(-(k_min * den - bias), 2 * e));
        i_hi = std::min(i_hi, floor_div((k_max + 1) * den - bias - 1, 2 * e) + 1);
    }
    if (i_lo >= i_hi) return;
    const std::int64_t num = 2 * i_lo * e + bias;
    std::int64_t k = floor_div(num, den);
    std::int64_t r = num - k * den;  // 0 ≤ r < den
    const std::int64_t step_a = x_major ? sa : sa * w_, step_b = x_major ? sb * w_ : sb;
    const std::int64_t a_lo = a0 + sa * i_lo, b_lo = b0 + sb * k;
    std::uint32_t* px = pix_.data() + (x_major ? b_lo * w_ + a_lo : a_lo * w_ + b_lo);
    const std::uint32_t p = pen_pixel_;
    const std::int64_t step_r = 2 * e, span_count = i_hi - i_lo;
    with_mode(pen_mode_, [&](auto m) {
        constexpr int M = decltype(m)::value;
        std::uint32_t* q = px;
        std::int64_t remainder = r;
        for (std::int64_t i = 0; i < span_count; ++i) {
            *q = rop<M>(p, *q);
            remainder += step_r;
            const std::int64_t carry = remainder >= den;
            remainder -= carry * den;
            q += step_a + carry * step_b;
        }
    });
    // The first and the last pixel drawn bound the rest.
    const std::int64_t i_end = i_hi - 1;
    const std::int64_t k_end = floor_div(2 * i_end * e + bias, den);
    const std::int64_t a_end = a0 + sa * i_end, b_end = b0 + sb * k_end;
    const std::int64_t amin = std::min(a_lo, a_end), amax = std::max(a_lo, a_end);
    const std::int64_t bmin = std::min(b_lo, b_end), bmax = std::max(b_lo, b_end);
    if (x_major)
        mark_dirty(int(amin), int(bmin), int(amax + 1), int(bmax + 1));
    else
        mark_dirty(int(bmin), int(amin), int(bmax + 1), int(amax + 1));
}

// A wide line is the capsule of the segment: per row, the span of pixel centres within half
// the width, found in extended precision and settled exactly at both ends (a centre on the
// edge as Capsule::covers says). The capsule is convex, so each row is one span and each
// pixel is touched once.
void Picture::wide_line(int x0, int y0, int x1, int y1, int width) {
    const std::int64_t half = width / 2;
    const std::int64_t ymin = std::max<std::int64_t>(0, std::int64_t(std::min(y0, y1)) - half);
    std::int64_t ymax = std::min<std::int64_t>(h_ - 1, std::int64_t(std::max(y0, y1)) + half);
    // The lower edge of a horizontal line of even width runs along a row of centres, all of
    // them outside: settling the span's two ends alone would not tell.
    if (y0 == y1 && width % 2 == 0)
        ymax = std::min<std::int64_t>(ymax, std::int64_t(y0) + half - 1);
    const std::int64_t xmin_seg = std::int64_t(std::min(x0, x1)) - half;
    const std::int64_t xmax_seg = std::int64_t(std::max(x0, x1)) + half;
    if (ymin > ymax || xmax_seg < 0 || xmin_seg >= w_) return;

    constexpr int kSmall = 1 << 13;
    if (std::max({std::abs(x0), std::abs(y0), std::abs(x1), std::abs(y1), w_, h_, width}) <=
        kSmall) {
        wide_line_fast(x0, y0, x1, y1, width, int(ymin), int(ymax));
        return;
    }
    const long double r = width / 2.0L, r2 = r * r;
    const long double ax = x0, ay = y0, bx = x1, by = y1;
    const long double dx = bx - ax, dy = by - ay;
    const long double l2 = dx * dx + dy * dy;
    const long double rl = r * std::sqrt(l2);
    const long double inf = std::numeric_limits<long double>::infinity();
    const std::uint32_t p = pen_pixel_;
    int left = w_, right = -1, top = -1, bottom = -1;

    const Capsule<__int128> capsule(x0, y0, x1, y1, width);
    with_mode(pen_mode_, [&](auto m) {
        constexpr int M = decltype(m)::value;
        for (std::int64_t y = ymin; y <= ymax; ++y) {
            const long double yy = static_cast<long double>(y);
            long double lo = inf, hi = -inf;
            for (int e = 0; e < 2; ++e) {
                const long double ex = e ? bx : ax, ey = yy - (e ? by : ay);
                const long double d = r2 - ey * ey;
                if (d >= 0) {
                    const long double h = std::sqrt(d);
                    lo = std::min(lo, ex - h);
                    hi = std::max(hi, ex + h);
                }
            }
            if (l2 > 0) {
                long double s_lo = -inf, s_hi = inf;
                bool empty = false;
                const long double ey = yy - ay;
                if (dx != 0) {
                    const long double u = ax + (-ey * dy) / dx, v = ax + (l2 - ey * dy) / dx;
                    s_lo = std::max(s_lo, std::min(u, v));
                    s_hi = std::min(s_hi, std::max(u, v));
                } else if (ey * dy < 0 || ey * dy > l2) {
                    empty = true;
                }
                if (dy != 0) {
                    const long double u = ax + (dx * ey - rl) / dy, v = ax + (dx * ey + rl) / dy;
                    s_lo = std::max(s_lo, std::min(u, v));
                    s_hi = std::min(s_hi, std::max(u, v));
                } else if (std::fabs(dx * ey) > rl) {
                    empty = true;
                }
                if (!empty && s_lo <= s_hi) {
                    lo = std::min(lo, s_lo);
                    hi = std::max(hi, s_hi);
                }
            }
            if (lo > hi) continue;
            lo = std::clamp(lo, -2.0L, static_cast<long double>(w_) + 1);
            hi = std::clamp(hi, -2.0L, static_cast<long double>(w_) + 1);
            std::int64_t xl = std::max<std::int64_t>(0, std::int64_t(std::ceil(lo)));
            std::int64_t xr = std::min<std::int64_t>(w_ - 1, std::int64_t(std::floor(hi)));
            while (xl > 0 && capsule.covers(xl - 1, y)) --xl;
            while (xl <= xr && !capsule.covers(xl, y)) ++xl;
            while (xr < w_ - 1 && capsule.covers(xr + 1, y)) ++xr;
            while (xr >= xl && !capsule.covers(xr, y)) --xr;
            if (xl > xr) continue;
            std::uint32_t* row = row_pixels(int(y));
            for (std::int64_t x = xl; x <= xr; ++x) row[x] = rop<M>(p, row[x]);
            left = std::min(left, int(xl));
            right = std::max(right, int(xr));
            if (top < 0) top = int(y);
            bottom = int(y);
        }
    });
    if (top >= 0) mark_dirty(left, top, right + 1, bottom + 1);
}

// The same capsule for coordinates and widths below 2^13, the common case. Rows near the
// ends (where the end caps or the ends' normals bound the span) take each span end as a linear
// function of the row (or a circle) in double precision, settled by the exact test only when
// it falls within rounding distance of a pixel centre. The rows between, bounded by the two
// sides alone, are walked with an exact integer DDA: a pixel (x, y) is on the side strip when
// |x·dy − N(y)| ≤ H, with N(y) growing by dx per row and H = ⌊⌊√(w²·l²)⌋ / 2⌋, so each span end
// is a quotient by dy carried from row to row.
void Picture::wide_line_fast(int x0, int y0, int x1, int y1, int width, int ymin, int ymax) {
    if (y1 < y0) {  // the capsule is the same either way round; rows go with dy > 0
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const Capsule<std::int64_t> capsule(x0, y0, x1, y1, width);
    const double r = width * 0.5, r2 = r * r;
    const double ax = x0, ay = y0, bx = x1, by = y1;
    const double dx = bx - ax, dy = by - ay;
    const double l2 = dx * dx + dy * dy;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kMargin = 1e-6;
    // Bounds of the band along the segment, as base + y × slope: t from the ends' normals,
    // c from the two sides.
    bool slice_t = false, slice_c = false;
    double t_base = 0, t_slope = 0, t_spread = 0, c_base = 0, c_slope = 0, c_spread = 0;
    if (l2 > 0) {
        if (dx != 0) {
            slice_t = true;
            t_slope = -dy / dx;
            t_base = ax + ay * dy / dx;
            t_spread = l2 / dx;  // the second bound is the first plus this
        }
        if (dy != 0) {
            slice_c = true;
            c_slope = dx / dy;
            c_base = ax - ay * dx / dy;
            c_spread = r * std::sqrt(l2) / dy;  // the bounds are base ± this
        }
    }
    const std::uint32_t p = pen_pixel_;
    int left = w_, right = -1, top = -1, bottom = -1;

    // The rows whose whole side chord lies between the ends' normals: there the end caps add
    // nothing and the sides alone bound the span. Kept one row clear of the limit each side.
    int middle_start = ymax + 1, middle_end = ymax;
    if (dy > 0 && l2 > 0) {
        const double m = r * std::fabs(dx) / (std::sqrt(l2) * dy);
        if (m < 0.5) {
            middle_start = std::max(ymin, ceiling(ay + dy * m) + 1);
            middle_end = std::min(ymax, floor_of(by - dy * m) - 1);
        }
    }

    with_mode(pen_mode_, [&](auto mode) {
        constexpr int M = decltype(mode)::value;
        // One span, inlined into both walks: it is most of the work. The rows near the ends
        // note what they touch; the walk between notes its whole range once.
        auto row = [&](int y, int xl, int xr, bool record) __attribute__((always_inline)) {
            xl = std::max(xl, 0);
            xr = std::min(xr, w_ - 1);
            if (xl > xr) return;
            // A half-open count and the colour in a local, so that the loop vectorises
            // without checking for aliasing.
            std::uint32_t* d = row_pixels(y) + xl;
            const int n = xr - xl + 1;
            const std::uint32_t colour = p;
            for (int i = 0; i < n; ++i) d[i] = rop<M>(colour, d[i]);
            if (!record) return;
            left = std::min(left, xl);
            right = std::max(right, xr);
            if (top < 0 || y < top) top = y;
            bottom = std::max(bottom, y);
        };
        auto general_case = [&](int y) {
            double lo = kInf, hi = -kInf;
            const double ea = y - ay, eb = y - by;
            if (ea * ea <= r2) {
                const double h = std::sqrt(r2 - ea * ea);
                lo = ax - h;
                hi = ax + h;
            }
            if (eb * eb <= r2) {
                const double h = std::sqrt(r2 - eb * eb);
                lo = std::min(lo, bx - h);
                hi = std::max(hi, bx + h);
            }
            if (l2 > 0) {
                double s_lo = -kInf, s_hi = kInf;
                bool empty = false;
                if (slice_t) {
                    const double u = t_base + y * t_slope, v = u + t_spread;
                    s_lo = std::min(u, v);
                    s_hi = std::max(u, v);
                } else {
                    const double proj = ea * dy;
                    empty = proj < 0 || proj > l2;
                }
                if (slice_c) {
                    const double c = c_base + y * c_slope;
                    s_lo = std::max(s_lo, c - std::fabs(c_spread));
                    s_hi = std::min(s_hi, c + std::fabs(c_spread));
                } else {
                    empty = empty || std::fabs(dx * ea) > r * std::sqrt(l2);
                }
                if (!empty && s_lo <= s_hi) {
                    lo = std::min(lo, s_lo);
                    hi = std::max(hi, s_hi);
                }
            }
            if (lo > hi) return;
            lo = std::max(lo, -2.0);
            hi = std::min(hi, w_ + 1.0);
            int xl = ceiling(lo - kMargin);
            if (xl != ceiling(lo + kMargin) && !capsule.covers(xl, y)) ++xl;
            int xr = floor_of(hi + kMargin);
            if (xr != floor_of(hi - kMargin) && !capsule.covers(xr, y)) --xr;
            row(y, xl, xr, true);
        };

        for (int y = ymin; y < middle_start && y <= ymax; ++y) general_case(y);
        if (middle_start <= middle_end) {
            const std::int64_t idx = x1 - x0, idy = y1 - y0;  // idy > 0
            const std::int64_t q2 = std::int64_t(width) * width * (idx * idx + idy * idy);
            std::int64_t s = static_cast<std::int64_t>(std::sqrt(static_cast<double>(q2)));
            while (s * s > q2) --s;
            while ((s + 1) * (s + 1) <= q2) ++s;
            // A centre on an edge (2·|c| = √(w²·l²) exactly) is in on the left side only.
            const std::int64_t h = s / 2, h_right = (s * s == q2 && s % 2 == 0) ? h - 1 : h;
            // N(y) = (y − y0)·dx + x0·dy; the span is ⌈(N − H)/dy⌉ .. ⌊(N + H')/dy⌋.
            const std::int64_t n = (std::int64_t(middle_start) - y0) * idx + std::int64_t(x0) * idy;
            std::int64_t q_low = floor_div(n - h, idy), r_low = (n - h) - q_low * idy;
            std::int64_t q_high = floor_div(n + h_right, idy),
                         r_high = (n + h_right) - q_high * idy;
            const std::int64_t q_step = floor_div(idx, idy), r_step = idx - q_step * idy;
            // The span ends move one way all along: the first and last rows bound them.
            const int first_xl = int(q_low + (r_low != 0)), first_xr = int(q_high);
            int last_xl = first_xl, last_xr = first_xr;
            for (int y = middle_start; y <= middle_end; ++y) {
                last_xl = int(q_low + (r_low != 0));
                last_xr = int(q_high);
                row(y, last_xl, last_xr, false);
                // The carries without a branch: their pattern is no pattern.
                r_low += r_step;
                const std::int64_t carry_low = r_low >= idy;
                q_low += q_step + carry_low;
                r_low -= carry_low * idy;
                r_high += r_step;
                const std::int64_t carry_high = r_high >= idy;
                q_high += q_step + carry_high;
                r_high -= carry_high * idy;
            }
            const int xl = std::max(std::min(first_xl, last_xl), 0);
            const int xr = std::min(std::max(first_xr, last_xr), w_ - 1);
            if (xl <= xr) {
                left = std::min(left, xl);
                right = std::max(right, xr);
                if (top < 0 || middle_start < top) top = middle_start;
                bottom = std::max(bottom, middle_end);
            }
        }
        for (int y = std::max(middle_end + 1, middle_start); y <= ymax; ++y) general_case(y);
    });
    if (top >= 0) mark_dirty(left, top, right + 1, bottom + 1);
}

void Picture::ellipse(int x1, int y1, int x2, int y2) {
    x1 = bound(x1);
    y1 = bound(y1);
    x2 = bound(x2);
    y2 = bound(y2);
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    using E = __int128;
    const std::int64_t a = std::int64_t(x2) - x1, b = std::int64_t(y2) - y1;
    if (a <= 0 || b <= 0 || w_ == 0 || h_ == 0) return;
    if (follower_.copy) follower_.copy->ellipse(*this, x1, y1, x2, y2);
    pix_.own();
    const bool contour = pen_style_ != PenStyle::clear;
    const bool inside_drawn = brush_style_ != BrushStyle::clear;
    // Doubled radii of the outline's outer and inner ellipses: a pen of width pw is centred
    // on the inscribed ellipse, as wide pens are.
    const std::int64_t pw = std::max(pen_width_, 1);
    const std::int64_t ao = contour ? a + (pw - 1) : a, bo = contour ? b + (pw - 1) : b;
    const std::int64_t ai = contour ? a - (pw + 1) : a, bi = contour ? b - (pw + 1) : b;
    const std::int64_t cx2 = std::int64_t(x1) + x2, cy2 = std::int64_t(y1) + y2;
    const std::int64_t px_min = std::max<std::int64_t>(0, floor_div(cx2 - ao - 1, 2));
    const std::int64_t px_max = std::min<std::int64_t>(w_ - 1, floor_div(cx2 + ao - 1, 2) + 1);
    const std::int64_t py_min = std::max<std::int64_t>(0, floor_div(cy2 - bo - 1, 2));
    const std::int64_t py_max = std::min<std::int64_t>(h_ - 1, floor_div(cy2 + bo - 1, 2) + 1);
    const std::uint32_t pen = pen_pixel_, brush = brush_pixel_;
    const E lim_o = E(ao) * bo * E(ao) * bo;
    const E lim_i = (ai > 0 && bi > 0) ? E(ai) * bi * E(ai) * bi : E(-1);
    int left = w_, right = -1, top = -1, bottom = -1;
    with_mode(pen_mode_, [&](auto m) {
        constexpr int M = decltype(m)::value;
        for (std::int64_t py = py_min; py <= py_max; ++py) {
            const E v = 2 * py + 1 - cy2;
            std::uint32_t* row = row_pixels(int(py));
            for (std::int64_t px = px_min; px <= px_max; ++px) {
                const E u = 2 * px + 1 - cx2;
                const E uo = u * bo, vo = v * ao;
                if (uo * uo + vo * vo > lim_o) continue;
                const E ui = u * bi, vi = v * ai;
                const bool inside = lim_i >= 0 && ui * ui + vi * vi <= lim_i;
                if (inside ? !inside_drawn : !contour) continue;
                row[px] = rop<M>(inside ? brush : pen, row[px]);
                left = std::min(left, int(px));
                right = std::max(right, int(px));
                if (top < 0) top = int(py);
                bottom = int(py);
            }
        }
    });
    if (top >= 0) mark_dirty(left, top, right + 1, bottom + 1);
}

namespace {

// The first of n pixels that differs from v (n when none does); the first that equals v, or
// either of a and b. Four pixels to a compare, eight to a step, where the processor has SSE2
// (every x86-64).
inline int first_different(const std::uint32_t* p, int n, std::uint32_t v) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i c = _mm_set1_epi32(static_cast<int>(v));
    for (; i + 8 <= n; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 4));
        const int equal_mask = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, c))) |
                               _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(b, c))) << 4;
        if (equal_mask != 0xFF) return i + __builtin_ctz(~equal_mask & 0xFF);
    }
#endif
    for (; i < n; ++i)
        if (p[i] != v) return i;
    return n;
}

inline int first_equal(const std::uint32_t* p, int n, std::uint32_t a, std::uint32_t b) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i c_a = _mm_set1_epi32(static_cast<int>(a));
    const __m128i cb = _mm_set1_epi32(static_cast<int>(b));
    for (; i + 8 <= n; i += 8) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 4));
        const __m128i e_u = _mm_or_si128(_mm_cmpeq_epi32(u, c_a), _mm_cmpeq_epi32(u, cb));
        const __m128i ev = _mm_or_si128(_mm_cmpeq_epi32(v, c_a), _mm_cmpeq_epi32(v, cb));
        const int equal_mask =
            _mm_movemask_ps(_mm_castsi128_ps(e_u)) | _mm_movemask_ps(_mm_castsi128_ps(ev)) << 4;
        if (equal_mask) return i + __builtin_ctz(equal_mask);
    }
#endif
    for (; i < n; ++i)
        if (p[i] == a || p[i] == b) return i;
    return n;
}

// The pixels of one colour: the surface fill's region.
struct SameColour {
    const std::uint32_t* pix;
    std::uint32_t target;
    bool inside(std::size_t i) const { return pix[i] == target; }
    // The first pixel of [x, xmax] of the row at `base` that is out, xmax + 1 if none.
    int end(std::size_t base, int x, int xmax) const {
        return x + first_different(pix + base + x, xmax - x + 1, target);
    }
    // The first that is in.
    int skip(std::size_t base, int x, int xmax) const {
        return x + first_equal(pix + base + x, xmax - x + 1, target, target);
    }
    void mark(std::size_t, int, int) const {}
};

// Everything up to the border colour: the border fill's region. Pixels already in the brush
// colour look filled; the mask of the pixels this fill set tells them apart.
struct UpToTheBorder {
    const std::uint32_t* pix;
    std::uint64_t* mask_bits;
    std::uint32_t edge, brush;
    bool mark_in(std::size_t i) const { return (mask_bits[i >> 6] >> (i & 63)) & 1; }
    bool inside(std::size_t i) const { return pix[i] != edge && !(pix[i] == brush && mark_in(i)); }
    int end(std::size_t base, int x, int xmax) const {
        for (;;) {
            x += first_equal(pix + base + x, xmax - x + 1, edge, brush);
            if (x > xmax || pix[base + x] == edge || mark_in(base + x)) return x;
            ++x;  // the brush colour, there before the fill
        }
    }
    int skip(std::size_t base, int x, int xmax) const {
        while (x <= xmax && !inside(base + x)) ++x;
        return x;
    }
    void mark(std::size_t base, int l, int r) const {
        const std::size_t start = base + l, end = base + r;  // both in
        const std::size_t m0 = start >> 6, m1 = end >> 6;
        const std::uint64_t bottom = ~std::uint64_t(0) << (start & 63);
        const std::uint64_t top = ~std::uint64_t(0) >> (63 - (end & 63));
        if (m0 == m1) {
            mask_bits[m0] |= bottom & top;
            return;
        }
        mask_bits[m0] |= bottom;
        for (std::size_t m = m0 + 1; m < m1; ++m) mask_bits[m] = ~std::uint64_t(0);
        mask_bits[m1] |= top;
    }
};

}  // namespace

// A span filler: each segment popped is a run of the region already filled; its row on one
// side is scanned for the runs it touches, each run is extended both ways, filled at once and
// pushed to be looked past in turn; where a run reaches beyond the segment, the row back
// towards it is looked at there too. Every pixel of the region is read about once and written
// once; the region, and so the pixels set, is the same whatever order the runs come in.
template <typename Rule>
Rect Picture::fill(int x, int y, const Rule& set_up) {
    const std::uint32_t b = brush_pixel_;
    std::uint32_t* pix = pix_.data();
    int left = x, right = x, top = y, bottom = y;
    const bool spans = log_ && log_->with_spans;
    auto fill_span = [&](int ry, std::size_t base, int l, int r) {
        std::fill(pix + base + l, pix + base + r + 1, b);
        pixels_filled_ += r - l + 1;
        set_up.mark(base, l, r);
        left = std::min(left, l);
        right = std::max(right, r);
        top = std::min(top, ry);
        bottom = std::max(bottom, ry);
        if (spans) log_->spans.push_back({ry, l, r + 1, b});
    };
    {
        const std::size_t base = static_cast<std::size_t>(y) * w_;
        int l = x;
        while (l > 0 && set_up.inside(base + l - 1)) --l;
        const int r = set_up.end(base, x + 1, w_ - 1) - 1;
        fill_span(y, base, l, r);
        stack_.clear();
        stack_.push_back({y, l, r, 1});
        stack_.push_back({y, l, r, -1});
    }
    while (!stack_.empty()) {
        const Segment s = stack_.back();
        stack_.pop_back();
        const int ny = s.y + s.dy;
        if (ny < 0 || ny >= h_) continue;
        const std::size_t base = static_cast<std::size_t>(ny) * w_;
        int cx = s.xl;
        if (!set_up.inside(base + cx)) cx = set_up.skip(base, cx + 1, s.xr);
        while (cx <= s.xr) {
            int l = cx;
            if (cx == s.xl)
                while (l > 0 && set_up.inside(base + l - 1)) --l;
            const int r = set_up.end(base, cx + 1, w_ - 1) - 1;
            fill_span(ny, base, l, r);
            stack_.push_back({ny, l, r, s.dy});
            if (l < s.xl) stack_.push_back({ny, l, s.xl - 1, -s.dy});
            if (r > s.xr) stack_.push_back({ny, s.xr + 1, r, -s.dy});
            cx = r + 2 <= s.xr ? set_up.skip(base, r + 2, s.xr) : r + 2;
        }
    }
    mark_dirty(left, top, right + 1, bottom + 1);
    return {left, top, right + 1, bottom + 1};
}

void Picture::flood_fill(int x, int y, Colour c, FillStyle style) {
    const std::uint32_t target = to_pixel(c & 0xFFFFFF);
    if (log_) log_->fills.push_back({x, y, target, style, brush_pixel_});
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    pix_.own();
    const std::uint32_t* pix = pix_.data();
    const std::uint32_t origin = pix[static_cast<std::size_t>(y) * w_ + x];
    if (style == FillStyle::surface) {
        if (origin != target || target == brush_pixel_) return;
        fill(x, y, SameColour{pix, target});
        if (follower_.copy) follower_.copy->flood_fill(*this, x, y, c, style);
        return;
    }
    if (origin == target) return;
    const std::size_t words = (pix_.size() + 63) / 64;
    if (mask_.size() != words) {
        mask_.assign(words, 0);
        batch_marked_ = false;
    }
    const bool batched = batch_ && !log_ && !follower_.copy && target != brush_pixel_;
    if (batched && batch_marked_ && (batch_edge_ != target || batch_brush_ != brush_pixel_)) {
        clear_mask(batch_rect_);
        batch_marked_ = false;
    }
    if (batched && batch_marked_) {
        const std::size_t i = static_cast<std::size_t>(y) * w_ + x;
        if ((mask_[i >> 6] >> (i & 63)) & 1) {
            ++fills_skipped_;  // the region of an earlier fill of the batch: nothing to set
            return;
        }
    }
    if (follower_.copy) follower_.copy->flood_fill(*this, x, y, c, style);
    const Rect d = fill(x, y, UpToTheBorder{pix, mask_.data(), target, brush_pixel_});
    if (batched) {
        // Kept for the batch's next fills: a fill of another region never reaches these
        // pixels, which the border colour keeps apart from it.
        batch_rect_ =
            batch_marked_
                ? Rect{std::min(batch_rect_.left, d.left), std::min(batch_rect_.top, d.top),
                       std::max(batch_rect_.right, d.right), std::max(batch_rect_.bottom, d.bottom)}
                : d;
        batch_marked_ = true;
        batch_edge_ = target;
        batch_brush_ = brush_pixel_;
        return;
    }
    // The mask is left clear for the next fill: only the rows of this one were marked.
    clear_mask(d);
}

void Picture::clear_mask(const Rect& d) {
    for (int row = d.top; row < d.bottom; ++row) {
        const std::size_t first_word = static_cast<std::size_t>(row) * w_ + d.left;
        const std::size_t end = static_cast<std::size_t>(row) * w_ + d.right - 1;
        std::fill(mask_.data() + (first_word >> 6), mask_.data() + (end >> 6) + 1, 0);
    }
}

void Picture::begin_fill_batch() {
    end_fill_batch();
    batch_ = true;
}

void Picture::end_fill_batch() {
    if (batch_marked_ && mask_.size() == (pix_.size() + 63) / 64) clear_mask(batch_rect_);
    batch_marked_ = false;
    batch_ = false;
}

Colour Picture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return no_colour;
    return from_pixel(pix_.data()[static_cast<std::size_t>(y) * w_ + x]);
}

void Picture::set_pixel(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    pix_.own();
    pix_.data()[static_cast<std::size_t>(y) * w_ + x] = to_pixel(c & 0xFFFFFF);
    mark_dirty(x, y, x + 1, y + 1);
    if (follower_.copy) follower_.copy->set_pixel(x, y, c);
}

void Picture::fill_rect(const Rect& r) {
    if (brush_style_ == BrushStyle::clear) return;
    const int l = std::max(r.left, 0), t = std::max(r.top, 0);
    const int rr = std::min(r.right, w_), b = std::min(r.bottom, h_);
    if (l >= rr || t >= b) return;
    pix_.own();
    for (int y = t; y < b; ++y) std::fill(row_pixels(y) + l, row_pixels(y) + rr, brush_pixel_);
    mark_dirty(l, t, rr, b);
    if (follower_.copy) follower_.copy->fill_rect(*this, Rect{l, t, rr, b});
}

void Picture::draw(int x, int y, const Picture& src) {
    const std::int64_t l = std::max<std::int64_t>(0, x), t = std::max<std::int64_t>(0, y);
    const std::int64_t r = std::min<std::int64_t>(w_, std::int64_t(x) + src.w_);
    const std::int64_t b = std::min<std::int64_t>(h_, std::int64_t(y) + src.h_);
    if (l >= r || t >= b) return;
    pix_.own();
    for (std::int64_t row = t; row < b; ++row) {
        const std::uint32_t* s = src.line(int(row - y)) + (l - x);
        std::copy(s, s + (r - l), row_pixels(int(row)) + l);
    }
    mark_dirty(int(l), int(t), int(r), int(b));
    if (follower_.copy) follower_.copy->draw(x, y, src);
}

Picture Picture::shared() const {
    Picture p;
    p.w_ = w_;
    p.h_ = h_;
    p.pix_ = pix_.shared();
    return p;
}

bool Picture::filled_with(Colour c) const {
    const std::uint32_t p = to_pixel(c & 0xFFFFFF);
    const std::uint32_t* b = pix_.data();
    return std::all_of(b, b + pix_.size(), [p](std::uint32_t v) { return v == p; });
}

void Picture::resize(int width, int height, Colour background) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == w_ && height == h_) return;
    PixelBuffer pixels(static_cast<std::size_t>(width) * height, to_pixel(background & 0xFFFFFF));
    const Picture& old = *this;
    const int w = std::min(w_, width), h = std::min(h_, height);
    for (int y = 0; y < h; ++y)
        std::copy(old.line(y), old.line(y) + w, pixels.data() + std::size_t(y) * width);
    w_ = width;
    h_ = height;
    pix_ = std::move(pixels);
    mask_.clear();
    tiles_x_ = 0;  // the tiles are laid out anew for this size
    mark_all_dirty();
    if (follower_.copy) follower_.copy->resize(width, height, background);
}

void Picture::assign(const Picture& src) {
    Picture copy_of(src);
    assign(std::move(copy_of));
}

void Picture::assign(Picture&& src) {
    w_ = src.w_;
    h_ = src.h_;
    pix_ = std::move(src.pix_);
    src.w_ = src.h_ = 0;
    mask_.clear();
    tiles_x_ = 0;  // the tiles are laid out anew for this size
    set_pen_colour(colours::black);
    pen_width_ = 1;
    pen_mode_ = PenMode::copy;
    pen_style_ = PenStyle::solid;
    set_brush_colour(colours::white);
    brush_style_ = BrushStyle::solid;
    pos_x_ = pos_y_ = 0;
    mark_all_dirty();
    if (follower_.copy) follower_.copy->assign(*this);
}

void Picture::draw_also_into(ScaledCopy* copy) {
    follower_.copy = copy;
    if (copy) copy->assign(*this);
}

void Picture::written_over(const Picture& before) {
    if (follower_.copy) follower_.copy->written_over(before, *this);
}

void Picture::save_tools(StateWriter& w) const {
    w.number(pen_colour_);
    w.number(pen_width_);
    w.choice(pen_mode_);
    w.choice(pen_style_);
    w.number(brush_colour_);
    w.choice(brush_style_);
    w.number(pos_x_);
    w.number(pos_y_);
}

void Picture::load_tools(StateReader& r) {
    set_pen_colour(static_cast<Colour>(r.number(0, 0xFFFFFF)));
    pen_width_ = static_cast<int>(r.number(0, INT32_MAX));
    pen_mode_ = r.choice(PenMode::black, PenMode::not_xor_pen);
    pen_style_ = r.choice(PenStyle::solid, PenStyle::clear);
    set_brush_colour(static_cast<Colour>(r.number(0, 0xFFFFFF)));
    brush_style_ = r.choice(BrushStyle::solid, BrushStyle::clear);
    pos_x_ = r.integer();
    pos_y_ = r.integer();
}

}  // namespace velimo
