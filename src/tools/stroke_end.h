// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a stroke of the pointer kinds ("crayon", "lignes", "éventail", "points",
// "losanges"), the mouse's or a gesture's of fingers and the pen: what a release may change,
// and nothing else. Its constructor names all it may
// touch: the mouse's stroke and the centre choice, the drawing steps, the history, the
// colours, the tool panel's auto-hide, the cursor, and two controls (the centre prompt it
// clears, the stroke kind it reads).
#pragma once

#include "base/choices.h"
#include "base/input.h"
#include "base/platform.h"
#include "colour/colours.h"
#include "panel/auto_hide.h"
#include "panel/controls.h"
#include "storage/history.h"
#include "tools/stroke.h"
#include "tools/stroke_steps.h"

namespace velimo {

class StrokeEnd {
public:
    struct Controls {
        Label& centre_prompt;                   // emptied
        const Choice<StrokeKind>& stroke_kind;  // its description: a right release's toggle
    };
    StrokeEnd(Controls controls, StrokeSteps& steps, Stroke& mouse_stroke, PointerState& pointer,
              History& history, Colours& colours, AutoHide& auto_hide, Platform& platform);

    // The release of this button ends the mouse's stroke: its history picture, the stroke
    // and the centre choice released, the arrow cursor and an empty centre prompt, the panel
    // toggled by a right button (but in the kinds whose right button belongs to the line),
    // the next random colour, and the auto-hide armed by a left button.
    void release(MouseButton button);
    // The stroke of a held button ends as its release would end it, without the panel's
    // toggle and auto-hide, which answer a button the user released (a box took the release,
    // or the pointer came back with no button held). Nothing happens when no stroke is held.
    void interrupt();
    // A failure during a stroke: a pending line's rubber band comes off (forgotten if that
    // fails too) and the stroke ends. The failure that got here is the one reported: a second
    // one on the way would say the same again.
    void abandon();
    // The last finger (or the pen) left the picture: the gesture's strokes end as the mouse's
    // end at a left release (`lifted`), or, cut short (a box, a cancel, a failure), without
    // the auto-hide. The mouse's own stroke goes on. The swatches show the pen colour again
    // (an eraser showed the background colour).
    void gesture_end(bool lifted);

private:
    void end(const MouseButton* button);
    Controls c_;
    StrokeSteps& steps_;
    Stroke& mouse_stroke_;
    PointerState& pointer_;
    History& history_;
    Colours& colours_;
    AutoHide& auto_hide_;
    Platform& platform_;
};

}  // namespace velimo
