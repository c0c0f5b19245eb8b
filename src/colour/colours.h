// SPDX-License-Identifier: GPL-3.0-or-later
// The pen colour, the paint colour and the pen mode: random colours by colour type, the
// colour dialogs of the swatches, and the handlers that keep the drawing choice, the stroke
// kind and the colour choices consistent. They call one another through the selection-change
// rule of the option groups.
#pragma once

#include "base/choices.h"
#include "base/state.h"
#include "panel/colour_dialog.h"
#include "panel/controls.h"
#include "pixels/picture.h"

namespace velimo {

class Colours {
public:
    // What the colours read and change on the tool panel.
    struct Controls {
        Choice<ColourSource>& pen_source;
        Choice<ColourSource>& paint_source;
        Choice<PaintMode>& paint_mode;
        Choice<StrokeKind>& stroke_kind;
        const Choice<ColourType>& colour_type;
        const DropDownList& modes;
        Button& pen_button;  // shows the pen colour, opens its dialog
        Button& pen_swatch;  // shows the pen colour
        Button& paint_button;
        Button& gradient_origin;  // below this colour lie the "dégradé" colours
    };
    Colours(Controls controls, Picture& image, ColourDialog& dialog);

    Colour pen = colours::green;           // colour of the strokes
    Colour previous_pen = colours::green;  // the pen colour before the last random one
    Colour paint = colours::aqua;          // colour of the flood fills
    PenMode mode = PenMode::copy;          // the pen mode the user chose

    // The colours and mode as they are now, for a checkpoint of the drawing, and back.
    void save(StateWriter& w) const;
    void load(StateReader& r);

    // A random colour of the selected colour type.
    Colour random_colour();
    // After a stroke: a new random pen colour (drawing) or paint colour (painting) when that
    // colour is on "aléatoire".
    void renew_after_stroke();
    // The pen colour shown on its two swatches.
    void show_pen(Colour c);

    // The pen-mode list's choice becomes the pen mode of the picture.
    void on_pen_mode_chosen();
    void choose_pen_colour();
    void choose_paint_colour();
    void choose_gradient_origin();
    // Brings the other choices in line with the selected paint mode.
    void settle_paint_mode();

private:
    Controls c_;
    Picture& image_;
    ColourDialog& dialog_;
};

}  // namespace velimo
