// SPDX-License-Identifier: GPL-3.0-or-later
// What the drawing reads of the tool panel, taken once when a segment is handed to the
// renderer. The number fields stay texts: each is converted where the drawing needs it, so
// a field that does not convert stops the drawing at the same point as it always has.
#pragma once

#include <string>

#include "engine/choix.h"
#include "engine/couleur.h"

namespace velimo {

struct ReglagesTrace {
    char separateur = '.';  // the decimal separator of the user's settings
    bool epaisseur_aleatoire = false;
    std::string epaisseur;
    std::string petales;
    Symetrie symetrie = Symetrie::rosace;
    TypeTrace trace = TypeTrace::crayon;
    DessinPeinture dessin = DessinPeinture::dessiner;
    bool spirale = false;
    std::string tours;
    std::string facteur;  // spiral factor in thousandths
    bool ombre_1 = false, ombre_2 = false;
    std::string largeur_ombre;
    Couleur crayon = 0;     // the pen colour: dimming, border of "peind j'usqu'à"
    Couleur peinture = 0;   // the paint colour of the fills
    int largeur_ecran = 0;  // clones are spaced across the screen, not the picture

    bool ombre() const { return ombre_1 || ombre_2; }
    bool peinture_active() const {
        return dessin == DessinPeinture::peindre_tant_que ||
               dessin == DessinPeinture::peindre_jusqua;
    }
};

// A number field's text cleaned and converted; raises the conversion error.
int lit_champ(const std::string& texte, char separateur);
// The petal count: 0 and an empty field give 1.
int nombre_petales(const std::string& texte, char separateur);

}  // namespace velimo
