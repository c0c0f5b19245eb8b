// SPDX-License-Identifier: GPL-3.0-or-later
// Arithmetic is extended precision, each stored value a double, as in the renderer. The
// squares' images of integer points are integers, computed in integers.
#include "symmetry/lattice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace velimo {

namespace {

constexpr long double kHalfRootThree = 0.866025403784438646763723170752936183L;

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// ---- Triangles ----
// Lattice coordinates (α, β): a point is C + α·(L, 0) + β·(L/2, −h) with h = L·√3/2, so the
// lattice points are the triangles' vertices, the upward cell (i, j) has the vertices (i, j),
// (i + 1, j), (i, j + 1) and the downward cell (i, j) the vertices (i + 1, j), (i, j + 1),
// (i + 1, j + 1). The mirrors keep the class (α − β) mod 3 of each vertex: C has class 0,
// C + (L, 0) class 1, the third vertex class 2, and a cell's own isometry sends each of the
// first cell's vertices to the cell's vertex of the same class.

struct Frame {
    std::int64_t x0, y0;  // the vertex of class 0
    std::int64_t x1, y1;  // its vertex of class 1, from the first
    std::int64_t x2, y2;  // its vertex of class 2, from the first
};

int lattice_class(std::int64_t a, std::int64_t b) {
    return static_cast<int>(((a - b) % 3 + 3) % 3);
}

Frame frame(std::int64_t i, std::int64_t j, bool up) {
    const std::int64_t v[3][2] = {
        {up ? i : i + 1, j}, {up ? i + 1 : i, up ? j : j + 1}, {up ? i : i + 1, j + 1}};
    std::int64_t by_class[3][2] = {};
    for (const auto& p : v) {
        const int c = lattice_class(p[0], p[1]);
        by_class[c][0] = p[0];
        by_class[c][1] = p[1];
    }
    return {by_class[0][0],
            by_class[0][1],
            by_class[1][0] - by_class[0][0],
            by_class[1][1] - by_class[0][1],
            by_class[2][0] - by_class[0][0],
            by_class[2][1] - by_class[0][1]};
}

struct Triangles {
    long double cx, cy, l, h;
    Triangles(Point c, int side)
        : cx(c.x), cy(c.y), l(side), h(static_cast<long double>(side) * kHalfRootThree) {}
    void to_lattice(long double x, long double y, long double& a, long double& b) const {
        b = (cy - y) / h;
        a = (x - cx) / l - b / 2;
    }
};

void triangle_images(Point centre, int side, Point a, Point b, const Area& area,
                     std::vector<SegmentImage>& out) {
    const Triangles t(centre, side);
    long double sa, sb, ea, eb;
    t.to_lattice(a.x, a.y, sa, sb);
    t.to_lattice(b.x, b.y, ea, eb);
    const long double fi = std::floor(sa), fj = std::floor(sb);
    const bool up = (sa - fi) + (sb - fj) < 1;
    const Frame f = frame(static_cast<std::int64_t>(fi), static_cast<std::int64_t>(fj), up);
    // Both ends in the first cell's frame: P = V0 + u·E1 + v·E2 (the determinant is ±1).
    const long double det = static_cast<long double>(f.x1 * f.y2 - f.y1 * f.x2);
    auto fold = [&](long double pa, long double pb, long double& u, long double& v) {
        const long double px = pa - f.x0, py = pb - f.y0;
        u = (px * f.y2 - py * f.x2) * det;
        v = (f.x1 * py - f.y1 * px) * det;
    };
    long double su, sv, eu, ev;
    fold(sa, sb, su, sv);
    fold(ea, eb, eu, ev);
    auto image = [&](std::int64_t i, std::int64_t j, bool cell_up) {
        const Frame g = frame(i, j, cell_up);
        const long double a1 = g.x0 + su * g.x1 + sv * g.x2, b1 = g.y0 + su * g.y1 + sv * g.y2;
        const long double a2 = g.x0 + eu * g.x1 + ev * g.x2, b2 = g.y0 + eu * g.y1 + ev * g.y2;
        out.push_back({static_cast<double>(t.cx + t.l * (a1 + b1 / 2)),
                       static_cast<double>(t.cy - t.h * b1),
                       static_cast<double>(t.cx + t.l * (a2 + b2 / 2)),
                       static_cast<double>(t.cy - t.h * b2)});
    };
    // Row j holds β from j to j + 1, that is y from cy − h·(j + 1) to cy − h·j.
    const auto j_first = static_cast<std::int64_t>(std::ceil((t.cy - area.bottom) / t.h)) - 1;
    const auto j_last = static_cast<std::int64_t>(std::floor((t.cy - area.top) / t.h));
    const long double left = (area.left - t.cx) / t.l, right = (area.right - t.cx) / t.l;
    for (std::int64_t j = j_last; j >= j_first; --j) {
        // The upward cell (i, j) spans x from cx + L·(i + j/2) to cx + L·(i + 1 + j/2), the
        // downward one half a side further right.
        for (int down = 0; down < 2; ++down) {
            const long double shift = (static_cast<long double>(j) + down) / 2;
            const auto i_first = static_cast<std::int64_t>(std::ceil(left - shift - 1));
            const auto i_last = static_cast<std::int64_t>(std::floor(right - shift));
            for (std::int64_t i = i_first; i <= i_last; ++i) image(i, j, down == 0);
        }
    }
}

// ---- Squares ----
// The cell (i, j) spans x from cx + i·L to cx + (i + 1)·L, y likewise. Carried from the cell
// i0 to the cell i, x becomes x + (i − i0)·L when i − i0 is even, and its reflection
// 2·cx + (i0 + i + 1)·L − x across the mirror between them when it is odd.

std::int64_t carried(std::int64_t x, std::int64_t c, std::int64_t l, std::int64_t from,
                     std::int64_t to) {
    return (to - from) % 2 == 0 ? x + (to - from) * l : 2 * c + (from + to + 1) * l - x;
}

void square_images(Point centre, int side, Point a, Point b, const Area& area,
                   std::vector<SegmentImage>& out) {
    const std::int64_t l = side, cx = centre.x, cy = centre.y;
    const std::int64_t i0 = floor_div(a.x - cx, l), j0 = floor_div(a.y - cy, l);
    auto first = [&](long double from, std::int64_t c) {
        return static_cast<std::int64_t>(std::ceil((from - c) / l)) - 1;
    };
    auto last = [&](long double to, std::int64_t c) {
        return static_cast<std::int64_t>(std::floor((to - c) / l));
    };
    const std::int64_t i_first = first(area.left, cx), i_last = last(area.right, cx);
    const std::int64_t j_first = first(area.top, cy), j_last = last(area.bottom, cy);
    for (std::int64_t j = j_first; j <= j_last; ++j) {
        const auto y1 = static_cast<double>(carried(a.y, cy, l, j0, j));
        const auto y2 = static_cast<double>(carried(b.y, cy, l, j0, j));
        for (std::int64_t i = i_first; i <= i_last; ++i)
            out.push_back({static_cast<double>(carried(a.x, cx, l, i0, i)), y1,
                           static_cast<double>(carried(b.x, cx, l, i0, i)), y2});
    }
}

// The line of the picture (0 to size − 1) that repeats the line c + u of the squares: the
// nearest of c + u + 2L·k, else of c − u + 2L·k (its mirror images); −1 when none lies in
// the picture.
int repeating_line(std::int64_t c, std::int64_t u, std::int64_t l, std::int64_t size) {
    const std::int64_t period = 2 * l, target = c + u;
    // Of from + 2L·k in [0, size), the one nearest to the target (the lower one on a tie).
    auto nearest = [&](std::int64_t from) -> std::int64_t {
        const std::int64_t lowest = from - floor_div(from, period) * period;  // in [0, 2L)
        if (lowest >= size) return -1;
        const std::int64_t last = floor_div(size - 1 - lowest, period);
        const std::int64_t below =
            std::clamp<std::int64_t>(floor_div(target - lowest, period), 0, last);
        const std::int64_t above = std::min(below + 1, last);
        const std::int64_t a = lowest + below * period, b = lowest + above * period;
        return std::llabs(b - target) < std::llabs(a - target) ? b : a;
    };
    if (const std::int64_t moved = nearest(c + u); moved >= 0) return static_cast<int>(moved);
    return static_cast<int>(nearest(c - u));
}

}  // namespace

