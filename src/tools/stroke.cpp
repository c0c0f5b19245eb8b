// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/stroke.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/choices.h"
#include "base/rounding.h"

namespace velimo {

int pressure_width(int pressure, int thickness) {
    // Exact: a pressure in 1/65536ths times a thickness, divided by a power of two.
    const long double w = static_cast<long double>(pressure) * thickness / kFullPressure;
    return std::max(1, round_half_even(w));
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

}  // namespace velimo
