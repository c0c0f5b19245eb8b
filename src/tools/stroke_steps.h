// SPDX-License-Identifier: GPL-3.0-or-later
// The steps the tools of the pointer kinds are made of, each on the stroke it is given (the
// mouse's, a finger's or the pen's: tools/stroke.h): all of them draw through the same
// renderer, picture, colours and settings. The steps hold no stroke of their own. What each
// kind draws is its tool's (freehand.h, fan.h, dots.h, line.h, no_tool.h); the curve kind has
// its own tool; the end of a stroke is the StrokeEnd's (stroke_end.h).
#pragma once

#include <functional>

#include "base/choices.h"
#include "base/input.h"
#include "colour/colours.h"
#include "panel/controls.h"
#include "pixels/picture.h"
#include "symmetry/renderer.h"
#include "symmetry/stroke_settings.h"
#include "tools/stroke.h"

namespace velimo {

class StrokeSteps {
public:
    // The steps read the draw or paint choice and the centre choice; they draw through the
    // renderer (or, for a dot, on the picture) in the user's pen colour and mode, an eraser in
    // the background colour.
    StrokeSteps(const Choice<PaintMode>& paint_mode, Picture& image, SymmetricRenderer& renderer,
                std::function<StrokeSettings()> settings, const Colours& colours,
                const Colour& background, const PointerState& pointer);

    // A press while the centre choice is armed sets the centre; true when it did.
    bool place_centre(int x, int y);
    // Ends a line in progress: its rubber band comes off the picture.
    void abandon_line(Stroke& s);
    // Forgets a line in progress and its rubber band without drawing: the picture it was on
    // is gone.
    void forget_line(Stroke& s);

    // A press holds a stroke starting at the pointer; false (and nothing held) for the right
    // button unless `right_button_draws`.
    bool begin_press(Stroke& s, MouseButton button, int x, int y, bool right_button_draws);
    // Whether moves draw now: not while the centre is being chosen, nor in a paint mode,
    // which fills at presses only.
    bool moves_draw() const;
    // A move of a held stroke: its end is the pointer; false without a held stroke.
    bool extend(Stroke& s, int x, int y);
    bool painting() const;
    // A segment through the renderer in the user's pen mode and colour (an eraser's in the
    // background colour), with the stroke's width.
    void draw(const Stroke& s, Point a, Point b);
    // A dot at p, not repeated, with the pen and brush the picture holds (an eraser's in the
    // background colour).
    void dot(const Stroke& s, Point p);
    // The line's first end at the stroke's start, the pen's width taken from the field.
    void place_line_origin(Stroke& s);
    // The final line, always copied, from the first end over the last rubber band.
    void draw_final_line(Stroke& s);
    // The line cancelled at (x, y): its rubber band comes off the picture.
    void cancel_line(Stroke& s, int x, int y);
    // The rubber band: the last one off as it was drawn, the new one to (x, y) on, in XOR.
    void rubber_band_to(Stroke& s, int x, int y);

private:
    // What the stroke draws with: the panel's settings, its width set by the pen's pressure,
    // an eraser's colours the background.
    StrokeSettings settings_for(const Stroke& s) const;
    Colour colour_of(const Stroke& s) const;
    PenMode mode_of(const Stroke& s) const;
    void remove_rubber_band(Stroke& s);

    const Choice<PaintMode>& paint_mode_;
    Picture& image_;
    SymmetricRenderer& renderer_;
    std::function<StrokeSettings()> settings_;
    const Colours& colours_;
    const Colour& background_;
    const PointerState& pointer_;
};

}  // namespace velimo
