// SPDX-License-Identifier: GPL-3.0-or-later
// Stroke gestures: the pointer's presses, moves and releases over the picture turned into
// strokes of the five pointer kinds ("crayon", "lignes", "éventail", "points", "losanges").
// The curve kind has its own tool; the bookkeeping that ends every stroke is the editor's.
#pragma once

#include <functional>
#include <optional>

#include "colour/couleurs.h"
#include "engine/choix.h"
#include "engine/entrees.h"
#include "engine/picture.h"
#include "engine/reglages_trace.h"
#include "engine/rendu_symetrique.h"
#include "panel/controles.h"

namespace velimo {

class Gestes {
public:
    // Gestures read the stroke kind and the draw or paint choice; they draw through the
    // renderer (or, for a dot, on the picture) in the user's pen colour and mode.
    Gestes(const Choix<TypeTrace>& trace, const Choix<DessinPeinture>& dessin_peinture,
           Picture& image, RenduSymetrique& rendu, std::function<ReglagesTrace()> reglages,
           const Couleurs& couleurs);

    bool trait_en_cours = false;  // a drawing button is held: moves draw
    bool ligne_en_cours = false;  // "lignes"/"losanges": the first end is placed
    Point debut, fin;             // the current segment
    // The last pointer position seen by a move (the curve tool shares it).
    Point souris;
    // The next press sets the symmetry centre.
    bool choix_centre = false;

    // A press while the centre choice is armed sets the centre; true when it did.
    bool pose_centre(int x, int y);
    void appui(BoutonSouris bouton, int x, int y);
    void deplacement(int x, int y);
    // The release of any button ends the stroke.
    void relachement();
    // The kinds whose right button does not toggle the tool panel.
    bool trace_en_ligne() const;
    // The rubber band on the picture, when there is one.
    bool elastique_montre() const { return elastique_.has_value(); }
    // Ends a line in progress: its rubber band comes off the picture.
    void abandonne_ligne();
    // Forgets a line in progress and its rubber band without drawing: the picture it was on
    // is gone.
    void oublie_ligne();

private:
    bool peinture_active() const;
    // A rubber band is taken off with everything it was drawn with: its ends, colour,
    // settings (the width a random thickness drew included) and centre.
    struct Elastique {
        Point debut, fin;
        Couleur couleur = 0;
        ReglagesTrace reglages;
        Point centre;
    };
    void retire_elastique();
    // The first end of the line in progress.
    Point origine_ligne_;
    std::optional<Elastique> elastique_;

    const Choix<TypeTrace>& trace_;
    const Choix<DessinPeinture>& dessin_peinture_;
    Picture& image_;
    RenduSymetrique& rendu_;
    std::function<ReglagesTrace()> reglages_;
    const Couleurs& couleurs_;
};

}  // namespace velimo
