// SPDX-License-Identifier: GPL-3.0-or-later
// What the drawing reads of the tool panel, taken once when a segment is handed to the
// renderer. The number fields stay texts: each is converted where the drawing needs it, so
// a field that does not convert stops the drawing at the same point as it always has.
#pragma once

#include <string>

#include "base/choices.h"
#include "base/colour.h"
#include "symmetry/kinds.h"

namespace velimo {

// A number field's text as drawing reads it: cleaned of everything but its digits and sign
// (the decimal separator ends it), then converted; an Error ("'…' n'est pas une valeur
// entière correcte") when it does not read.
int read_field(const std::string& text, char separator);
// The petals' field: empty or 0 is one petal.
int petal_count(const std::string& text, char separator);

struct StrokeSettings {
    char separator = '.';  // the decimal separator of the user's settings
    bool random_width = false;
    std::string thickness;
    std::string petals;
    Symmetry symmetry = Symmetry::rosette;
    StrokeKind kind = StrokeKind::freehand;
    PaintMode paint_mode = PaintMode::draw;
    bool spiral = false;
    std::string turns;
    std::string factor;  // spiral factor in thousandths
    bool shadow_1 = false, shadow_2 = false;
    std::string shadow_width;
    Colour pen = 0;        // the pen colour: dimming, border of "peind j'usqu'à"
    Colour paint = 0;      // the paint colour of the fills
    int screen_width = 0;  // clones are spaced across the screen, not the picture

    bool shadow() const { return shadow_1 || shadow_2; }
    bool painting() const { return fills(paint_mode); }

    // The number fields as drawing reads them, each converted where drawing needs it, so
    // that a field that does not read stops the drawing there.
    int thickness_value() const { return read_field(thickness, separator); }
    int petal_value() const { return petal_count(petals, separator); }
    int turns_value() const { return read_field(turns, separator); }
    int factor_value() const { return read_field(factor, separator); }
    int shadow_width_value() const { return read_field(shadow_width, separator); }
};

// The k-th of the `width` shades of a shadow of this colour (0: the colour itself), falling
// off as the settings' shadow kind says.
Colour shadow_shade(Colour colour, int k, int width, const StrokeSettings& r);

}  // namespace velimo
