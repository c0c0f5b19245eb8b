// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixels/picture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/pictures.h"

namespace velimo {
namespace {

using test::differences;
using test::random_picture;
using test::span_count;

// The result of each mode for P = 1100 and D = 1010 on every nibble is the GDI code minus one.
TEST(Picture, PenModesFollowTheRasterOperationTable) {
    const std::vector<std::pair<PenMode, int>> gdi_codes = {
        {PenMode::black, 1},          {PenMode::white, 16},       {PenMode::nop, 11},
        {PenMode::invert, 6},         {PenMode::copy, 13},        {PenMode::not_copy, 4},
        {PenMode::merge_pen_not, 14}, {PenMode::mask_pen_not, 5}, {PenMode::merge_not_pen, 12},
        {PenMode::mask_not_pen, 3},   {PenMode::merge, 15},       {PenMode::not_merge, 2},
        {PenMode::mask, 9},           {PenMode::not_mask, 8},     {PenMode::xor_pen, 7},
        {PenMode::not_xor_pen, 10}};
    for (const auto& [mode, code] : gdi_codes) {
        Picture p(4, 1, 0xAAAAAA);
        p.set_pen_colour(0xCCCCCC);
        p.set_pen_mode(mode);
        p.move_to(0, 0);
        p.line_to(3, 0);
        const Colour expected = 0x111111u * static_cast<Colour>(code - 1);
        EXPECT_EQ(p.pixel(0, 0), expected) << "mode " << int(mode);
        EXPECT_EQ(p.pixel(2, 0), expected) << "mode " << int(mode);
        EXPECT_EQ(p.pixel(3, 0), 0xAAAAAAu) << "end pixel, mode " << int(mode);
    }
}

TEST(Picture, ThinLinesLeaveTheEndPixelOutSoAChainDrawsEachJointOnce) {
    Picture p(40, 40, colours::black);
    p.set_pen_colour(colours::white);
    p.set_pen_mode(PenMode::xor_pen);
    p.set_pen_width(0);
    p.move_to(2, 3);
    p.line_to(12, 3);   // 10 pixels
    p.line_to(12, 20);  // 17
    p.line_to(2, 30);   // 10
    p.line_to(2, 3);    // 27, back to the start
    EXPECT_EQ(span_count(p, colours::white), 10 + 17 + 10 + 27);
    EXPECT_EQ(p.pixel(2, 3), colours::white);
    EXPECT_EQ(p.pixel(12, 20), colours::white);
    p.line_to(2, 3);  // zero length
    EXPECT_EQ(span_count(p, colours::white), 64);
    EXPECT_EQ(p.pen_x(), 2);
    EXPECT_EQ(p.pen_y(), 3);
}

TEST(Picture, PenWidthZeroAndOneDrawTheSameAndNegativeLeavesItUnchanged) {
    Picture a(30, 30, colours::black), b(30, 30, colours::black);
    a.set_pen_width(0);
    b.set_pen_width(1);
    for (Picture* p : {&a, &b}) {
        p->set_pen_colour(colours::white);
        p->move_to(1, 2);
        p->line_to(27, 19);
    }
    EXPECT_EQ(differences(a, b), 0);
    b.set_pen_width(7);
    b.set_pen_width(-3);
    EXPECT_EQ(b.pen_width(), 7);
}

// A line drawn on a small picture is the visible part of the same line on a larger one.
TEST(Picture, LinesAreClippedAtTheEdges) {
    const std::vector<std::vector<int>> lines = {
        {-1000000, -999990, 50, 60, 1}, {-30, 45, 130, 20, 1}, {99, -5, 0, 120, 1},
        {50, 50, 50, 500, 1},           {-30, 45, 130, 20, 6}, {-20, -20, 120, 90, 11}};
    for (const auto& l : lines) {
        Picture small(100, 100, colours::black), large(400, 400, colours::black);
        for (auto [p, d] : {std::pair{&small, 0}, std::pair{&large, 150}}) {
            p->set_pen_colour(colours::white);
            p->set_pen_width(l[4]);
            p->move_to(l[0] + d, l[1] + d);
            p->line_to(l[2] + d, l[3] + d);
        }
        if (l[0] < -1000) continue;  // only the small picture is compared for the far line
        int diff = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                diff += small.pixel(x, y) != large.pixel(x + 150, y + 150);
        EXPECT_EQ(diff, 0) << l[0] << "," << l[1] << " → " << l[2] << "," << l[3];
    }
}

// The definition of a wide pen: a pixel is drawn when its centre lies within half the width
// of the segment (4·distance² < width²), or exactly half the width away with the segment's
// nearest point to its right, or straight below it. Decided here by brute force over the
// picture, from the nearest point itself: A + (t / l²)·(B − A), kept as integers times l².
bool in_the_line(std::int64_t px, std::int64_t py, std::int64_t ax, std::int64_t ay,
                 std::int64_t bx, std::int64_t by, std::int64_t w) {
    using E = __int128;
    const E dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    const E vx = px - ax, vy = py - ay, t = vx * dx + vy * dy;
    E qx = -vx, qy = -vy, scale = 1;  // from the centre to the nearest point, times `scale`
    if (l2 != 0 && t >= l2) {
        qx = bx - px;
        qy = by - py;
    } else if (l2 != 0 && t > 0) {
        qx = t * dx - vx * l2;
        qy = t * dy - vy * l2;
        scale = l2;
    }
    const E d = 4 * (qx * qx + qy * qy), limit = E(w) * w * scale * scale;
    if (d != limit) return d < limit;
    return qx > 0 || (qx == 0 && qy > 0);
}

TEST(Picture, WideLinesCoverThePixelsWithinHalfTheirWidthOneEdgeIncluded) {
    std::mt19937 g(7);
    std::vector<std::vector<int>> cases = {
        {10, 10, 50, 10, 2},        {20, 20, 20, 20, 10},       {20, 20, 20, 20, 3},
        {5, 60, 70, 3, 10},         {-20000, 5, 30000, 40, 4},  {40, -50000, 41, 90000, 9},
        {-20000, 40, 30000, 40, 6}, {50, -50000, 50, 90000, 8}, {-30000, -29960, 30000, 30040, 10}};
    for (int i = 0; i < 400; ++i)
        cases.push_back({int(g() % 120) - 10, int(g() % 100) - 10, int(g() % 120) - 10,
                         int(g() % 100) - 10, int(g() % 30) + 2});
    // Axis-aligned and diagonal segments put span ends exactly on pixel centres.
    for (int w = 2; w <= 12; ++w)
        for (auto [dx, dy] : std::vector<std::pair<int, int>>{
                 {0, 17}, {17, 0}, {13, 13}, {13, -13}, {3, 4}, {8, 6}})
            cases.push_back({40, 40, 40 + dx, 40 + dy, w});
    for (const auto& c : cases) {
        Picture p(100, 80, colours::black);
        p.set_pen_colour(colours::white);
        p.set_pen_width(c[4]);
        p.move_to(c[0], c[1]);
        p.line_to(c[2], c[3]);
        int wrong = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x)
                wrong += (p.pixel(x, y) == colours::white) !=
                         in_the_line(x, y, c[0], c[1], c[2], c[3], c[4]);
        EXPECT_EQ(wrong, 0) << c[0] << "," << c[1] << " → " << c[2] << "," << c[3] << " w " << c[4];
    }
}

// A pen w pixels wide covers w pixels across a line along an axis for every w, even widths
// included, as many as its slant asks across a sloping one without a gap, ends in round caps
// within half a pixel of the discs of diameter w around its end points, and touches each
// pixel once in one call.
TEST(Picture, APenWPixelsWideCoversWPixelsAcrossEvenWidthsIncluded) {
    struct Direction {
        const char* name;
        int dx, dy;
    };
    const std::vector<Direction> directions = {
        {"horizontal", 40, 0},    {"vertical", 0, 40},         {"45°", 30, 30},
        {"shallow", 40, 7},       {"horizontal back", -40, 0}, {"vertical back", 0, -40},
        {"45° upwards", 30, -30}, {"shallow back", -40, -7}};
    constexpr int kSize = 100, kMiddle = 50;
    for (int w = 1; w <= 12; ++w)
        for (const Direction& d : directions) {
            const std::string what = std::string(d.name) + ", width " + std::to_string(w);
            const int x0 = kMiddle - d.dx / 2, y0 = kMiddle - d.dy / 2;
            const int x1 = x0 + d.dx, y1 = y0 + d.dy;
            auto draw = [&](PenMode mode) {
                Picture p(kSize, kSize, colours::black);
                p.set_pen_colour(colours::white);
                p.set_pen_mode(mode);
                p.set_pen_width(w);
                p.move_to(x0, y0);
                p.line_to(x1, y1);
                return p;
            };
            const Picture p = draw(PenMode::copy);
            // In XOR a pixel touched twice would be black again.
            EXPECT_EQ(differences(draw(PenMode::xor_pen), p), 0) << what;
            auto lit = [&](int x, int y) { return p.pixel(x, y) == colours::white; };

            // Across the major axis, step by step: one run, meeting the run of the step before
            // (side by side for a wide pen, at least by a corner for a one-pixel one).
            const bool x_major = std::abs(d.dx) >= std::abs(d.dy);
            const bool on_an_axis = d.dx == 0 || d.dy == 0;
            const int steps = std::abs(x_major ? d.dx : d.dy);
            const int start = x_major ? std::min(x0, x1) : std::min(y0, y1);
            const double across = w * std::hypot(d.dx, d.dy) / steps;  // the band's chord
            int before_first = 0, before_last = 0;
            for (int i = 0; i <= steps; ++i) {
                // A one-pixel pen leaves its end pixel out.
                if (w == 1 && start + i == (x_major ? x1 : y1)) continue;
                int first = -1, last = -1, count = 0;
                for (int b = 0; b < kSize; ++b) {
                    if (!(x_major ? lit(start + i, b) : lit(b, start + i))) continue;
                    if (first < 0) first = b;
                    last = b;
                    ++count;
                }
                const std::string step = what + ", step " + std::to_string(i);
                ASSERT_GT(count, 0) << step;
                EXPECT_EQ(last - first + 1, count) << step << ": a gap across the line";
                if (i > 0 && !(w == 1 && start + i - 1 == (x_major ? x1 : y1))) {
                    EXPECT_LE(std::max(first, before_first),
                              std::min(last, before_last) + (w == 1 ? 1 : 0))
                        << step << ": a gap along the line";
                }
                before_first = first;
                before_last = last;
                if (on_an_axis) {
                    // Exactly w, the line's own row (or column) and (w − 1) / 2 below it,
                    // w / 2 above it, end points included.
                    EXPECT_EQ(count, w) << step;
                    EXPECT_EQ(first, kMiddle - w / 2) << step;
                } else if (i >= w && i <= steps - w) {
                    // Clear of the ends, the band's chord rounded either way.
                    EXPECT_GE(count, int(std::floor(across))) << step;
                    EXPECT_LE(count, int(std::ceil(across))) << step;
                }
            }

            // The round ends: beyond each end point, every pixel whose centre lies inside the
            // disc of diameter w is drawn, and no pixel whose centre lies outside it.
            if (w < 2) continue;
            int wrong = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    for (const auto& [ex, ey, sx, sy] :
                         {std::array{x0, y0, -d.dx, -d.dy}, std::array{x1, y1, d.dx, d.dy}}) {
                        const std::int64_t vx = x - ex, vy = y - ey;
                        if (vx * sx + vy * sy <= 0) continue;  // not beyond this end
                        const std::int64_t d4 = 4 * (vx * vx + vy * vy);
                        wrong += lit(x, y) ? d4 > w * w : d4 < w * w;
                    }
            EXPECT_EQ(wrong, 0) << what << ": round ends";
        }
}

// A dot of a pen w pixels wide (the round end of every line and so the join of two) is w
// pixels across its middle row and its middle column, and lies within half a pixel of the
// disc of diameter w.
TEST(Picture, ADotIsWPixelsAcrossItsMiddle) {
    for (int w = 2; w <= 12; ++w) {
        Picture p(40, 40, colours::black), twice(40, 40, colours::black);
        for (Picture* q : {&p, &twice}) {
            q->set_pen_colour(colours::white);
            q->set_pen_width(w);
            q->set_pen_mode(q == &p ? PenMode::copy : PenMode::xor_pen);
            q->move_to(20, 20);
            q->line_to(20, 20);
        }
        EXPECT_EQ(differences(p, twice), 0) << w << ": a pixel touched twice";
        int row = 0, column = 0, wrong = 0;
        for (int k = 0; k < 40; ++k) {
            row += p.pixel(k, 20) == colours::white;
            column += p.pixel(20, k) == colours::white;
        }
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const double d = std::hypot(x - 20, y - 20);
                wrong += p.pixel(x, y) == colours::white ? d > w / 2.0 + 0.5 : d < w / 2.0 - 0.5;
            }
        EXPECT_EQ(row, w);
        EXPECT_EQ(column, w);
        EXPECT_EQ(wrong, 0) << w;
    }
}

