// SPDX-License-Identifier: GPL-3.0-or-later
// The colour dialog shared by every colour choice (pen, paint, gradient origin, menu): it
// opens on the colour chosen last in it and offers sixteen custom colours, each kept as a
// text "ColorA=BBGGRR".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/colour.h"
#include "base/platform.h"
#include "base/state.h"

namespace velimo {

class ColourDialog {
public:
    explicit ColourDialog(Platform& platform) : platform_(platform) {}

    // Runs the dialog; the chosen colour, or nothing when the user cancels.
    std::optional<Colour> open();
    // Appends the sixteen custom colours, the first being the menu colour of the moment.
    void add_custom_colours(Colour menu_colour);

    Colour last = colours::black;
    std::vector<std::string> custom_colours;
    // The colours of custom_colours, in order (a text that does not parse gives black).
    std::vector<Colour> custom_values() const;

    // The last colour and the custom colours, for a checkpoint of the drawing, and back.
    void save(StateWriter& w) const;
    void load(StateReader& r);

private:
    Platform& platform_;
};

}  // namespace velimo
