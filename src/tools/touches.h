// SPDX-License-Identifier: GPL-3.0-or-later
// The fingers and the pen on the picture. Each finger draws a stroke of its own, of the kind
// selected when it touched, through the same symmetry, renderer and settings as the mouse, at
// the same time as the others: freehand, fans and dots follow it; a line runs from where it
// touched to where it lifts, its rubber band following it; a paint mode fills where it
// touches. The pen is one more stroke: its pressure sets the width, its eraser end draws in
// the background colour. A gesture lasts from the first of them touching the picture to the
// last lifting: its end is one stroke's end (one history picture, one random colour).
//
// In "délié elliptique" a tap is a point (where the finger lifts; the curve's rubber element
// follows a finger alone on the picture), and a lift while another finger is down, or a press
// held still for kHoldMs, ends the curve as the right button does. How long a press was held
// comes with its lift, as the window measured it, so that a replay decides the same.
//
// While the pen is near the screen (or on it), a touch is a palm: it draws nothing, and the
// fingers down when the pen came near end there.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "base/choices.h"
#include "base/state.h"
#include "panel/controls.h"
#include "tools/curve.h"
#include "tools/pointer_tool.h"
#include "tools/stroke.h"
#include "tools/stroke_end.h"
#include "tools/stroke_steps.h"

namespace velimo {

class Touches {
public:
    // A press held this long (ms) without leaving kHoldDistance of where it touched ends a
    // curve.
    static constexpr std::int64_t kHoldMs = 600;
    static constexpr int kHoldDistance = 16;
    // More fingers than any screen follows: the others are not followed.
    static constexpr std::size_t kMostFingers = 32;

    struct Parts {
        StrokeSteps& steps;
        StrokeEnd& stroke_end;
        CurveTool& curve;
        const Choice<StrokeKind>& stroke_kind;  // read when a finger touches
        // The tool of a pointer kind (none for the curve).
        std::function<PointerTool*(StrokeKind)> tool;
    };
    explicit Touches(Parts parts);

    // Fingers, by the ids the screen gives them; an id not followed is passed over.
    void touch_begin(std::int64_t id, int x, int y);
    void touch_move(std::int64_t id, int x, int y);
    void touch_end(std::int64_t id, int x, int y, std::int64_t held_ms);
    // The screen gave the touches up: every finger's stroke ends, cut short.
    void touch_cancel();
    // The pen: its pressure in 1/kFullPressure, the eraser end or the tip.
    void pen_press(int x, int y, int pressure, bool eraser);
    void pen_move(int x, int y, int pressure);
    void pen_release(int x, int y, std::int64_t held_ms);
    void pen_near();
    void pen_away();
    // A box opens, or a new picture: every stroke of the fingers and the pen ends, cut short
    // (a line's rubber band comes off), as one stroke's end; the fingers still down draw
    // nothing more until they touch again.
    void interrupt();

    // A finger or the pen is on the picture.
    bool down() const { return !fingers_.empty() || pen_.has_value(); }
    std::size_t fingers() const { return fingers_.size(); }
    // Touches are a palm now.
    bool pen_is_near() const { return pen_near_ || pen_.has_value(); }

    // The fingers and the pen as they are now, for a checkpoint of the drawing, and back.
    void save(StateWriter& w) const;
    void load(StateReader& r);

private:
    struct Contact {
        std::int64_t id = 0;
        StrokeKind kind = StrokeKind::freehand;
        Stroke stroke;
        Point touched;        // where it touched
        bool still = true;    // never farther than kHoldDistance from there
        bool centre = false;  // it chose the centre: it draws nothing
    };
    Contact* finger(std::int64_t id);
    std::size_t contacts() const { return fingers_.size() + (pen_ ? 1 : 0); }
    void begin(Contact& c, int x, int y);
    void move(Contact& c, int x, int y);
    // The contact, no longer followed, lifts here.
    void end(Contact c, int x, int y, std::int64_t held_ms);
    void lift(Contact& c, int x, int y, std::int64_t held_ms);
    // Its stroke ends without being finished: a line's band comes off.
    void abandon(Contact& c);
    // The pen came near: the fingers down end, cut short.
    void palm_away();
    // The last contact left: the gesture's end.
    void finish_gesture(bool lifted);
    // A failure during a stroke ends every stroke of the gesture, so that it is reported once.
    template <typename F>
    void guarded(F f);
    void abandon_all();

    Parts p_;
    std::vector<Contact> fingers_;  // in the order they touched
    std::optional<Contact> pen_;
    bool pen_near_ = false;
    // The gesture under way has strokes of the pointer kinds (its end is a stroke's end); a
    // lift with another contact down ended the curve.
    bool strokes_ = false;
    bool curve_ended_ = false;
};

}  // namespace velimo
