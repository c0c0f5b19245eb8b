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
    image_.set_pen_width(r.thickness_value());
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

namespace {

void save_point(StateWriter& w, Point p) {
    w.number(p.x);
    w.number(p.y);
}
Point load_point(StateReader& r) {
    const int x = r.integer();
    return {x, r.integer()};
}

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

void Gestures::save(StateWriter& w) const {
    w.flag(stroke_held);
    w.flag(line_pending);
    save_point(w, start);
    save_point(w, end);
    save_point(w, pointer);
    w.flag(centre_pick);
    save_point(w, line_origin_);
    w.flag(rubber_band_.has_value());
    if (!rubber_band_) return;
    save_point(w, rubber_band_->start);
    save_point(w, rubber_band_->end);
    w.number(rubber_band_->colour);
    save_settings(w, rubber_band_->settings);
    save_point(w, rubber_band_->centre);
}

void Gestures::load(StateReader& r) {
    stroke_held = r.flag();
    line_pending = r.flag();
    start = load_point(r);
    end = load_point(r);
    pointer = load_point(r);
    centre_pick = r.flag();
    line_origin_ = load_point(r);
    rubber_band_.reset();
    if (!r.flag()) return;
    RubberBand b;
    b.start = load_point(r);
    b.end = load_point(r);
    b.colour = static_cast<Colour>(r.number(0, UINT32_MAX));
    b.settings = load_settings(r);
    b.centre = load_point(r);
    rubber_band_ = std::move(b);
}

}  // namespace velimo
