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
};

// A number field's text cleaned and converted; raises the conversion error.
int read_field(const std::string& text, char separator);
// The petal count: 0 and an empty field give 1.
int petal_count(const std::string& text, char separator);

}  // namespace velimo
