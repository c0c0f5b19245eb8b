// SPDX-License-Identifier: GPL-3.0-or-later
// Arithmetic is extended precision, each stored value a double, pixels rounded to nearest
// with ties to even at the canvas calls.
#include "symmetry/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/numbers.h"
#include "base/random.h"
#include "symmetry/kinds.h"
#include "symmetry/lattice.h"

namespace velimo {

namespace {
constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kTwoPi = 6.283185307179586477L;
}  // namespace

double vector_angle(double u, double v) {
    if (u == 0 && v == 0) return 0;
    long double theta;
    if (std::fabs(u) > std::fabs(v)) {
        theta = std::atan2(static_cast<long double>(v) / u, 1.0L);
        if (u <= 0) theta += kPi;
    } else if (v > 0) {
        theta = kPi / 2 - std::atan2(static_cast<long double>(u) / v, 1.0L);
    } else {
        theta = -kPi / 2 - std::atan2(static_cast<long double>(u) / v, 1.0L);
    }
    return static_cast<double>(theta);
}

SymmetricRenderer::SymmetricRenderer(Picture& image, Platform& platform,
                                     std::function<void(Colour)> show_colour)
    : image_(image), platform_(platform), show_colour_(std::move(show_colour)), painter_(image) {}

void SymmetricRenderer::draw(Point start, Point end, PenMode mode, Colour colour,
                             const StrokeSettings& r, Point around) {
    // The images of a fill point: a region already filled by one of them is not filled again.
    struct Batch {
        Picture& p;
        const bool on;
        Batch(Picture& picture, bool painting) : p(picture), on(painting) {
            if (on) p.begin_fill_batch();
        }
        ~Batch() {
            if (on) p.end_fill_batch();
        }
    } batch(image_, r.painting());
    painter_.begin(r);
    // The pen, once for the whole segment; a field that does not convert stops here.
    image_.set_pen_mode(mode);
    image_.set_pen_colour(colour);
    if (r.random_width) {
        const std::int64_t thickness = r.thickness_value();
        const std::int64_t bound =
            std::clamp<std::int64_t>(thickness + image_.pen_width(), INT32_MIN, INT32_MAX);
        image_.set_pen_width(random_below(static_cast<int>(bound)));
    } else {
        image_.set_pen_width(r.thickness_value());
    }
    if (show_colour_) show_colour_(colour);
    const int n = r.petal_value();
    SegmentImage s{static_cast<double>(start.x), static_cast<double>(start.y),
                   static_cast<double>(end.x), static_cast<double>(end.y)};

    const SymmetryDescription symmetry = describe(r.symmetry);
    if (symmetry.images == Images::reflections) {
        // Reflections on the integer points.
        const std::int64_t cx2 = 2 * std::int64_t(around.x), cy2 = 2 * std::int64_t(around.y);
        auto reflect = [&](bool mirror_x, bool mirror_y) {
            s.xd = static_cast<double>(mirror_x ? cx2 - start.x : start.x);
            s.yd = static_cast<double>(mirror_y ? cy2 - start.y : start.y);
            s.xf = static_cast<double>(mirror_x ? cx2 - end.x : end.x);
            s.yf = static_cast<double>(mirror_y ? cy2 - end.y : end.y);
            painter_.paint(s, colour);
        };
        reflect(false, false);
        if (symmetry.across_vertical) reflect(true, false);
        if (symmetry.across_vertical && symmetry.across_horizontal) reflect(true, true);
        if (symmetry.across_horizontal) reflect(false, true);
        return;
    }
    if (symmetry.cells()) {
        // Every cell that meets the picture grown by the segment's extent and the pen's
        // width, so that an image which reaches the picture from a cell beside it is drawn.
        // The growth stops at the picture's size: a wider pen or a longer segment adds no cells.
        const long double grow =
            std::min<long double>(std::fabs(static_cast<long double>(end.x) - start.x) +
                                      std::fabs(static_cast<long double>(end.y) - start.y) +
                                      std::max(image_.pen_width(), 1) + 2,
                                  std::max(image_.width(), image_.height()));
        const Area area{-grow, -grow, image_.width() - 1 + grow, image_.height() - 1 + grow};
        cells_.clear();
        cell_images(symmetry.images, around, cell_side(image_.height(), n), start, end, area,
                    cells_);
        for (const SegmentImage& c : cells_) painter_.paint(c, colour);
        return;
    }

    // Rotations. The angle 0 points straight down from
    // the centre; growing angles turn counter-clockwise on the screen.
    const long double cx = around.x, cy = around.y;
    const double dxa = s.xd - cx, dya = s.yd - cy, dxb = s.xf - cx, dyb = s.yf - cy;
    double ra =
        std::sqrt(static_cast<long double>(dxa) * dxa + static_cast<long double>(dya) * dya);
    double rb =
        std::sqrt(static_cast<long double>(dxb) * dxb + static_cast<long double>(dyb) * dyb);
    double ta = vector_angle(dya, dxa);
    double tb = vector_angle(dyb, dxb);
    const double step = kTwoPi / n;
    std::int64_t turns = 1;
    double f = 1.0;
    if (r.spiral) {
        turns = r.turns_value();
        f = static_cast<long double>(r.factor_value()) / 1000;
        if (r.painting()) platform_.set_cursor(Cursor::hourglass);
    }
    const std::int64_t count = std::int64_t(n) * turns;
    const bool mirror = describe(r.kind).mirrored || symmetry.mirrored;
    stop_requested = false;
    std::int64_t slice_begun = work();
    for (std::int64_t i = 0; i < count; ++i) {
        if (work() - slice_begun >= kSliceWork) {
            // A slice done: "stop" is looked at, the picture shown as it is. A stop ends a
            // fill there; a line goes on to its end (a rubber band comes off whole).
            platform_.handle_stop();
            if (stop_requested && r.painting()) break;
            slice_begun = work();
        }
        const long double sa = std::sin(static_cast<long double>(ta)),
                          sb = std::sin(static_cast<long double>(tb));
        s.xd = cx + ra * sa;
        s.xf = cx + rb * sb;
        s.yd = cy + ra * std::cos(static_cast<long double>(ta));
        s.yf = cy + rb * std::cos(static_cast<long double>(tb));
        painter_.paint(s, colour);
        if (mirror) {
            s.xd = cx - ra * sa;
            s.xf = cx - rb * sb;
            painter_.paint(s, colour);
        }
        ta = static_cast<long double>(ta) + step;
        tb = static_cast<long double>(tb) + step;
        ra = static_cast<long double>(ra) * f;
        rb = static_cast<long double>(rb) * f;
    }
}

}  // namespace velimo
