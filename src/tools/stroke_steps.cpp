// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/stroke_steps.h"

#include <string>
#include <utility>

namespace velimo {

StrokeSteps::StrokeSteps(const Choice<PaintMode>& paint_mode, Picture& image,
                         SymmetricRenderer& renderer, std::function<StrokeSettings()> settings,
                         const Colours& colours, const Colour& background,
                         const PointerState& pointer)
    : paint_mode_(paint_mode),
      image_(image),
      renderer_(renderer),
      settings_(std::move(settings)),
      colours_(colours),
      background_(background),
      pointer_(pointer) {}

bool StrokeSteps::painting() const {
    return fills(paint_mode_.value());
}

bool StrokeSteps::place_centre(int x, int y) {
    if (!pointer_.centre_pick) return false;
    renderer_.centre = {x, y};
    return true;
}

StrokeSettings StrokeSteps::settings_for(const Stroke& s) const {
    StrokeSettings r = settings_();
    if (s.eraser) r.pen = r.paint = background_;
    // A random thickness draws its own widths; the pen's pressure sets it otherwise.
    if (s.pressure && !r.random_width)
        r.thickness = std::to_string(pressure_width(*s.pressure, r.thickness_value()));
    return r;
}

Colour StrokeSteps::colour_of(const Stroke& s) const {
    return s.eraser ? background_ : colours_.pen;
}

// An eraser copies the background colour, whatever the pen mode chosen.
PenMode StrokeSteps::mode_of(const Stroke& s) const {
    return s.eraser ? PenMode::copy : colours_.mode;
}

bool StrokeSteps::begin_press(Stroke& s, MouseButton button, int x, int y,
                              bool right_button_draws) {
    if (button == MouseButton::right && !right_button_draws) return false;
    s.stroke_held = true;
    s.start = {x, y};
    return true;
}

bool StrokeSteps::moves_draw() const {
    return !pointer_.centre_pick && !painting();
}

bool StrokeSteps::extend(Stroke& s, int x, int y) {
    if (!s.stroke_held) return false;
    s.end = {x, y};
    return true;
}

void StrokeSteps::draw(const Stroke& s, Point a, Point b) {
    renderer_.draw(a, b, mode_of(s), colour_of(s), settings_for(s));
}

void StrokeSteps::dot(const Stroke& s, Point p) {
    if (s.eraser) {
        image_.set_pen_colour(background_);
        image_.set_brush_colour(background_);
        image_.set_brush_style(BrushStyle::solid);
    }
    if (s.pressure) {
        const StrokeSettings r = settings_for(s);
        if (!r.random_width) image_.set_pen_width(r.thickness_value());
    }
    image_.set_pen_mode(mode_of(s));
    image_.ellipse(p.x - 2, p.y - 2, p.x + 2, p.y + 2);
}

void StrokeSteps::place_line_origin(Stroke& s) {
    s.line_pending = true;
    s.line_origin_ = s.start;
    s.end = s.start;
    const StrokeSettings r = settings_for(s);
    image_.set_pen_width(r.thickness_value());
}

void StrokeSteps::draw_final_line(Stroke& s) {
    renderer_.draw(s.line_origin_, s.start, PenMode::copy, colour_of(s), settings_for(s));
    s.rubber_band_.reset();
    s.line_pending = false;
}

void StrokeSteps::cancel_line(Stroke& s, int x, int y) {
    abandon_line(s);
    s.end = {x, y};
    s.start = {x, y};
}

void StrokeSteps::rubber_band_to(Stroke& s, int x, int y) {
    remove_rubber_band(s);
    s.end = {x, y};
    Stroke::RubberBand e{s.start, s.end, colours_.pen, settings_for(s), renderer_.centre};
    renderer_.draw(e.start, e.end, PenMode::xor_pen, e.colour, e.settings);
    // A random thickness drew a width: the band comes off with that same width.
    if (e.settings.random_width) {
        e.settings.random_width = false;
        e.settings.thickness = std::to_string(image_.pen_width());
    }
    s.rubber_band_ = std::move(e);
}

void StrokeSteps::remove_rubber_band(Stroke& s) {
    if (!s.rubber_band_) return;
    const Stroke::RubberBand e = std::move(*s.rubber_band_);
    s.rubber_band_.reset();
    renderer_.draw(e.start, e.end, PenMode::xor_pen, e.colour, e.settings, e.centre);
}

void StrokeSteps::abandon_line(Stroke& s) {
    s.line_pending = false;
    remove_rubber_band(s);
}

void StrokeSteps::forget_line(Stroke& s) {
    s.line_pending = false;
    s.rubber_band_.reset();
}

}  // namespace velimo
