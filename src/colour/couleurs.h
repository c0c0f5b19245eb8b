// SPDX-License-Identifier: GPL-3.0-or-later
// The pen colour, the paint colour and the pen mode: random colours by colour type, the
// colour dialogs of the swatches, and the handlers that keep the drawing choice, the stroke
// kind and the colour choices consistent. They call one another through the selection-change
// rule of the option groups.
#pragma once

#include "engine/choix.h"
#include "engine/picture.h"
#include "panel/controles.h"
#include "panel/dialogue_couleur.h"

namespace velimo {

class Couleurs {
public:
    // What the colours read and change on the tool panel.
    struct Controles {
        Choix<SourceCouleur>& source_crayon;
        Choix<SourceCouleur>& source_peinture;
        Choix<DessinPeinture>& dessin_peinture;
        Choix<TypeTrace>& trace;
        const Choix<TypeCouleur>& type_couleur;
        const ListeDeroulante& modes;
        Bouton& bouton_crayon;  // shows the pen colour, opens its dialog
        Bouton& temoin_crayon;  // shows the pen colour
        Bouton& bouton_peinture;
        Bouton& origine_degrade;  // below this colour lie the "dégradé" colours
    };
    Couleurs(Controles controles, Picture& image, DialogueCouleur& dialogue);

    Couleur crayon = couleurs::vert;            // colour of the strokes
    Couleur crayon_precedent = couleurs::vert;  // the pen colour before the last random one
    Couleur peinture = couleurs::aqua;          // colour of the flood fills
    PenMode mode = PenMode::copy;               // the pen mode the user chose

    // A random colour of the selected colour type.
    Couleur aleatoire();
    // After a stroke: a new random pen colour (drawing) or paint colour (painting) when that
    // colour is on "aléatoire".
    void renouvelle_apres_trait();
    // The pen colour shown on its two swatches.
    void montre_crayon(Couleur c);

    // The pen-mode list's choice becomes the pen mode of the picture.
    void au_choix_mode();
    void choisis_couleur_crayon();
    void choisis_couleur_peinture();
    void choisis_origine_degrade();
    // Brings the other choices in line with the selected paint mode.
    void accorde_peinture();

private:
    Controles c_;
    Picture& image_;
    DialogueCouleur& dialogue_;
};

}  // namespace velimo
