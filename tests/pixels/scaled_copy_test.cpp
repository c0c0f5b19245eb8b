// SPDX-License-Identifier: GPL-3.0-or-later
// A picture's copy N times larger, drawn along with it.
#include "pixels/scaled_copy.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/input.h"
#include "support/pictures.h"

namespace velimo {
namespace {

// Each pixel of p as an N × N block.
Picture blocks(const Picture& p, int n) {
    Picture b(p.width() * n, p.height() * n);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) b.set_pixel(x, y, p.pixel(x / n, y / n));
    return b;
}

// The pixels of the copy that are not the background, and whether each lies in or next to
// the block of a pixel of the picture that is not.
struct Coverage {
    int picture = 0, copy = 0, astray = 0;
};
Coverage coverage(const Picture& p, const Picture& copy, int n, Colour background) {
    Coverage c;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) c.picture += p.pixel(x, y) != background;
    for (int y = 0; y < copy.height(); ++y)
        for (int x = 0; x < copy.width(); ++x) {
            if (copy.pixel(x, y) == background) continue;
            ++c.copy;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const Colour v = p.pixel(x / n + dx, y / n + dy);
                    near = v != background && v != no_colour;
                }
            c.astray += !near;
        }
    return c;
}

TEST(ScaledCopy, WhatComesWholeIsEachPixelAsABlock) {
    for (int n : {2, 3, 4}) {
        Picture p = test::random_picture(37, 23, 5);
        ScaledCopy copy(n);
        ASSERT_EQ(copy.scale(), n);
        p.draw_also_into(&copy);
        EXPECT_TRUE(copy.picture() == blocks(p, n)) << n;
        // Pixels, rectangles, pictures drawn over it (clipped at every edge), another size,
        // a new picture: the copy follows each, block for block.
        p.set_pixel(3, 4, colours::red);
        p.set_pixel(36, 22, colours::aqua);
        p.set_brush_colour(rgb(1, 2, 3));
        p.fill_rect(Rect{-5, 10, 12, 40});
        p.draw(30, -4, test::random_picture(15, 9, 6));
        p.draw(-3, 18, test::random_picture(8, 8, 7));
        EXPECT_TRUE(copy.picture() == blocks(p, n)) << n;
        p.resize(40, 20, colours::purple);
        EXPECT_TRUE(copy.picture() == blocks(p, n)) << n;
        p.resize(45, 30, colours::olive);
        EXPECT_TRUE(copy.picture() == blocks(p, n)) << n;
        p.assign(test::random_picture(11, 13, 8));
        EXPECT_TRUE(copy.picture() == blocks(p, n)) << n;
        // A copy of the picture is not followed.
        Picture other = p;
        other.set_pixel(1, 1, colours::white);
        other.fill_rect(Rect{0, 0, 5, 5});
        EXPECT_TRUE(copy.picture() == blocks(p, n)) << n;
        // No more copy: the copy stays as it was.
        p.draw_also_into(nullptr);
        p.set_pixel(2, 2, colours::green);
        EXPECT_FALSE(copy.picture() == blocks(p, n)) << n;
    }
}

TEST(ScaledCopy, OnePixelLinesAlongAnAxisAreThePicturesPixelsLarger) {
    struct Line {
        int x0, y0, x1, y1;
    };
    for (int n : {2, 3, 4})
        for (PenMode mode : {PenMode::copy, PenMode::xor_pen, PenMode::invert, PenMode::merge}) {
            Picture p = test::random_picture(40, 30, 9);
            ScaledCopy copy(n);
            p.draw_also_into(&copy);
            p.set_pen_mode(mode);
            p.set_pen_colour(rgb(200, 100, 50));
            for (int width : {0, 1}) {
                p.set_pen_width(width);
                // Chains along an axis, each end left out; a line of no length; lines that
                // leave the picture.
                for (const Line l : {Line{2, 3, 30, 3}, Line{30, 3, 30, 25}, Line{30, 25, 5, 25},
                                     Line{5, 25, 5, 4}, Line{10, 10, 10, 10}, Line{-5, 12, 50, 12},
                                     Line{20, 40, 20, -10}}) {
                    p.move_to(l.x0, l.y0);
                    p.line_to(l.x1, l.y1);
                }
            }
            EXPECT_TRUE(copy.picture() == blocks(p, n)) << n << " mode " << int(mode);
        }
}

