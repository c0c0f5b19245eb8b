// SPDX-License-Identifier: GPL-3.0-or-later
// The random colouring sweep: sample points walked over the picture, each filled with a new
// random paint colour through the symmetric renderer, so that the fills repeat like every
// other stroke. The "stop" button reaches it between two points.
#pragma once

#include <functional>
#include <string>

#include "colour/couleurs.h"
#include "engine/picture.h"
#include "engine/platform.h"
#include "engine/reglages_trace.h"
#include "engine/rendu_symetrique.h"
#include "panel/controles.h"

namespace velimo {

// "N %": v over the total in percent, rounded halves to even, at most 100.
std::string texte_progression(long long v, long long total);

class Coloriage {
public:
    struct Controles {
        Choix<DessinPeinture>& dessin_peinture;  // set for the sweep, restored after it
        Choix<SourceCouleur>& source_peinture;   // set for the sweep, restored after it
        const Choix<Symetrie>& symetrie;         // a row for the rotations, else a grid
        Bouton& bouton_peinture;                 // shows the paint colour
        Etiquette& progression_x;
        Etiquette& progression_y;
    };
    Coloriage(Controles controles, Picture& image, Couleurs& couleurs, RenduSymetrique& rendu,
              std::function<ReglagesTrace()> reglages, Platform& plateforme);

    // One whole sweep, to its end or to a stop; the cursor shows the hourglass meanwhile.
    void lance();
    // The stop request, tested after every point.
    void arrete() { arret = true; }
    bool arret = false;

private:
    void balaie_rangee();
    void balaie_grille();

    Controles c_;
    Picture& image_;
    Couleurs& couleurs_;
    RenduSymetrique& rendu_;
    std::function<ReglagesTrace()> reglages_;
    Platform& plateforme_;
};

}  // namespace velimo