TEST(Picture, DrawingTwiceInXorRestoresThePicture) {
    const Picture background = random_picture(90, 70, 3);
    // Lines, dots (zero-length lines) and ellipses, many of them crossing the edges.
    auto draw = [](Picture& p, std::uint32_t seed) {
        std::mt19937 h(seed);
        for (int i = 0; i < 30; ++i) {
            p.set_pen_colour(h() & 0xFFFFFF);
            p.set_brush_colour(h() & 0xFFFFFF);
            const int x = int(h() % 130) - 20, y = int(h() % 110) - 20;
            const int x2 = int(h() % 130) - 20, y2 = int(h() % 110) - 20;
            p.move_to(x, y);
            p.line_to(i % 5 == 0 ? x : x2, i % 5 == 0 ? y : y2);
            p.ellipse(x, y, x + int(h() % 30) + 1, y + int(h() % 20) + 1);
        }
    };
    for (int width : {1, 2, 3, 10}) {
        Picture p = background;
        p.set_pen_mode(PenMode::xor_pen);
        p.set_pen_width(width);
        draw(p, 100 + width);
        EXPECT_GT(differences(p, background), 0) << width;
        draw(p, 100 + width);
        EXPECT_EQ(differences(p, background), 0) << width;
    }
}

TEST(Picture, EllipseKeepsInsideItsBoxWithOutlineInPenAndInteriorInBrush) {
    Picture p(40, 40, colours::black);
    p.set_pen_colour(colours::red);
    p.set_brush_colour(colours::aqua);
    p.ellipse(10, 12, 30, 26);  // right and bottom edges outside
    int outside_box = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (p.pixel(x, y) != colours::black)
                outside_box += x < 10 || x > 29 || y < 12 || y > 25;
    EXPECT_EQ(outside_box, 0);
    // Each edge of the box is reached, by the outline.
    EXPECT_EQ(p.pixel(10, 19), colours::red);
    EXPECT_EQ(p.pixel(29, 19), colours::red);
    EXPECT_EQ(p.pixel(20, 12), colours::red);
    EXPECT_EQ(p.pixel(20, 25), colours::red);
    EXPECT_EQ(p.pixel(20, 19), colours::aqua);
    EXPECT_EQ(p.pixel(10, 12), colours::black);  // the corners stay out
    // The small dot of a 4-pixel box: twelve pixels, four of them inside.
    Picture q(10, 10, colours::black);
    q.set_pen_colour(colours::red);
    q.set_brush_colour(colours::aqua);
    q.ellipse(3, 3, 7, 7);
    EXPECT_EQ(span_count(q, colours::red), 8);
    EXPECT_EQ(span_count(q, colours::aqua), 4);
}