TEST(ScaledCopy, LinesAndEllipsesAreWhereThePicturesAreNTimesLarger) {
    std::mt19937 g(17);
    for (int n : {2, 3, 4})
        for (int width : {1, 2, 3, 6}) {
            for (int k = 0; k < 12; ++k) {
                Picture p(60, 50, colours::black);
                ScaledCopy copy(n);
                p.draw_also_into(&copy);
                p.set_pen_colour(colours::white);
                p.set_pen_width(width);
                // Inside the picture, so that every pixel of the picture's is there to see.
                auto coordinate = [&](int size) { return 8 + int(g() % unsigned(size - 16)); };
                const double fx = coordinate(60) + (g() % 100) / 100.0 - 0.5,
                             fy = coordinate(50) + (g() % 100) / 100.0 - 0.5;
                const double tx = coordinate(60) + (g() % 100) / 100.0 - 0.5,
                             ty = coordinate(50) + (g() % 100) / 100.0 - 0.5;
                // A line whose ends are known finely, and an ellipse.
                p.move_to(int(std::lround(fx)), int(std::lround(fy)), fx, fy);
                p.line_to(int(std::lround(tx)), int(std::lround(ty)), tx, ty);
                p.set_brush_colour(colours::white);
                const int ex = coordinate(40), ey = coordinate(30);
                p.ellipse(ex, ey, ex + 3 + int(g() % 18), ey + 3 + int(g() % 18));
                const Coverage c = coverage(p, copy.picture(), n, colours::black);
                // Every pixel of the copy in or next to the block of one the picture drew,
                // and about as many as the picture's, N × N times.
                EXPECT_EQ(c.astray, 0) << n << " width " << width << " case " << k;
                const double ratio = double(c.copy) / (n * n) / std::max(c.picture, 1);
                if (c.picture > 40) {
                    EXPECT_GT(ratio, 0.6) << n << " width " << width << " case " << k;
                    EXPECT_LT(ratio, 1.5) << n << " width " << width << " case " << k;
                }
            }
        }
}

TEST(ScaledCopy, DrawingTwiceInXorGivesTheCopyBackBitForBit) {
    for (int n : {2, 3, 4}) {
        Picture p = test::random_picture(50, 40, 11);
        ScaledCopy copy(n);
        p.draw_also_into(&copy);
        const Picture before = copy.picture();
        const Picture picture_before = p;
        p.set_pen_mode(PenMode::xor_pen);
        p.set_pen_colour(rgb(90, 200, 17));
        p.set_brush_colour(rgb(3, 60, 250));
        for (int pass = 0; pass < 2; ++pass)
            for (int width : {1, 3, 4}) {
                p.set_pen_width(width);
                p.move_to(3, 4, 3.3, 4.4);
                p.line_to(45, 31, 44.6, 30.7);
                p.line_to(47, 2, 47.2, 1.9);
                p.line_to(47, 2, 47.2, 1.9);  // a dot of a wide pen, nothing of a thin one
                p.move_to(10, 35);
                p.line_to(11, 35, 10.2, 35.1);  // one pixel
                p.ellipse(20, 20, 31, 27);
                p.ellipse(-3, -3, 2, 2);
            }
        EXPECT_TRUE(p == picture_before) << n;
        EXPECT_TRUE(copy.picture() == before) << n;
    }
}

