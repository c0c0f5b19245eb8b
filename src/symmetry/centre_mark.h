// SPDX-License-Identifier: GPL-3.0-or-later
// What the window shows over the picture while the next click is to set the symmetry centre:
// the centre and the axes of the symmetry. It is never drawn into the picture.
#pragma once

#include "base/choices.h"
#include "base/input.h"

namespace velimo {

struct CentreMark {
    bool visible = false;
    Point centre;  // in picture pixels
    Symmetry symmetry = Symmetry::rosette;
    int rays = 0;  // the rosette's rays from the centre
    bool operator==(const CentreMark&) const = default;

    // The rays and their mirror images ("vitrail"), the vertical line, the horizontal line.
    bool mirrored_rays() const { return symmetry == Symmetry::stained_glass; }
    bool vertical() const {
        return symmetry == Symmetry::vertical_mirror || symmetry == Symmetry::quarters;
    }
    bool horizontal() const { return symmetry == Symmetry::quarters; }
};

}  // namespace velimo