TEST(Picture, FloodFillSurfaceIsFourConnected) {
    // Two white squares touching only at a corner.
    Picture p(20, 20, colours::black);
    p.set_brush_colour(colours::white);
    p.fill_rect({2, 2, 8, 8});
    p.fill_rect({8, 8, 14, 14});
    p.set_brush_colour(colours::red);
    p.flood_fill(3, 3, colours::white, FillStyle::surface);
    EXPECT_EQ(span_count(p, colours::red), 36);
    EXPECT_EQ(p.pixel(8, 8), colours::white);
    // The fill's colour equal to the region's: nothing changes and the fill ends.
    p.set_brush_colour(colours::white);
    p.flood_fill(9, 9, colours::white, FillStyle::surface);
    EXPECT_EQ(span_count(p, colours::white), 36);
    // A start point that is not of the colour, or outside the picture, fills nothing.
    p.set_brush_colour(colours::aqua);
    p.flood_fill(0, 0, colours::white, FillStyle::surface);
    p.flood_fill(-1, 5, colours::black, FillStyle::surface);
    p.flood_fill(20, 5, colours::black, FillStyle::surface);
    EXPECT_EQ(span_count(p, colours::aqua), 0);
}

TEST(Picture, FloodFillBorderStopsAtTheBorderColourAndAlwaysEnds) {
    Picture p(30, 30, colours::black);
    p.set_pen_colour(colours::white);
    p.move_to(5, 5);  // a closed white frame 5..20
    p.line_to(20, 5);
    p.line_to(20, 20);
    p.line_to(5, 20);
    p.line_to(5, 5);
    // Inside: a few pixels already in the paint colour, and other colours.
    p.set_pixel(10, 10, colours::red);
    p.set_pixel(11, 10, colours::red);
    p.set_pixel(12, 14, colours::aqua);
    p.set_brush_colour(colours::red);
    p.flood_fill(8, 8, colours::white, FillStyle::border);
    EXPECT_EQ(span_count(p, colours::red), 14 * 14);
    EXPECT_EQ(p.pixel(2, 2), colours::black);
    // Starting on the border colour fills nothing; outside the picture neither.
    p.set_brush_colour(colours::aqua);
    p.flood_fill(5, 5, colours::white, FillStyle::border);
    p.flood_fill(40, 40, colours::white, FillStyle::border);
    EXPECT_EQ(span_count(p, colours::aqua), 0);
    // An open region fills as far as it goes: the whole outside of the frame.
    p.flood_fill(0, 0, colours::white, FillStyle::border);
    EXPECT_EQ(span_count(p, colours::aqua), 30 * 30 - 16 * 16);
    // A second fill reuses the scratch of the first and is just as complete.
    p.set_brush_colour(colours::green);
    p.flood_fill(8, 8, colours::white, FillStyle::border);
    EXPECT_EQ(span_count(p, colours::green), 14 * 14);
}

