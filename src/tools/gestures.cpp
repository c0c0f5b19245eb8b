// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gestures.h"

#include <algorithm>
#include <string>

#include "base/rounding.h"

namespace velimo {

int pressure_width(int pressure, int thickness) {
    // Exact: a pressure in 1/65536ths times a thickness, divided by a power of two.
    const long double w = static_cast<long double>(pressure) * thickness / kFullPressure;
    return std::max(1, round_half_even(w));
}

Gestures::Gestures(const Choice<PaintMode>& paint_mode, Picture& image, SymmetricRenderer& renderer,
                   std::function<StrokeSettings()> settings, const Colours& colours,
                   const Colour& background)
    : paint_mode_(paint_mode),
      image_(image),
      renderer_(renderer),
      settings_(std::move(settings)),
      colours_(colours),
      background_(background) {}

bool Gestures::painting() const {
    return fills(paint_mode_.value());
}

bool Gestures::place_centre(int x, int y) {
    if (!centre_pick) return false;
    renderer_.centre = {x, y};
    return true;
}

StrokeSettings Gestures::settings_for(const Stroke& s) const {
    StrokeSettings r = settings_();
    if (s.eraser) r.pen = r.paint = background_;
    // A random thickness draws its own widths; the pen's pressure sets it otherwise.
    if (s.pressure && !r.random_width)
        r.thickness = std::to_string(pressure_width(*s.pressure, r.thickness_value()));
    return r;
}

Colour Gestures::colour_of(const Stroke& s) const {
    return s.eraser ? background_ : colours_.pen;
}

// An eraser copies the background colour, whatever the pen mode chosen.
PenMode Gestures::mode_of(const Stroke& s) const {
    return s.eraser ? PenMode::copy : colours_.mode;
}

bool Gestures::begin_press(Stroke& s, MouseButton button, int x, int y, bool right_button_draws) {
    if (button == MouseButton::right && !right_button_draws) return false;
    s.stroke_held = true;
    s.start = {x, y};
    return true;
}

bool Gestures::moves_draw() const {
    return !centre_pick && !painting();
}

bool Gestures::extend(Stroke& s, int x, int y) {
    if (!s.stroke_held) return false;
    s.end = {x, y};
    return true;
}

void Gestures::draw(const Stroke& s, Point a, Point b) {
    renderer_.draw(a, b, mode_of(s), colour_of(s), settings_for(s));
}

void Gestures::dot(const Stroke& s, Point p) {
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

void Gestures::place_line_origin(Stroke& s) {
    s.line_pending = true;
    s.line_origin_ = s.start;
    s.end = s.start;
    const StrokeSettings r = settings_for(s);
    image_.set_pen_width(r.thickness_value());
}

void Gestures::draw_final_line(Stroke& s) {
    renderer_.draw(s.line_origin_, s.start, PenMode::copy, colour_of(s), settings_for(s));
    s.rubber_band_.reset();
    s.line_pending = false;
}

void Gestures::cancel_line(Stroke& s, int x, int y) {
    abandon_line(s);
    s.end = {x, y};
    s.start = {x, y};
}

void Gestures::rubber_band_to(Stroke& s, int x, int y) {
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

void Gestures::release() {
    stroke_held = false;
    centre_pick = false;
}

void Gestures::remove_rubber_band(Stroke& s) {
    if (!s.rubber_band_) return;
    const Stroke::RubberBand e = std::move(*s.rubber_band_);
    s.rubber_band_.reset();
    renderer_.draw(e.start, e.end, PenMode::xor_pen, e.colour, e.settings, e.centre);
}

void Gestures::abandon_line(Stroke& s) {
    s.line_pending = false;
    remove_rubber_band(s);
}

void Gestures::forget_line(Stroke& s) {
    s.line_pending = false;
    s.rubber_band_.reset();
}

namespace {

void save_settings(StateWriter& w, const StrokeSettings& s) {
    w.number(s.separator);
    w.flag(s.random_width);
    w.text(s.thickness);
    w.text(s.petals);
    w.choice(s.symmetry);
    w.choice(s.kind);
    w.choice(s.paint_mode);
    w.flag(s.spiral);
    w.text(s.turns);
    w.text(s.factor);
    w.flag(s.shadow_1);
    w.flag(s.shadow_2);
    w.text(s.shadow_width);
    w.number(s.pen);
    w.number(s.paint);
    w.number(s.screen_width);
}
StrokeSettings load_settings(StateReader& r) {
    StrokeSettings s;
    constexpr std::size_t kField = 1 << 20;
    s.separator = static_cast<char>(r.number(-128, 255));
    s.random_width = r.flag();
    s.thickness = r.text(kField);
    s.petals = r.text(kField);
    s.symmetry = static_cast<Symmetry>(r.integer());
    s.kind = static_cast<StrokeKind>(r.integer());
    s.paint_mode = static_cast<PaintMode>(r.integer());
    if (!known(s.symmetry) || !known(s.kind) || !known(s.paint_mode)) throw DamagedState{};
    s.spiral = r.flag();
    s.turns = r.text(kField);
    s.factor = r.text(kField);
    s.shadow_1 = r.flag();
    s.shadow_2 = r.flag();
    s.shadow_width = r.text(kField);
    s.pen = static_cast<Colour>(r.number(0, UINT32_MAX));
    s.paint = static_cast<Colour>(r.number(0, UINT32_MAX));
    s.screen_width = r.integer();
    return s;
}

}  // namespace

void Stroke::save(StateWriter& w) const {
    w.flag(stroke_held);
    w.flag(line_pending);
    w.point(start);
    w.point(end);
    w.flag(pressure.has_value());
    if (pressure) w.number(*pressure);
    w.flag(eraser);
    w.point(line_origin_);
    w.flag(rubber_band_.has_value());
    if (!rubber_band_) return;
    w.point(rubber_band_->start);
    w.point(rubber_band_->end);
    w.number(rubber_band_->colour);
    save_settings(w, rubber_band_->settings);
    w.point(rubber_band_->centre);
}

void Stroke::load(StateReader& r) {
    stroke_held = r.flag();
    line_pending = r.flag();
    start = r.point();
    end = r.point();
    pressure.reset();
    if (r.flag()) pressure = static_cast<int>(r.number(0, kFullPressure));
    eraser = r.flag();
    line_origin_ = r.point();
    rubber_band_.reset();
    if (!r.flag()) return;
    RubberBand b;
    b.start = r.point();
    b.end = r.point();
    b.colour = static_cast<Colour>(r.number(0, UINT32_MAX));
    b.settings = load_settings(r);
    b.centre = r.point();
    rubber_band_ = std::move(b);
}

void Gestures::save(StateWriter& w) const {
    Stroke::save(w);
    w.point(pointer);
    w.flag(centre_pick);
}

void Gestures::load(StateReader& r) {
    Stroke::load(r);
    pointer = r.point();
    centre_pick = r.flag();
}

}  // namespace velimo
