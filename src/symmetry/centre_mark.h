// SPDX-License-Identifier: GPL-3.0-or-later
// What the window shows over the picture while the next click is to set the symmetry centre:
// the centre and the axes of the symmetry. It is never drawn into the picture.
#pragma once

#include "base/choices.h"
#include "base/input.h"
#include "symmetry/kinds.h"
#include "symmetry/segment_painter.h"

#include <vector>

namespace velimo {

struct CentreMark {
    bool visible = false;
    Point centre;  // in picture pixels
    Symmetry symmetry = Symmetry::rosette;
    int rays = 0;  // the rosette's rays from the centre
    // The mirror lines of the kaleidoscope's and the tiles' cells across the picture, in
    // picture pixels.
    std::vector<SegmentImage> lines;
    bool operator==(const CentreMark&) const = default;

    // The rays' mirror images, the vertical line, the horizontal line, as the symmetry's
    // description has them.
    bool mirrored_rays() const { return describe(symmetry).mirrored_rays; }
    bool vertical() const { return describe(symmetry).vertical; }
    bool horizontal() const { return describe(symmetry).horizontal; }
};

}  // namespace velimo