// Fills on pictures of few colours in tangled shapes (spirals, combs, holes, pixels already in
// the paint colour) set exactly the region a plain breadth-first walk finds, and touch
// exactly its bounding rectangle.
TEST(Picture, FloodFillsSetExactlyTheFourConnectedRegion) {
    std::mt19937 g(4242);
    for (int attempt = 0; attempt < 300; ++attempt) {
        const int w = 1 + int(g() % 70), h = 1 + int(g() % 50);
        Picture p(w, h, 0x000000);
        // Few colours, in lines and blocks, so that regions wind about.
        const Colour tints[] = {0x000000, 0x0000FF, 0x00FF00, 0xFFFFFF};
        const int lines = int(g() % 40);
        for (int t = 0; t < lines; ++t) {
            p.set_pen_colour(tints[g() % 4]);
            p.set_pen_width(1 + int(g() % 3));
            p.move_to(int(g() % w), int(g() % h));
            p.line_to(int(g() % w), int(g() % h));
        }
        for (int t = 0; t < int(g() % 200); ++t)
            p.set_pixel(int(g() % w), int(g() % h), tints[g() % 4]);
        const FillStyle style = g() % 2 ? FillStyle::surface : FillStyle::border;
        const int x = int(g() % w), y = int(g() % h);
        const Colour c = tints[g() % 4], brush = tints[g() % 4];
        // The region by breadth-first walk.
        std::vector<char> inside(std::size_t(w) * h, 0);
        auto admitted = [&](int px, int py) {
            const Colour v = p.pixel(px, py);
            return style == FillStyle::surface ? v == c && c != brush : v != c;
        };
        Rect expected;
        if (admitted(x, y)) {
            std::vector<std::pair<int, int>> file = {{x, y}};
            inside[std::size_t(y) * w + x] = 1;
            for (std::size_t i = 0; i < file.size(); ++i) {
                const auto [qx, qy] = file[i];
                expected.unite({qx, qy, qx + 1, qy + 1});
                const int neighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& d : neighbours) {
                    const int nx = qx + d[0], ny = qy + d[1];
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    char& seen = inside[std::size_t(ny) * w + nx];
                    if (!seen && admitted(nx, ny)) {
                        seen = 1;
                        file.push_back({nx, ny});
                    }
                }
            }
        }
        Picture q = p;
        q.take_dirty();
        q.set_brush_colour(brush);
        q.flood_fill(x, y, c, style);
        int wrong = 0;
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px) {
                const Colour wanted = inside[std::size_t(py) * w + px] ? brush : p.pixel(px, py);
                wrong += q.pixel(px, py) != wanted;
            }
        ASSERT_EQ(wrong, 0) << "case " << attempt << ": " << w << "x" << h << " at " << x << ","
                            << y << (style == FillStyle::surface ? " surface" : " border");
        EXPECT_EQ(q.take_dirty(), expected) << "case " << attempt;
    }
}