Picture square_tile(const Picture& picture, Point centre, int side, Colour background) {
    const int n = 2 * side;
    std::vector<int> columns(static_cast<std::size_t>(n)), rows(static_cast<std::size_t>(n));
    for (int u = 0; u < n; ++u) {
        columns[static_cast<std::size_t>(u)] = repeating_line(centre.x, u, side, picture.width());
        rows[static_cast<std::size_t>(u)] = repeating_line(centre.y, u, side, picture.height());
    }
    Picture tile(n, n, background);
    for (int v = 0; v < n; ++v) {
        const int y = rows[static_cast<std::size_t>(v)];
        if (y < 0) continue;
        for (int u = 0; u < n; ++u) {
            const int x = columns[static_cast<std::size_t>(u)];
            if (x >= 0) tile.set_pixel(u, v, picture.pixel(x, y));
        }
    }
    return tile;
}

int cell_side(int picture_height, int petals) {
    if (petals == 0) petals = 1;
    return std::max(8, picture_height / petals);
}

void cell_images(Images cells, Point centre, int side, Point a, Point b, const Area& area,
                 std::vector<SegmentImage>& out) {
    switch (cells) {
        case Images::triangles:
            triangle_images(centre, side, a, b, area, out);
            return;
        case Images::squares:
            square_images(centre, side, a, b, area, out);
            return;
        case Images::rotations:
        case Images::reflections:
            return;
    }
}

