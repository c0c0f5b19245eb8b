// SPDX-License-Identifier: GPL-3.0-or-later
// The strokes in progress and the steps the tools of the pointer kinds are made of. Each
// stroke in progress is a Stroke: the mouse's is the gestures' own, each finger on the picture
// and the pen have one more (tools/touches.h), and all of them draw through the same renderer,
// picture, colours and settings. The gestures also keep what the strokes share: the last
// pointer position and the armed centre choice. What each kind draws is its tool's
// (freehand.h, fan.h, dots.h, line.h, no_tool.h); the curve kind has its own tool; the end of
// a stroke is the StrokeEnd's (stroke_end.h).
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
    friend class Gestures;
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

// The gestures are the mouse's stroke, and what every stroke shares.
class Gestures : public Stroke {
public:
    // Gestures read the draw or paint choice; they draw through the renderer (or, for a dot,
    // on the picture) in the user's pen colour and mode, an eraser in the background colour.
    Gestures(const Choice<PaintMode>& paint_mode, Picture& image, SymmetricRenderer& renderer,
             std::function<StrokeSettings()> settings, const Colours& colours,
             const Colour& background);

    // The last pointer position seen by a move of the mouse (the curve tool shares it).
    Point pointer;
    // The next press (or touch) sets the symmetry centre.
    bool centre_pick = false;

    // The mouse's stroke and what is shared, as they are now, for a checkpoint of the
    // drawing, and back.
    void save(StateWriter& w) const;
    void load(StateReader& r);

    // A press while the centre choice is armed sets the centre; true when it did.
    bool place_centre(int x, int y);
    // The release of any mouse button ends the mouse's stroke and the centre choice.
    void release();
    // Ends a line in progress: its rubber band comes off the picture.
    void abandon_line() { abandon_line(*this); }
    void abandon_line(Stroke& s);
    // Forgets a line in progress and its rubber band without drawing: the picture it was on
    // is gone.
    void forget_line() { forget_line(*this); }
    void forget_line(Stroke& s);

    // ---- The steps the tools are made of, each on one stroke ----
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
};

}  // namespace velimo