TEST(Picture, PixelsFillRectDrawAndAssign) {
    Picture p(10, 8, colours::black);
    EXPECT_EQ(p.pixel(-1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(p.pixel(10, 0), 0xFFFFFFFFu);
    EXPECT_EQ(p.pixel(0, 8), 0xFFFFFFFFu);
    p.set_brush_colour(colours::red);
    p.fill_rect({-3, 6, 4, 20});
    EXPECT_EQ(span_count(p, colours::red), 4 * 2);
    EXPECT_EQ(p.pixel(3, 7), colours::red);
    EXPECT_EQ(p.pixel(4, 7), colours::black);
    // Draw another picture at a negative offset, clipped on all sides.
    Picture q(6, 6, colours::white);
    q.set_pixel(5, 5, colours::aqua);
    p.draw(-2, 4, q);
    EXPECT_EQ(span_count(p, colours::white) + span_count(p, colours::aqua), 4 * 4);
    EXPECT_EQ(p.pixel(3, 7), colours::white);
    p.draw(8, 0, q);
    EXPECT_EQ(p.pixel(9, 0), colours::white);
    // Assign takes the size and pixels and resets pen and brush.
    p.set_pen_mode(PenMode::xor_pen);
    p.set_pen_width(9);
    p.assign(q);
    EXPECT_EQ(p.width(), 6);
    EXPECT_EQ(p.pixel(5, 5), colours::aqua);
    EXPECT_EQ(p.pen_mode(), PenMode::copy);
    EXPECT_EQ(p.pen_width(), 1);
    EXPECT_EQ(p.pen_colour(), colours::black);
    EXPECT_EQ(p.brush_colour(), colours::white);
    EXPECT_EQ(p.brush_style(), BrushStyle::solid);
}

// Another size keeps the drawing at the top left, cut or padded with the background colour,
// and the pen, the brush and the current position; the same size changes nothing.
TEST(Picture, AnotherSizeKeepsTheDrawingAtTheTopLeft) {
    struct Case {
        int w0, h0, w1, h1;
    };
    for (const Case c :
         {Case{40, 30, 25, 20}, Case{25, 20, 40, 30}, Case{40, 20, 30, 35}, Case{30, 35, 40, 20},
          Case{16, 16, 0, 0}, Case{0, 0, 16, 16}, Case{40, 30, 40, 30}}) {
        const std::string what = std::to_string(c.w0) + "x" + std::to_string(c.h0) + " -> " +
                                 std::to_string(c.w1) + "x" + std::to_string(c.h1);
        const Picture before = random_picture(c.w0, c.h0, 7);
        Picture p = before;
        p.set_pen_colour(0x102030);
        p.set_pen_width(5);
        p.set_pen_mode(PenMode::xor_pen);
        p.set_pen_style(PenStyle::clear);
        p.set_brush_colour(0x405060);
        p.set_brush_style(BrushStyle::clear);
        p.move_to(3, 4);
        // Shared with a reader, as the history's writer holds it: the reader's pixels stay.
        const Picture reader = p.shared();
        p.take_dirty();
        p.resize(c.w1, c.h1, 0xABCDEF);
        ASSERT_EQ(p.width(), c.w1) << what;
        ASSERT_EQ(p.height(), c.h1) << what;
        int wrong = 0;
        for (int y = 0; y < c.h1; ++y)
            for (int x = 0; x < c.w1; ++x) {
                const Colour expected =
                    x < c.w0 && y < c.h0 ? before.pixel(x, y) : Colour(0xABCDEF);
                wrong += p.pixel(x, y) != expected;
            }
        EXPECT_EQ(wrong, 0) << what;
        EXPECT_TRUE(reader == before) << what;
        EXPECT_EQ(p.pen_colour(), 0x102030u) << what;
        EXPECT_EQ(p.pen_width(), 5) << what;
        EXPECT_EQ(p.pen_mode(), PenMode::xor_pen) << what;
        EXPECT_EQ(p.pen_style(), PenStyle::clear) << what;
        EXPECT_EQ(p.brush_colour(), 0x405060u) << what;
        EXPECT_EQ(p.brush_style(), BrushStyle::clear) << what;
        EXPECT_EQ(p.pen_x(), 3) << what;
        EXPECT_EQ(p.pen_y(), 4) << what;
        // What changed is to be shown again: all of it, or nothing for the same size.
        const bool same = c.w0 == c.w1 && c.h0 == c.h1;
        EXPECT_EQ(p.dirty(), same || c.w1 * c.h1 == 0 ? Rect{} : (Rect{0, 0, c.w1, c.h1})) << what;
        // Drawing goes on over the whole new size.
        if (c.w1 > 0) {
            p.set_pen_mode(PenMode::copy);
            p.set_pen_style(PenStyle::solid);
            p.set_pen_width(1);
            p.move_to(0, c.h1 - 1);
            p.line_to(c.w1, c.h1 - 1);
            EXPECT_EQ(p.pixel(c.w1 - 1, c.h1 - 1), 0x102030u) << what;
        }
    }
}

TEST(Picture, FilledWithOneColourOrNot) {
    Picture p(9, 7, colours::white);
    EXPECT_TRUE(p.filled_with(colours::white));
    EXPECT_FALSE(p.filled_with(colours::black));
    p.set_pixel(8, 6, colours::black);
    EXPECT_FALSE(p.filled_with(colours::white));
    EXPECT_TRUE(Picture().filled_with(colours::red));
}

// A picture shared with a reader (the history's writer) keeps what the reader sees: every
// operation that writes copies the pixels first, and only then.
TEST(Picture, ASharedPictureIsCopiedByTheFirstOperationThatWrites) {
    const Picture origin = random_picture(40, 30, 3);
    using Operation = void (*)(Picture&);
    const std::vector<std::pair<const char*, Operation>> operations = {
        {"line",
         [](Picture& p) {
             p.move_to(0, 0);
             p.line_to(39, 29);
         }},
        {"wide line",
         [](Picture& p) {
             p.set_pen_width(7);
             p.move_to(0, 0);
             p.line_to(39, 29);
         }},
        {"ellipse", [](Picture& p) { p.ellipse(2, 2, 30, 20); }},
        {"surface fill", [](Picture& p) { p.flood_fill(5, 5, p.pixel(5, 5), FillStyle::surface); }},
        {"border fill", [](Picture& p) { p.flood_fill(5, 5, 0x123456, FillStyle::border); }},
        {"pixel", [](Picture& p) { p.set_pixel(1, 1, 0x123456); }},
        {"rectangle",
         [](Picture& p) {
             p.fill_rect({0, 0, 40, 30});
         }},
        {"draw", [](Picture& p) { p.draw(3, 3, Picture(5, 5, 0x123456)); }},
        {"row", [](Picture& p) { p.line(2)[2] = 0xFF123456u; }},
    };
    for (const auto& [name, operation] : operations) {
        Picture p = origin;
        p.set_pen_colour(0x123456);
        p.set_brush_colour(0x654321);
        const Picture read_back = p.shared();
        EXPECT_EQ(read_back.bits(), p.bits()) << name << ": shared without a copy";
        operation(p);
        EXPECT_NE(read_back.bits(), p.bits()) << name;
        EXPECT_GT(differences(p, origin), 0) << name;
        EXPECT_EQ(differences(read_back, origin), 0) << name;
        // Alone again, the picture writes in place.
        const std::uint32_t* pixels = p.bits();
        operation(p);
        EXPECT_EQ(p.bits(), pixels) << name;
    }
    // Reading shares on; the reader let go, the holder left writes in place.
    Picture p = origin;
    const std::uint32_t* pixels = p.bits();
    {
        const Picture read_back = p.shared();
        EXPECT_EQ(p.pixel(3, 3), read_back.pixel(3, 3));
        EXPECT_TRUE(p == read_back);
    }
    p.set_pixel(0, 0, colours::white);
    EXPECT_EQ(p.bits(), pixels);
}

TEST(Picture, DirtyRectangleCoversWhatWasTouched) {
    Picture p(50, 50, colours::black);
    p.take_dirty();
    p.move_to(10, 20);
    p.line_to(30, 25);
    EXPECT_EQ(p.take_dirty(), (Rect{10, 20, 30, 26}));
    EXPECT_TRUE(p.dirty().empty());
    p.set_pen_width(5);
    p.line_to(30, 25);  // a dot of radius 2.5 around (30, 25)
    EXPECT_EQ(p.take_dirty(), (Rect{28, 23, 33, 28}));
    p.set_brush_colour(colours::red);
    p.flood_fill(0, 0, colours::black, FillStyle::surface);
    EXPECT_EQ(p.take_dirty(), (Rect{0, 0, 50, 50}));

    // Finer: the 16-pixel tiles touched, joined along their rows; far corners stay apart.
    Picture large(300, 200, colours::black);
    large.take_dirty();
    large.set_pixel(5, 5, colours::white);
    large.set_pixel(20, 10, colours::white);
    large.set_pixel(70, 10, colours::white);
    large.set_pixel(299, 199, colours::white);
    large.set_pixel(40, 20, colours::white);
    EXPECT_EQ(large.take_dirty_tiles(),
              (std::vector<Rect>{
                  {0, 0, 32, 16}, {64, 0, 80, 16}, {32, 16, 48, 32}, {288, 192, 300, 200}}));
    EXPECT_TRUE(large.dirty().empty());
    EXPECT_TRUE(large.take_dirty_tiles().empty());

    // A wide stroke running off the picture counts only what lies on it.
    large.set_pen_width(9);
    large.move_to(-40, -40);
    large.line_to(2, 2);
    EXPECT_EQ(large.take_dirty_tiles(), (std::vector<Rect>{{0, 0, 16, 16}}));
    large.move_to(-40, 100);
    large.line_to(-20, 100);
    EXPECT_TRUE(large.take_dirty_tiles().empty());
    // A picture whose pixels were handed on is empty: drawing on it touches nothing.
    Picture empty(1, 1, colours::black);
    empty.assign(std::move(large));
    large.fill_rect(Rect{0, 0, 10, 10});
    large.line_to(5, 5);
    EXPECT_TRUE(large.take_dirty_tiles().empty());
}

}  // namespace
}  // namespace velimo