// A pen w pixels wide is N·w wide in the copy, exactly, even widths included: across a line
// along an axis, the picture's rows (or columns) as blocks. An even width's band stands half
// a pixel above the line's points in the picture (its edge rows settled one way); the copy's,
// finer, stands on the points: N / 2 pixels lower, within the same blocks' reach.
TEST(ScaledCopy, AWidePenAlongAnAxisIsNTimesItsWidthAcross) {
    for (int n : {2, 3, 4})
        for (int w = 1; w <= 8; ++w)
            for (bool horizontal : {true, false}) {
                Picture p(40, 40, colours::black);
                ScaledCopy copy(n);
                p.draw_also_into(&copy);
                p.set_pen_colour(colours::white);
                p.set_pen_mode(PenMode::xor_pen);  // a pixel touched twice would be black
                p.set_pen_width(w);
                p.move_to(horizontal ? 5 : 20, horizontal ? 20 : 5);
                p.line_to(horizontal ? 35 : 20, horizontal ? 20 : 35);
                const Picture& large = copy.picture();
                // Across the line at its middle, in the picture and in the copy.
                auto across = [&](const Picture& q, int at, int k) {
                    return (horizontal ? q.pixel(at, k) : q.pixel(k, at)) == colours::white;
                };
                int count = 0, first = -1, last = -1, in_picture = 0;
                for (int k = 0; k < 40; ++k) in_picture += across(p, 20, k);
                for (int k = 0; k < large.width(); ++k) {
                    if (!across(large, 20 * n + n / 2, k)) continue;
                    if (first < 0) first = k;
                    last = k;
                    ++count;
                }
                const std::string what = std::to_string(n) + " width " + std::to_string(w) +
                                         (horizontal ? " horizontal" : " vertical");
                EXPECT_EQ(in_picture, w) << what;
                EXPECT_EQ(count, n * w) << what;
                EXPECT_EQ(last - first + 1, count) << what;
                EXPECT_EQ(first, n * (20 - w / 2) + (w % 2 == 0 ? n / 2 : 0)) << what;
            }
}

TEST(ScaledCopy, ALineGoingOnFromAnotherDrawsNoPixelTwice) {
    // In XOR on black, a pixel drawn twice would be black again. The chain's lines go on
    // along x, each end left out for the next: 75 pixels of the picture, as many blocks'
    // worth of the copy, each line of the copy N pixels thick along its way.
    for (int n : {2, 3, 4}) {
        Picture p(80, 40, colours::black);
        ScaledCopy copy(n);
        p.draw_also_into(&copy);
        p.set_pen_mode(PenMode::xor_pen);
        p.set_pen_colour(colours::white);
        p.set_pen_width(1);
        p.move_to(2, 5);
        for (int x : {20, 21, 40, 77}) p.line_to(x, 5 + x / 4);
        EXPECT_EQ(test::span_count(p, colours::white), 75) << n;
        EXPECT_EQ(test::span_count(copy.picture(), colours::white), 75 * n * n) << n;
    }
}

TEST(ScaledCopy, AFillStartsInTheBlockOfItsPoint) {
    for (int n : {2, 3, 4}) {
        // A box of one-pixel lines, its inside filled both ways; a fill the picture does not
        // do, the copy does not do either.
        Picture p(40, 30, colours::black);
        ScaledCopy copy(n);
        p.draw_also_into(&copy);
        p.set_pen_colour(colours::red);
        p.set_pen_width(1);
        p.move_to(5, 5);
        for (Point c : {Point{30, 8}, Point{33, 25}, Point{6, 22}, Point{5, 5}})
            p.line_to(c.x, c.y);
        p.set_brush_colour(colours::aqua);
        p.flood_fill(15, 15, colours::black, FillStyle::surface);
        EXPECT_GT(test::span_count(copy.picture(), colours::aqua), 300 * n * n) << n;
        EXPECT_EQ(copy.picture().pixel(1, 1), colours::black) << n;
        p.set_brush_colour(colours::green);
        p.flood_fill(15, 15, colours::red, FillStyle::border);
        EXPECT_EQ(test::span_count(copy.picture(), colours::aqua), 0) << n;
        const int green = test::span_count(copy.picture(), colours::green);
        p.set_brush_colour(colours::white);
        p.flood_fill(15, 15, colours::red, FillStyle::surface);  // not red there: nothing
        p.flood_fill(-1, 3, colours::black, FillStyle::surface);
        EXPECT_EQ(test::span_count(copy.picture(), colours::green), green) << n;
        EXPECT_EQ(test::span_count(copy.picture(), colours::white), 0) << n;
        // A fill just above the slanting top line (at y 5.6 there): the middle of its block
        // lies on the copy's line, another pixel of the block outside, which is filled.
        ASSERT_EQ(p.pixel(10, 5), colours::black);
        ASSERT_EQ(p.pixel(10, 6), colours::red);
        p.set_brush_colour(colours::purple);
        p.flood_fill(10, 5, colours::black, FillStyle::surface);
        EXPECT_EQ(copy.picture().pixel(0, 0), colours::purple) << n;
        EXPECT_EQ(copy.picture().pixel(copy.picture().width() - 1, copy.picture().height() - 1),
                  colours::purple)
            << n;
    }
}

