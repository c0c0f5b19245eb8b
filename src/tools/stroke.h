// SPDX-License-Identifier: GPL-3.0-or-later
// A stroke in progress, and what all the strokes share. The mouse has one stroke (the
// editor's), each finger on the picture and the pen one more (tools/touches.h); all of them
// draw through the same steps (tools/stroke_steps.h). What they share is the pointer's last
// position and the armed centre choice.
#pragma once

#include <optional>

#include "base/colour.h"
#include "base/input.h"
#include "base/state.h"
#include "symmetry/stroke_settings.h"

namespace velimo {

// The full pressure of a pen, the unit its samples are counted in.
constexpr int kFullPressure = 65536;
// The width a pen pressing this hard draws with this thickness: the thickness in proportion,
// rounded to nearest (halves to even), at least 1.
int pressure_width(int pressure, int thickness);

// One stroke in progress: the mouse's, a finger's or the pen's.
class Stroke {
public:
    bool stroke_held = false;   // a drawing button is held (a finger, the pen down): moves draw
    bool line_pending = false;  // "lignes"/"losanges": the first end is placed
    Point start, end;           // the current segment
    // The pen's: the pressure of its last sample (which sets the width), and its eraser end,
    // which draws in the background colour.
    std::optional<int> pressure;
    bool eraser = false;

    // The rubber band on the picture, when there is one.
    bool rubber_band_shown() const { return rubber_band_.has_value(); }
    // The stroke as it is now, for a checkpoint of the drawing, and back.
    void save(StateWriter& w) const;
    void load(StateReader& r);

private:
    friend class StrokeSteps;
    // A rubber band is taken off with everything it was drawn with: its ends, colour,
    // settings (the width a random thickness drew included) and centre.
    struct RubberBand {
        Point start, end;
        Colour colour = 0;
        StrokeSettings settings;
        Point centre;
    };
    // The first end of the line in progress.
    Point line_origin_;
    std::optional<RubberBand> rubber_band_;
};

// What every stroke shares.
struct PointerState {
    // The last pointer position seen by a move of the mouse (the curve tool's too).
    Point position;
    // The next press (or touch) sets the symmetry centre.
    bool centre_pick = false;
};

}  // namespace velimo
