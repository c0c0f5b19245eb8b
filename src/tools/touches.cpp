// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/touches.h"

#include <algorithm>
#include <cstdlib>

#include "base/error.h"

namespace velimo {

Touches::Touches(Parts parts) : p_(std::move(parts)) {}

Touches::Contact* Touches::finger(std::int64_t id) {
    const auto at = std::find_if(fingers_.begin(), fingers_.end(),
                                 [id](const Contact& c) { return c.id == id; });
    return at == fingers_.end() ? nullptr : &*at;
}

template <typename F>
void Touches::guarded(F f) {
    try {
        f();
    } catch (const Error&) {
        abandon_all();
        throw;
    }
}

void Touches::touch_begin(std::int64_t id, int x, int y) {
    // A palm while the pen is near; a finger already followed; one more than followed.
    if (pen_is_near() || finger(id) || fingers_.size() >= kMostFingers) return;
    Contact c;
    c.id = id;
    fingers_.push_back(std::move(c));
    begin(fingers_.back(), x, y);
}

void Touches::touch_move(std::int64_t id, int x, int y) {
    if (Contact* c = finger(id)) move(*c, x, y);
}

void Touches::touch_end(std::int64_t id, int x, int y, std::int64_t held_ms) {
    const auto at = std::find_if(fingers_.begin(), fingers_.end(),
                                 [id](const Contact& c) { return c.id == id; });
    if (at == fingers_.end()) return;
    Contact c = std::move(*at);
    fingers_.erase(at);
    end(std::move(c), x, y, held_ms);
}

void Touches::touch_cancel() {
    if (fingers_.empty()) return;
    std::vector<Contact> cut = std::move(fingers_);
    fingers_.clear();
    for (Contact& c : cut) abandon(c);
    if (contacts() == 0) finish_gesture(false);
}

void Touches::pen_press(int x, int y, int pressure, bool eraser) {
    if (pen_) return;
    palm_away();
    Contact c;
    c.stroke.pressure = std::clamp(pressure, 0, kFullPressure);
    c.stroke.eraser = eraser;
    pen_ = std::move(c);
    begin(*pen_, x, y);
}

void Touches::pen_move(int x, int y, int pressure) {
    if (!pen_) return;
    pen_->stroke.pressure = std::clamp(pressure, 0, kFullPressure);
    move(*pen_, x, y);
}

void Touches::pen_release(int x, int y, std::int64_t held_ms) {
    if (!pen_) return;
    Contact c = std::move(*pen_);
    pen_.reset();
    end(std::move(c), x, y, held_ms);
}

void Touches::pen_near() {
    pen_near_ = true;
    palm_away();
}

void Touches::pen_away() {
    pen_near_ = false;
    // Gone without its release: its stroke ends there, cut short.
    if (!pen_) return;
    Contact c = std::move(*pen_);
    pen_.reset();
    abandon(c);
    if (contacts() == 0) finish_gesture(false);
}

void Touches::palm_away() {
    touch_cancel();
}

void Touches::interrupt() {
    if (!down()) return;
    abandon_all();
}

void Touches::abandon_all() {
    std::vector<Contact> cut = std::move(fingers_);
    fingers_.clear();
    if (pen_) cut.push_back(std::move(*pen_));
    pen_.reset();
    for (Contact& c : cut) abandon(c);
    // The failure that got here is the one reported: a second one would say the same.
    try {
        finish_gesture(false);
    } catch (const Error&) {
    }
}

void Touches::abandon(Contact& c) {
    if (c.kind == StrokeKind::elliptic_curve || c.centre) return;
    try {
        p_.steps.abandon_line(c.stroke);
    } catch (const Error&) {
        p_.steps.forget_line(c.stroke);
    }
    c.stroke.stroke_held = false;
}

void Touches::begin(Contact& c, int x, int y) {
    c.kind = p_.stroke_kind.value();
    c.touched = {x, y};
    const bool curve = c.kind == StrokeKind::elliptic_curve;
    if (!curve) strokes_ = true;
    // The centre being chosen: the touch sets it, as a press would, and draws nothing.
    if (p_.steps.place_centre(x, y)) {
        c.centre = true;
        return;
    }
    if (curve) {
        // The rubber element goes to a finger alone on the picture.
        if (contacts() == 1 && !curve_ended_) p_.curve.move(x, y);
        return;
    }
    guarded([&] { p_.tool(c.kind)->touch(c.stroke, x, y); });
}

namespace {
bool far_from(Point a, int x, int y) {
    return std::abs(std::int64_t(x) - a.x) > Touches::kHoldDistance ||
           std::abs(std::int64_t(y) - a.y) > Touches::kHoldDistance;
}
}  // namespace

void Touches::move(Contact& c, int x, int y) {
    if (far_from(c.touched, x, y)) c.still = false;
    if (c.centre) return;
    if (c.kind == StrokeKind::elliptic_curve) {
        if (contacts() == 1 && !curve_ended_) p_.curve.move(x, y);
        return;
    }
    guarded([&] { p_.tool(c.kind)->slide(c.stroke, x, y); });
}

void Touches::end(Contact c, int x, int y, std::int64_t held_ms) {
    if (far_from(c.touched, x, y)) c.still = false;
    try {
        lift(c, x, y, held_ms);
    } catch (...) {
        if (contacts() == 0) finish_gesture(true);
        throw;
    }
    if (contacts() == 0) finish_gesture(true);
}

void Touches::lift(Contact& c, int x, int y, std::int64_t held_ms) {
    if (c.centre) return;
    if (c.kind != StrokeKind::elliptic_curve) {
        guarded([&] { p_.tool(c.kind)->lift(c.stroke, x, y); });
        return;
    }
    if (curve_ended_) return;
    if (contacts() > 0) {
        // A tap with another finger down.
        curve_ended_ = true;
        p_.curve.finish();
    } else if (held_ms >= kHoldMs && c.still) {
        p_.curve.finish();
    } else {
        // A point where the finger lifts, as a click where the pointer went.
        p_.curve.move(x, y);
        p_.curve.press(MouseButton::left, x, y);
    }
}

void Touches::finish_gesture(bool lifted) {
    curve_ended_ = false;
    if (!strokes_) return;
    strokes_ = false;
    p_.stroke_end.gesture_end(lifted);
}

void Touches::save(StateWriter& w) const {
    auto contact = [&w](const Contact& c) {
        w.number(c.id);
        w.choice(c.kind);
        c.stroke.save(w);
        w.point(c.touched);
        w.flag(c.still);
        w.flag(c.centre);
    };
    w.number(static_cast<std::int64_t>(fingers_.size()));
    for (const Contact& c : fingers_) contact(c);
    w.flag(pen_.has_value());
    if (pen_) contact(*pen_);
    w.flag(pen_near_);
    w.flag(strokes_);
    w.flag(curve_ended_);
}

void Touches::load(StateReader& r) {
    auto contact = [&r] {
        Contact c;
        c.id = r.number();
        c.kind = static_cast<StrokeKind>(r.integer());
        if (!known(c.kind)) throw DamagedState{};
        c.stroke.load(r);
        c.touched = r.point();
        c.still = r.flag();
        c.centre = r.flag();
        return c;
    };
    fingers_.clear();
    pen_.reset();
    const auto count = static_cast<std::size_t>(r.number(0, kMostFingers));
    for (std::size_t i = 0; i < count; ++i) fingers_.push_back(contact());
    if (r.flag()) pen_ = contact();
    pen_near_ = r.flag();
    strokes_ = r.flag();
    curve_ended_ = r.flag();
}

}  // namespace velimo
