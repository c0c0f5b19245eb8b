// SPDX-License-Identifier: GPL-3.0-or-later
// A copy of a picture N times larger, drawn along with it (Picture::draw_also_into): every
// operation the picture does, the copy does again at its scale, with the pen, brush and mode
// the picture has at that moment. The picture keeps deciding everything (what a pixel read
// gives, where a fill starts, whether it fills); the copy only draws. So a drawing replayed
// with a copy takes the very road it took, and the copy is that drawing at N times the size:
//
// - a point (x, y) of the picture is the middle of its N × N block, (N·x + N/2, N·y + N/2),
//   and a point known more finely lies as finely in the copy;
// - a pen of width w draws N·w wide; a one-pixel line goes N pixels along its axis for each
//   pixel of the picture's, N pixels thick, following the line finely, its end left out;
// - ellipses fill the N × N blocks of their box, their outline N times as wide;
// - a fill starts in the block of its point, where a pixel of the copy is one the fill takes,
//   and fills the region of the copy it finds there;
// - what comes whole (a picture put in place, drawn from a file, a new picture) is scaled
//   by repeating each pixel N × N times, without smoothing; a picture put over the drawing
//   changes only the blocks its pixels changed, and the blocks around them.
#pragma once

#include <cstdint>

#include "pixels/picture.h"

namespace velimo {

// A copy that would be larger than kLargestSide either way.
struct CopyTooLarge {
    std::int64_t width, height;
};

class ScaledCopy {
public:
    static constexpr int kLargestScale = 4;
    static constexpr std::int64_t kLargestSide = 16384;

    // A copy `scale` times larger (2 to kLargestScale).
    explicit ScaledCopy(int scale);
    ScaledCopy(const ScaledCopy&) = delete;
    ScaledCopy& operator=(const ScaledCopy&) = delete;

    int scale() const { return n_; }
    const Picture& picture() const { return large_; }
    // The copy's picture, given away.
    Picture take() { return std::move(large_); }

    // What the followed picture did (it calls these).
    void move_to(int x, int y, double fine_x, double fine_y);
    void line(const Picture& p, int x0, int y0, int x1, int y1, double fine_x1, double fine_y1);
    void ellipse(const Picture& p, int x1, int y1, int x2, int y2);
    void flood_fill(const Picture& p, int x, int y, Colour c, FillStyle style);
    void set_pixel(int x, int y, Colour c);
    void fill_rect(const Picture& p, const Rect& r);
    void draw(int x, int y, const Picture& src);
    // The picture as it is now, whole (its size may be new): throws CopyTooLarge.
    void assign(const Picture& now);
    void resize(int width, int height, Colour background);
    void written_over(const Picture& before, const Picture& now);

private:
    // The copy's coordinate of a picture's coordinate.
    std::int64_t at(std::int64_t v) const { return v * n_ + n_ / 2; }
    void take_tools(const Picture& p);
    // A line of a one-pixel pen from (x0, y0) to (x1, y1), finely from (ax, ay) to (bx, by).
    void thin_line(const Picture& p, int x0, int y0, int x1, int y1, long double ax, long double ay,
                   long double bx, long double by);
    // Every pixel of `src` as an N × N block, its top left at the block of (x, y), over the
    // blocks of the rows [row0, row1) of `src` only.
    void draw_blocks(int x, int y, const Picture& src, int row0, int row1);
    void check_size(std::int64_t width, std::int64_t height) const;

    int n_;
    Picture large_;
    // The last position the picture moved to, and where it lies finely.
    int at_x_ = 0, at_y_ = 0;
    double fine_x_ = 0, fine_y_ = 0;
};

}  // namespace velimo
