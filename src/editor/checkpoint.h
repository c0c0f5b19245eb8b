// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing's whole state as bytes, where the journal starts again at each new picture, and
// back in an editor of a replay's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "colour/colours.h"
#include "colour/sweep.h"
#include "editor/start_up.h"
#include "panel/auto_hide.h"
#include "panel/colour_dialog.h"
#include "panel/keyboard.h"
#include "panel/panel_controls.h"
#include "pixels/sheet.h"
#include "storage/configuration.h"
#include "symmetry/renderer.h"
#include "tools/curve.h"
#include "tools/stroke.h"
#include "tools/touches.h"

namespace velimo {

// The part that writes the state of the parts it is given, and puts it back, each part's in
// one fixed order (checkpoint.cpp): the random generator, the controls, the colour dialog,
// the picture and its background, the renderer, the colours, the strokes, the curve, the
// touches, the sweep, the auto-hide, the picture's size, the start-up, the keyboard, the
// configuration's rules, the panel's mode. It owns nothing of its own; the bytes of a
// checkpoint never change for the same state (journals hold them).
class Checkpoint {
public:
    // In the order their state is written.
    struct Parts {
        PanelControls& controls;
        ColourDialog& colour_dialog;
        Sheet& sheet;
        SymmetricRenderer& renderer;
        Colours& colours;
        Stroke& mouse_stroke;
        PointerState& pointer;
        CurveTool& curve;
        Touches& touches;
        ColouringSweep& sweep;
        AutoHide& auto_hide;
        // The picture's size in device pixels, as the editor keeps it.
        int& picture_width;
        int& picture_height;
        StartUp& start_up;
        Keyboard& keyboard;
        // What the configuration's rules change of the road an input takes.
        Configuration& configuration;
    };
    explicit Checkpoint(const Parts& parts) : p_(parts) {}

    // The state now.
    std::string write() const;
    // The state back from `state`; throws DamagedState when the bytes are not a state (or its
    // picture is larger than `largest_side` either way).
    void restore(std::string_view state, std::int64_t largest_side);

private:
    Parts p_;
};

}  // namespace velimo
