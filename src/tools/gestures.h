// SPDX-License-Identifier: GPL-3.0-or-later
// Stroke gestures: the pointer's presses, moves and releases over the picture turned into
// strokes of the five pointer kinds ("crayon", "lignes", "éventail", "points", "losanges").
// The curve kind has its own tool; the bookkeeping that ends every stroke is the editor's.
#pragma once

#include <functional>
#include <optional>

#include "base/choices.h"
#include "base/input.h"
#include "colour/colours.h"
#include "panel/controls.h"
#include "pixels/picture.h"
#include "symmetry/renderer.h"
#include "symmetry/stroke_settings.h"

namespace velimo {

class Gestures {
public:
    // Gestures read the stroke kind and the draw or paint choice; they draw through the
    // renderer (or, for a dot, on the picture) in the user's pen colour and mode.
    Gestures(const Choice<StrokeKind>& stroke_kind, const Choice<PaintMode>& paint_mode,
             Picture& image, SymmetricRenderer& renderer, std::function<StrokeSettings()> settings,
             const Colours& colours);

    bool stroke_held = false;   // a drawing button is held: moves draw
    bool line_pending = false;  // "lignes"/"losanges": the first end is placed
    Point start, end;           // the current segment
    // The last pointer position seen by a move (the curve tool shares it).
    Point pointer;
    // The next press sets the symmetry centre.
    bool centre_pick = false;

    // A press while the centre choice is armed sets the centre; true when it did.
    bool place_centre(int x, int y);
    void press(MouseButton button, int x, int y);
    void move(int x, int y);
    // The release of any button ends the stroke.
    void release();
    // The kinds whose right button does not toggle the tool panel.
    bool line_kind() const;
    // The rubber band on the picture, when there is one.
    bool rubber_band_shown() const { return rubber_band_.has_value(); }
    // Ends a line in progress: its rubber band comes off the picture.
    void abandon_line();
    // Forgets a line in progress and its rubber band without drawing: the picture it was on
    // is gone.
    void forget_line();

private:
    bool painting() const;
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

    const Choice<StrokeKind>& stroke_kind_;
    const Choice<PaintMode>& paint_mode_;
    Picture& image_;
    SymmetricRenderer& renderer_;
    std::function<StrokeSettings()> settings_;
    const Colours& colours_;
};

}  // namespace velimo