TEST(ScaledCopy, APicturePutInPlaceChangesTheBlocksItChanged) {
    for (int n : {2, 3}) {
        Picture p(40, 30, colours::black);
        ScaledCopy copy(n);
        p.draw_also_into(&copy);
        p.set_pen_colour(rgb(255, 255, 0));
        p.set_pen_width(3);
        p.move_to(2, 2, 2.4, 2.3);
        p.line_to(37, 27, 37.1, 26.6);
        const Picture copy_before = copy.picture();
        // The pixels written as a picture put in place does, then the copy notified.
        const Picture before = p.shared();
        for (int y = 20; y < 24; ++y)
            for (int x = 5; x < 9; ++x) p.line(y)[x] = to_pixel(colours::red);
        p.written_over(before);
        for (int y = 0; y < copy.picture().height(); ++y)
            for (int x = 0; x < copy.picture().width(); ++x) {
                const int bx = x / n, by = y / n;
                const bool changed = bx >= 4 && bx <= 9 && by >= 19 && by <= 24;
                if (changed)
                    EXPECT_EQ(copy.picture().pixel(x, y), p.pixel(bx, by)) << x << "," << y;
                else
                    EXPECT_EQ(copy.picture().pixel(x, y), copy_before.pixel(x, y)) << x << "," << y;
            }
    }
}

// A picture without pixels (no width or no height) has a copy without pixels: every
// operation on it draws nothing, and touches no memory (the sanitizer build checks it).
TEST(ScaledCopy, ACopyOfAnEmptyPictureDrawsNothing) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{100, 0}, Size{0, 100}, Size{0, 0}})
        for (int n : {2, 3, 4}) {
            Picture p(size.width, size.height);
            ScaledCopy copy(n);
            p.draw_also_into(&copy);
            p.set_pen_colour(colours::red);
            p.set_brush_colour(colours::aqua);
            for (PenMode mode : {PenMode::copy, PenMode::xor_pen})
                for (int width : {0, 1, 3}) {
                    p.set_pen_mode(mode);
                    p.set_pen_width(width);
                    p.move_to(0, 0);
                    p.line_to(50, 0);
                    p.line_to(50, 60);
                    p.line_to(-10, -20);
                    p.ellipse(2, 3, 40, 30);
                    p.fill_rect(Rect{0, 0, 30, 30});
                    p.set_pixel(0, 0, colours::green);
                    p.flood_fill(1, 1, colours::white, FillStyle::surface);
                    p.draw(0, 0, test::random_picture(5, 5, 3));
                }
            EXPECT_EQ(copy.picture().width(), size.width * n);
            EXPECT_EQ(copy.picture().height(), size.height * n);
        }
}

TEST(ScaledCopy, ACopyLargerThanTheLargestPosterIsRefused) {
    Picture p(4097, 1);
    ScaledCopy four(4);
    try {
        p.draw_also_into(&four);
        FAIL() << "a copy of 16388 pixels";
    } catch (const CopyTooLarge& t) {
        EXPECT_EQ(t.width, 16388);
        EXPECT_EQ(t.height, 4);
    }
    Picture q(4096, 1);
    ScaledCopy also_four(4);
    q.draw_also_into(&also_four);
    EXPECT_EQ(also_four.picture().width(), 16384);
    EXPECT_THROW(q.resize(10, 4097, colours::black), CopyTooLarge);
}

}  // namespace
}  // namespace velimo
