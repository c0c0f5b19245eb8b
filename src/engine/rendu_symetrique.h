// SPDX-License-Identifier: GPL-3.0-or-later
// The symmetric stroke renderer: every segment the user draws (a pencil step, a line, a fan
// ray, a rubber band, a fill point) reaches the picture here, repeated by the chosen symmetry
// around the centre, and each image is handed to the segment painter.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/entrees.h"
#include "engine/peintre_segment.h"
#include "engine/picture.h"
#include "engine/platform.h"
#include "engine/reglages_trace.h"

namespace velimo {

// The angle θ of the vector (u, v): cos θ = u/√(u²+v²), sin θ = v/√(u²+v²), 0 for (0, 0).
double angle_vecteur(double u, double v);

class RenduSymetrique {
public:
    // The renderer draws on the picture, shows the hourglass through the platform during a
    // painted spiral, and tells `montre_couleur` the colour of every segment (the pen-colour
    // swatches follow it).
    RenduSymetrique(Picture& image, Platform& plateforme,
                    std::function<void(Couleur)> montre_couleur);

    // All images of the segment from debut to fin (equal for a fill point), in the pen mode
    // and colour given, with the settings read from the tool panel.
    void trace(Point debut, Point fin, PenMode mode, Couleur couleur, const ReglagesTrace& r) {
        trace(debut, fin, mode, couleur, r, centre);
    }
    // The same around another centre (a rubber band taken off where it was drawn).
    void trace(Point debut, Point fin, PenMode mode, Couleur couleur, const ReglagesTrace& r,
               Point autour);

    // The symmetry centre, in picture pixels.
    Point centre;

    PeintreSegment& peintre() { return peintre_; }

private:
    Picture& image_;
    Platform& plateforme_;
    std::function<void(Couleur)> montre_couleur_;
    PeintreSegment peintre_;
};

}  // namespace velimo
