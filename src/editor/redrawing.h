// SPDX-License-Identifier: GPL-3.0-or-later
// What a redraw in another symmetry (Shift+R) puts in place of the settings each stroke was
// drawn with: the symmetry, the petals, the spiral and the clones of the panel at the key.
#pragma once

#include <string>

#include "base/choices.h"

namespace velimo {

struct Redrawing {
    Symmetry symmetry = Symmetry::rosette;
    std::string petals, turns, factor;  // the fields' texts, read where drawing reads them
    bool spiral = false;
    int clones = 1;
};

}  // namespace velimo
