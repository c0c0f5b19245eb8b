// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gestures.h"

#include <string>

namespace velimo {

Gestures::Gestures(const Choice<PaintMode>& paint_mode, Picture& image, SymmetricRenderer& renderer,
                   std::function<StrokeSettings()> settings, const Colours& colours)
    : paint_mode_(paint_mode),
      image_(image),
      renderer_(renderer),
      settings_(std::move(settings)),
      colours_(colours) {}

bool Gestures::painting() const {
    return fills(paint_mode_.value());
}

bool Gestures::place_centre(int x, int y) {
    if (!centre_pick) return false;
    renderer_.centre = {x, y};
    return true;
}

bool Gestures::begin_press(MouseButton button, int x, int y, bool right_button_draws) {
    if (button == MouseButton::right && !right_button_draws) return false;
    stroke_held = true;
    start = {x, y};
    return true;
}

bool Gestures::begin_move(int x, int y) {
    pointer = {x, y};
    return !centre_pick && !painting();
}

bool Gestures::extend(int x, int y) {
    if (!stroke_held) return false;
    end = {x, y};
    return true;
}

void Gestures::draw(Point a, Point b) {
    renderer_.draw(a, b, colours_.mode, colours_.pen, settings_());
}

void Gestures::dot(Point p) {
    image_.set_pen_mode(colours_.mode);
    image_.ellipse(p.x - 2, p.y - 2, p.x + 2, p.y + 2);
}

void Gestures::place_line_origin() {
    line_pending = true;
    line_origin_ = start;
    end = start;
    const StrokeSettings r = settings_();
    image_.set_pen_width(read_field(r.thickness, r.separator));
}

void Gestures::draw_final_line() {
    renderer_.draw(line_origin_, start, PenMode::copy, colours_.pen, settings_());
    rubber_band_.reset();
    line_pending = false;
}

void Gestures::cancel_line(int x, int y) {
    abandon_line();
    end = {x, y};
    start = {x, y};
}

void Gestures::rubber_band_to(int x, int y) {
    remove_rubber_band();
    end = {x, y};
    RubberBand e{start, end, colours_.pen, settings_(), renderer_.centre};
    renderer_.draw(e.start, e.end, PenMode::xor_pen, e.colour, e.settings);
    // A random thickness drew a width: the band comes off with that same width.
    if (e.settings.random_width) {
        e.settings.random_width = false;
        e.settings.thickness = std::to_string(image_.pen_width());
    }
    rubber_band_ = std::move(e);
}

void Gestures::release() {
    stroke_held = false;
    centre_pick = false;
}

void Gestures::remove_rubber_band() {
    if (!rubber_band_) return;
    const RubberBand e = std::move(*rubber_band_);
    rubber_band_.reset();
    renderer_.draw(e.start, e.end, PenMode::xor_pen, e.colour, e.settings, e.centre);
}

void Gestures::abandon_line() {
    line_pending = false;
    remove_rubber_band();
}

void Gestures::forget_line() {
    line_pending = false;
    rubber_band_.reset();
}

}  // namespace velimo