std::vector<SegmentImage> mirror_lines(Images cells, Point centre, int side, int width,
                                       int height) {
    std::vector<SegmentImage> lines;
    const long double cx = centre.x, cy = centre.y, l = side;
    switch (cells) {
        case Images::squares: {
            for (auto i = static_cast<std::int64_t>(std::ceil(-cx / l)); cx + i * l <= width; ++i)
                lines.push_back({static_cast<double>(cx + i * l), 0,
                                 static_cast<double>(cx + i * l), static_cast<double>(height)});
            for (auto j = static_cast<std::int64_t>(std::ceil(-cy / l)); cy + j * l <= height; ++j)
                lines.push_back({0, static_cast<double>(cy + j * l), static_cast<double>(width),
                                 static_cast<double>(cy + j * l)});
            return lines;
        }
        case Images::triangles: {
            const long double h = l * kHalfRootThree;
            // β runs over whole rows from below the picture to above it.
            const long double b_low = std::floor((cy - height) / h), b_high = std::ceil(cy / h);
            for (auto j = static_cast<std::int64_t>(b_low); j <= b_high; ++j)
                lines.push_back({0, static_cast<double>(cy - h * j), static_cast<double>(width),
                                 static_cast<double>(cy - h * j)});
            auto point = [&](long double a, long double b) {
                return std::pair<double, double>{static_cast<double>(cx + l * (a + b / 2)),
                                                 static_cast<double>(cy - h * b)};
            };
            // α = i (rising to the right) and α + β = k (rising to the left).
            const long double left = -cx / l, right = (width - cx) / l;
            for (auto i = static_cast<std::int64_t>(std::floor(left - b_high / 2));
                 i <= static_cast<std::int64_t>(std::ceil(right - b_low / 2)); ++i) {
                const auto [x1, y1] = point(i, b_low);
                const auto [x2, y2] = point(i, b_high);
                lines.push_back({x1, y1, x2, y2});
            }
            for (auto k = static_cast<std::int64_t>(std::floor(left + b_low / 2));
                 k <= static_cast<std::int64_t>(std::ceil(right + b_high / 2)); ++k) {
                const auto [x1, y1] = point(k - b_low, b_low);
                const auto [x2, y2] = point(k - b_high, b_high);
                lines.push_back({x1, y1, x2, y2});
            }
            return lines;
        }
        case Images::rotations:
        case Images::reflections:
            return lines;
    }
    return lines;
}

}  // namespace velimo
