// SPDX-License-Identifier: GPL-3.0-or-later
// The stroke in progress that the tools of the pointer kinds share: whether a button holds a
// stroke, the current segment's ends, the pending line and its rubber band, the last pointer
// position and the armed centre choice; and the steps the tools are made of. What each kind
// draws is its tool's (freehand.h, fan.h, dots.h, line.h, no_tool.h); the curve kind has its
// own tool; the bookkeeping that ends every stroke is the editor's.
#pragma once

#include <functional>
#include <optional>

#include "base/choices.h"
#include "base/input.h"
#include "base/state.h"
#include "colour/colours.h"
#include "panel/controls.h"
#include "pixels/picture.h"
#include "symmetry/renderer.h"
#include "symmetry/stroke_settings.h"

namespace velimo {

class Gestures {
public:
    // Gestures read the draw or paint choice; they draw through the renderer (or, for a dot,
    // on the picture) in the user's pen colour and mode.
    Gestures(const Choice<PaintMode>& paint_mode, Picture& image, SymmetricRenderer& renderer,
             std::function<StrokeSettings()> settings, const Colours& colours);

    bool stroke_held = false;   // a drawing button is held: moves draw
    bool line_pending = false;  // "lignes"/"losanges": the first end is placed
    Point start, end;           // the current segment
    // The last pointer position seen by a move (the curve tool shares it).
    Point pointer;
    // The next press sets the symmetry centre.
    bool centre_pick = false;

    // The stroke in progress as it is now, for a checkpoint of the drawing, and back.
    void save(StateWriter& w) const;
    void load(StateReader& r);

    // A press while the centre choice is armed sets the centre; true when it did.
    bool place_centre(int x, int y);
    // The release of any button ends the stroke.
    void release();
    // The rubber band on the picture, when there is one.
    bool rubber_band_shown() const { return rubber_band_.has_value(); }
    // Ends a line in progress: its rubber band comes off the picture.
    void abandon_line();
    // Forgets a line in progress and its rubber band without drawing: the picture it was on
    // is gone.
    void forget_line();

    // ---- The steps the tools are made of ----
    // A press holds a stroke starting at the pointer; false (and nothing held) for the right
    // button unless `right_button_draws`.
    bool begin_press(MouseButton button, int x, int y, bool right_button_draws);
    // A move keeps the pointer; false when moves draw nothing now (the centre is being
    // chosen, or a paint mode fills at presses only).
    bool begin_move(int x, int y);
    // A move of the held stroke: its end is the pointer; false without a held stroke.
    bool extend(int x, int y);
    bool painting() const;
    // A segment through the renderer in the user's pen mode and colour.
    void draw(Point a, Point b);
    // A dot at p, not repeated, with the pen and brush the picture holds.
    void dot(Point p);
    // The line's first end at the stroke's start, the pen's width taken from the field.
    void place_line_origin();
    // The final line, always copied, from the first end over the last rubber band.
    void draw_final_line();
    // The line cancelled at (x, y): its rubber band comes off the picture.
    void cancel_line(int x, int y);
    // The rubber band: the last one off as it was drawn, the new one to (x, y) on, in XOR.
    void rubber_band_to(int x, int y);

private:
    // A rubber band is taken off with everything it was drawn with: its ends, colour,
    // settings (the width a random thickness drew included) and centre.
    struct RubberBand {
        Point start, end;
        Colour colour = 0;
        StrokeSettings settings;
        Point centre;
    };
    void remove_rubber_band();
    // The first end of the line in progress.
    Point line_origin_;
    std::optional<RubberBand> rubber_band_;

    const Choice<PaintMode>& paint_mode_;
    Picture& image_;
    SymmetricRenderer& renderer_;
    std::function<StrokeSettings()> settings_;
    const Colours& colours_;
};

}  // namespace velimo
