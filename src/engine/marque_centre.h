// SPDX-License-Identifier: GPL-3.0-or-later
// What the window shows over the picture while the next click is to set the symmetry centre:
// the centre and the axes of the symmetry. It is never drawn into the picture.
#pragma once

#include "engine/choix.h"
#include "engine/entrees.h"

namespace velimo {

struct MarqueCentre {
    bool visible = false;
    Point centre;  // in picture pixels
    Symetrie symetrie = Symetrie::rosace;
    int rayons = 0;  // the rosette's rays from the centre
    bool operator==(const MarqueCentre&) const = default;

    // The rays and their mirror images ("vitrail"), the vertical line, the horizontal line.
    bool miroirs() const { return symetrie == Symetrie::vitrail; }
    bool verticale() const {
        return symetrie == Symetrie::miroir_vertical || symetrie == Symetrie::quatre_quarts;
    }
    bool horizontale() const { return symetrie == Symetrie::quatre_quarts; }
};

}  // namespace velimo
