// SPDX-License-Identifier: GPL-3.0-or-later
// Arc points come from the two quarter-turn tables.
#include "tools/curve.h"

#include <cmath>
#include <cstdint>

#include "base/rounding.h"

namespace velimo {

CurveTool::CurveTool(Picture& image, std::function<StrokeSettings()> settings, History& history,
                     Point& pointer)
    : image_(image), settings_(std::move(settings)), history_(history), pointer_(pointer) {}

void CurveTool::build_tables() {
    // A quarter turn in 181 equal steps, i multiplied by π, then divided by 2, then by 181.
    constexpr long double kPi = 3.141592653589793238462643383279502884L;
    for (int i = 0; i <= 181; ++i) {
        const long double x = i * kPi / 2 / 181;
        sines[static_cast<std::size_t>(i)] = std::sin(x);
        cosines[static_cast<std::size_t>(i)] = std::cos(x);
    }
}

void CurveTool::reset() {
    point_count = 0;
    element_shown = false;
    mark = {-50, -50};
    mark_pen_.reset();
}

// A dot of the current pen at (x, y), finely at (fine_x, fine_y); a one-pixel pen puts that
// one pixel (a line one pixel long, its end left out, which a larger copy draws as a dot).
void CurveTool::curve_dot(int x, int y, double fine_x, double fine_y) {
    image_.move_to(x, y, fine_x, fine_y);
    image_.line_to(image_.pen_width() <= 1 ? x + 1 : x, y, fine_x, fine_y);
}

void CurveTool::straight_line(Point a, Point b, PenMode mode, Colour c, int width) {
    image_.set_pen_width(width);
    image_.set_pen_mode(mode);
    image_.set_pen_colour(c);
    image_.move_to(a.x, a.y);
    image_.line_to(b.x, b.y);
}

void CurveTool::arc(Point a, Point corner, Point b, PenMode mode, Colour c, int width,
                    const StrokeSettings& r) {
    if (corner == b) return;
    image_.set_pen_width(width);
    image_.set_pen_mode(mode);
    image_.set_pen_colour(c);
    const std::int64_t ax = std::int64_t(corner.x) - b.x, bx = std::int64_t(a.x) - corner.x + b.x,
                       cx = std::int64_t(corner.x) - a.x;
    const std::int64_t ay = std::int64_t(corner.y) - b.y, by = std::int64_t(a.y) - corner.y + b.y,
                       cy = std::int64_t(corner.y) - a.y;
    for (std::size_t i = 0; i <= 181; ++i) {
        const long double fine_x = (ax * cosines[i] + bx) + cx * sines[i];
        const long double fine_y = (ay * cosines[i] + by) + cy * sines[i];
        const int x = round_half_even(fine_x);
        const int y = round_half_even(fine_y);
        if (mode == PenMode::xor_pen) {
            // Separate dots, so that the same arc drawn twice comes off entirely: dots that
            // fall on the same pixel fall on the same place of a larger copy too.
            image_.move_to(x, y);
            image_.line_to(x, y);
        } else if (!r.shadow()) {
            image_.set_pen_colour(c);
            if (i == 0)
                image_.move_to(x, y, static_cast<double>(fine_x), static_cast<double>(fine_y));
            else
                image_.line_to(x, y, static_cast<double>(fine_x), static_cast<double>(fine_y));
        } else {
            const int n = r.shadow_width_value();
            for (int k = 0; k < n; ++k) {
                image_.set_pen_colour(shadow_shade(c, k, n, r));
                image_.set_pen_width(n);
                curve_dot(x + k, y + k, static_cast<double>(fine_x) + k,
                          static_cast<double>(fine_y) + k);
            }
        }
    }
}

// The mark is an ellipse in XOR: it goes on with the pen and brush the picture holds (those
// of the arc just drawn) and comes off with the same ones, whatever was drawn in between.
void CurveTool::draw_mark(const MarkPen& s) {
    image_.set_pen_mode(PenMode::xor_pen);
    image_.set_pen_width(1);
    image_.set_pen_colour(s.pen);
    image_.set_brush_colour(s.brush);
    image_.set_pen_style(s.pen_style);
    image_.set_brush_style(s.brush_style);
    image_.ellipse(mark.x - 5, mark.y - 5, mark.x + 5, mark.y + 5);
}

void CurveTool::put_mark() {
    mark_pen_ = MarkPen{image_.pen_colour(), image_.brush_colour(), image_.pen_style(),
                        image_.brush_style()};
    draw_mark(*mark_pen_);
}

// Without a mark on the picture it stands at (−50, −50), off the picture: nothing to draw.
// The picture's pen and brush are left as they were.
void CurveTool::remove_mark() {
    if (!mark_pen_) return;
    const MarkPen present{image_.pen_colour(), image_.brush_colour(), image_.pen_style(),
                          image_.brush_style()};
    draw_mark(*mark_pen_);
    mark_pen_.reset();
    image_.set_pen_colour(present.pen);
    image_.set_brush_colour(present.brush);
    image_.set_pen_style(present.pen_style);
    image_.set_brush_style(present.brush_style);
}

void CurveTool::mark_from_points() {
    if (point_count < 2) return;
    remove_mark();
    const Point& p = points[static_cast<std::size_t>(point_count)];
    const Point& q = points[static_cast<std::size_t>(point_count - 1)];
    mark = {2 * p.x - q.x, 2 * p.y - q.y};
    put_mark();
}

void CurveTool::mark_from_mark() {
    if (point_count < 1) return;
    remove_mark();
    const Point& p = points[static_cast<std::size_t>(point_count)];
    mark = {2 * p.x - mark.x, 2 * p.y - mark.y};
    put_mark();
}

// The rubber element for the pointer at p: a line from the first point, the first arc, or
// the next arc from the last point with the mark as corner.
void CurveTool::rubber_element(Point p, Colour c, const StrokeSettings& r) {
    const int n = point_count;
    if (n == 1)
        straight_line(points[1], p, PenMode::xor_pen, c, 1);
    else if (n == 2)
        arc(points[1], points[2], p, PenMode::xor_pen, c, 3, r);
    else
        arc(points[static_cast<std::size_t>(n)], mark, p, PenMode::xor_pen, c, 3, r);
}

void CurveTool::remove_element(Point p, const StrokeSettings& r) {
    rubber_element(p, element_colour_, r);
}

void CurveTool::press(MouseButton button, int x, int y) {
    if (button != MouseButton::left) return;
    if (point_count == 0) history_.snapshot();
    if (++point_count > 100) point_count = 1;
    const StrokeSettings r = settings_();
    const int w = r.thickness_value();
    const int n = point_count;
    const auto i = static_cast<std::size_t>(n);
    points[i] = {x, y};
    // The rubber element the last move drew comes off in its own colour, the press being
    // where the pointer last stood.
    if (n == 2) {
        straight_line(points[1], pointer_, PenMode::xor_pen, element_colour_, 1);
    } else if (n == 3) {
        arc(points[1], points[2], points[3], PenMode::xor_pen, element_colour_, 3, r);
        arc(points[1], points[2], points[3], PenMode::copy, r.pen, w, r);
        mark_from_points();
    } else if (n >= 4) {
        arc(points[i - 1], mark, points[i], PenMode::xor_pen, element_colour_, 3, r);
        arc(points[i - 1], mark, points[i], PenMode::copy, r.pen, w, r);
        mark_from_mark();
    }
}

void CurveTool::move(int x, int y, bool) {
    if (point_count < 1) return;
    const StrokeSettings r = settings_();
    if (element_shown)
        remove_element(pointer_, r);
    else
        element_shown = true;
    pointer_ = {x, y};
    element_colour_ = r.pen;
    rubber_element(pointer_, element_colour_, r);
}

void CurveTool::release(MouseButton button, int x, int y) {
    if (button != MouseButton::right) return;
    end({x, y}, point_count >= 1);
}

void CurveTool::finish() {
    if (point_count == 0) return;
    end(pointer_, element_shown);
}

void CurveTool::end(Point p, bool element) {
    const StrokeSettings r = settings_();
    if (element) remove_element(p, r);
    if (point_count > 2) {
        image_.set_pen_mode(PenMode::xor_pen);
        image_.set_pen_width(1);
        remove_mark();
        mark = {-50, -50};
    }
    point_count = 0;
    element_shown = false;
    history_.snapshot();
}

void CurveTool::save(StateWriter& w) const {
    w.number(point_count);
    for (int i = 1; i <= point_count; ++i) {
        w.number(points[static_cast<std::size_t>(i)].x);
        w.number(points[static_cast<std::size_t>(i)].y);
    }
    w.flag(element_shown);
    w.number(mark.x);
    w.number(mark.y);
    w.flag(mark_pen_.has_value());
    if (mark_pen_) {
        w.number(mark_pen_->pen);
        w.number(mark_pen_->brush);
        w.choice(mark_pen_->pen_style);
        w.choice(mark_pen_->brush_style);
    }
    w.number(element_colour_);
}

void CurveTool::load(StateReader& r) {
    points = {};
    point_count = static_cast<int>(r.number(0, static_cast<std::int64_t>(points.size()) - 1));
    for (int i = 1; i <= point_count; ++i) {
        const int x = r.integer();
        points[static_cast<std::size_t>(i)] = {x, r.integer()};
    }
    element_shown = r.flag();
    const int x = r.integer();
    mark = {x, r.integer()};
    mark_pen_.reset();
    if (r.flag()) {
        MarkPen m;
        m.pen = static_cast<Colour>(r.number(0, UINT32_MAX));
        m.brush = static_cast<Colour>(r.number(0, UINT32_MAX));
        m.pen_style = r.choice(PenStyle::solid, PenStyle::clear);
        m.brush_style = r.choice(BrushStyle::solid, BrushStyle::clear);
        mark_pen_ = m;
    }
    element_colour_ = static_cast<Colour>(r.number(0, UINT32_MAX));
    build_tables();
}

}  // namespace velimo
