// SPDX-License-Identifier: GPL-3.0-or-later
#include "symmetry/segment_painter.h"

#include <algorithm>
#include <cmath>

#include "base/random.h"
#include "base/rounding.h"
#include "base/segment_clip.h"
#include "symmetry/kinds.h"

namespace velimo {

namespace {

// Far beyond any picture, well inside the picture's own coordinate limits.
constexpr long double kBox = 1 << 28;

}  // namespace

bool SegmentPainter::ends(long double x1, long double y1, long double x2, long double y2,
                          int (&b)[4], double (&fine)[4]) {
    if (!clip_to_box(x1, y1, x2, y2, kBox)) return false;
    b[0] = round_half_even(x1);
    b[1] = round_half_even(y1);
    b[2] = round_half_even(x2);
    b[3] = round_half_even(y2);
    fine[0] = static_cast<double>(x1);
    fine[1] = static_cast<double>(y1);
    fine[2] = static_cast<double>(x2);
    fine[3] = static_cast<double>(y2);
    return true;
}

void SegmentPainter::line(long double x1, long double y1, long double x2, long double y2) {
    int b[4];
    double f[4];
    if (!ends(x1, y1, x2, y2, b, f)) return;
    image_.move_to(b[0], b[1], f[0], f[1]);
    image_.line_to(b[2], b[3], f[2], f[3]);
}

void SegmentPainter::begin(const StrokeSettings& settings) {
    settings_ = &settings;
    shadow_width_.reset();
    shades_.clear();
}

void SegmentPainter::paint(const SegmentImage& s, Colour& colour) {
    const StrokeSettings& r = *settings_;
    ++images_;
    last_ = s;
    if (r.painting()) {
        // The fill takes the place of the line; no dimming, clones or shadow.
        image_.set_brush_style(BrushStyle::solid);
        image_.set_pen_colour(r.paint);
        image_.set_brush_colour(image_.pen_colour());
        const int x = round_half_even(s.xf), y = round_half_even(s.yf);
        if (r.paint_mode == PaintMode::fill_until) {
            image_.flood_fill(x, y, r.pen, FillStyle::border);
        } else {
            const Colour p = image_.pixel(x, y);
            if (p != colour) image_.flood_fill(x, y, p, FillStyle::surface);
        }
        return;
    }

    if (describe(r.kind).dimmed_at_random && r.random_width) {
        // Dimmed at random to 60 or 70 % of the pen colour, image by image.
        const int d = 10;
        const int k = random_below(d / 4) + 3 * (d / 4);
        colour = rgb(red_of(r.pen) * k / d, green_of(r.pen) * k / d, blue_of(r.pen) * k / d);
    }
    if (clone_count < 2) {
        if (r.shadow()) {
            shadow_line(s, colour, 0);
        } else {
            image_.set_pen_colour(colour);
            line(s.xd, s.yd, s.xf, s.yf);
        }
        return;
    }
    // N clones: an odd N gives N copies spaced by screen width div (N + 1), an even N gives
    // N + 1 copies spaced by screen width div N, the image itself in the middle. Without a
    // shadow they keep the pen colour the renderer set, undimmed.
    int h = (clone_count + 1) / 2;
    const int spacing = r.screen_width / (2 * h);
    if ((clone_count + 1) % 2 == 0) --h;
    for (int e = -h; e <= h; ++e) {
        const int o = e * spacing;
        if (r.shadow()) {
            shadow_line(s, colour, o);
        } else {
            line(static_cast<long double>(s.xd) + o, s.yd, static_cast<long double>(s.xf) + o,
                 s.yf);
        }
    }
}

// W lines of width 2, each one pixel further right and down, their colour falling off with
// the shadow kind.
void SegmentPainter::shadow_line(const SegmentImage& s, Colour colour, int o) {
    const StrokeSettings& r = *settings_;
    if (!shadow_width_) shadow_width_ = r.shadow_width_value();
    const int w = *shadow_width_;
    if (w <= 0) return;
    // The shades depend on the colour alone: worked out once for every image of that colour.
    if (shades_.size() != static_cast<std::size_t>(w) || shades_for_ != colour) {
        shades_.resize(static_cast<std::size_t>(w));
        for (int k = 0; k < w; ++k)
            shades_[static_cast<std::size_t>(k)] = shadow_shade(colour, k, w, r);
        shades_for_ = colour;
    }
    // The line's ends once; each shade line is that line k pixels right and down.
    int b[4];
    double f[4];
    const bool visible = ends(static_cast<long double>(s.xd) + o, s.yd,
                              static_cast<long double>(s.xf) + o, s.yf, b, f);
    for (int k = 0; k < w; ++k) {
        image_.set_pen_colour(shades_[static_cast<std::size_t>(k)]);
        image_.set_pen_width(2);
        if (!visible) continue;
        image_.move_to(b[0] + k, b[1] + k, f[0] + k, f[1] + k);
        image_.line_to(b[2] + k, b[3] + k, f[2] + k, f[3] + k);
    }
}

}  // namespace velimo
