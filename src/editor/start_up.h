// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: every part given its start value, in one fixed order of steps, and the window's
// first activation's note about where the files live.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "base/platform.h"
#include "base/state.h"
#include "colour/colours.h"
#include "editor/journal.h"
#include "panel/auto_hide.h"
#include "panel/colour_dialog.h"
#include "panel/panel_controls.h"
#include "pixels/sheet.h"
#include "storage/configuration.h"
#include "storage/history.h"
#include "storage/locations.h"
#include "storage/settings.h"
#include "symmetry/renderer.h"
#include "tools/curve.h"
#include "tools/stroke.h"

namespace velimo {

// The part that starts the program: it owns whether the program has started, the program's
// directory and where the files live (decided at start-up, by a live editor only). It sets up
// the parts it is given, reads the configuration, and calls back into the editor for the
// window's first size and for a journal that must begin at a checkpoint.
class StartUp {
public:
    // In the order start-up first sets them up.
    struct Parts {
        Platform& platform;
        PanelControls& controls;
        SymmetricRenderer& renderer;
        Stroke& mouse_stroke;
        PointerState& pointer;
        Colours& colours;
        Sheet& sheet;
        Journal& journal;
        History& history;
        Settings& settings;
        AutoHide& auto_hide;
        CurveTool& curve;
        ColourDialog& colour_dialog;
        const Configuration& configuration;
        // A replay's editor has no files: its pictures and settings come from the journal.
        bool live;
        // The window's client area (logical pixels) and the picture (device pixels): the
        // first size, which makes the first picture.
        std::function<void(int width, int height, int pixel_width, int pixel_height)> resize;
        // The journal begins at a checkpoint once the start-up's input is done.
        std::function<void()> begin_at_checkpoint;
    };
    explicit StartUp(Parts parts) : p_(std::move(parts)) {}

    // The start values, in their fixed order of steps.
    void start();
    // The window's first activation: a program that could write beside itself but keeps its
    // files in the user's directories says why, once.
    void explain_locations();

    bool started() const { return started_; }
    // The executable's directory, ending with "/", and where the files live.
    const std::string& program_directory() const { return program_directory_; }
    const Locations& locations() const { return locations_; }

    // What a replay's editor takes of it from a checkpoint: whether the program has started.
    void save(StateWriter& w) const { w.flag(started_); }
    void load(StateReader& r) { started_ = r.flag(); }

private:
    Parts p_;
    bool started_ = false;
    std::string program_directory_;
    Locations locations_;
};

}  // namespace velimo
