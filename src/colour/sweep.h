// SPDX-License-Identifier: GPL-3.0-or-later
// The random colouring sweep: sample points walked over the picture, each filled with a new
// random paint colour through the symmetric renderer, so that the fills repeat like every
// other stroke. The "stop" button reaches it between two points. It fills as "crayon" in
// "peind tant que" fills, whatever the stroke kind, and gives back every choice it changed.
#pragma once

#include <functional>
#include <string>

#include "base/platform.h"
#include "colour/colours.h"
#include "panel/controls.h"
#include "pixels/picture.h"
#include "symmetry/renderer.h"
#include "symmetry/stroke_settings.h"

namespace velimo {

// "N %": v over the total in percent, rounded halves to even, at most 100.
std::string progress_text(long long v, long long total);

class ColouringSweep {
public:
    struct Controls {
        Choice<PaintMode>& paint_mode;       // set for the sweep, restored after it
        Choice<ColourSource>& paint_source;  // set for the sweep, restored after it
        Choice<StrokeKind>& stroke_kind;     // "crayon" during the sweep, restored after it
        const Choice<Symmetry>& symmetry;    // a row for the rotations, else a grid
        Button& paint_button;                // shows the paint colour
        Label& progress_x;
        Label& progress_y;
    };
    ColouringSweep(Controls controls, Picture& image, Colours& colours, SymmetricRenderer& renderer,
                   std::function<StrokeSettings()> settings, Platform& platform);

    // One whole sweep, to its end or to a stop; the cursor shows the hourglass meanwhile. The
    // paint mode, the paint colour's choice and the stroke kind are afterwards what they were
    // before, also when the sweep fails on its way.
    void launch();
    // The stop request, tested after every point.
    void stop() { stop_requested = true; }
    bool stop_requested = false;

private:
    void sweep_row();
    void sweep_grid();

    Controls c_;
    Picture& image_;
    Colours& colours_;
    SymmetricRenderer& renderer_;
    std::function<StrokeSettings()> settings_;
    Platform& platform_;
};

}  // namespace velimo
