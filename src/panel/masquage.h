// SPDX-License-Identifier: GPL-3.0-or-later
// The tool panel's auto-hide and colour. When the auto-hide box is ticked, a slow timer turns
// a slide armed by a stroke into a running one, and a fast timer moves the panel down one pixel
// per tick until it is out of sight; a pointer move over the panel brings it back. The toggle
// (space, right-button stroke end) hides, shows and recalls the panel.
#pragma once

#include "engine/platform.h"
#include "panel/controles.h"
#include "panel/controles_panneau.h"
#include "panel/dialogue_couleur.h"

namespace velimo {

class Masquage {
public:
    struct Controles {
        ControlesPanneau& panneau;  // the tool panel, its docking and its client area
        Minuterie& minuterie_lente;
        Minuterie& minuterie_rapide;
        const CaseACocher& masquage_auto;
        Champ& piege_a_focus;         // emptied by the toggle
        Bouton& bouton_couleur_menu;  // takes the colour it chose
        // The bare surface's hint switch is on beyond these two controls' margins.
        const Controle& premier_a_gauche;
        const Controle& dernier_a_droite;
    };
    Masquage(Controles controles, DialogueCouleur& dialogue, Platform& plateforme);

    bool arme = false;   // a slide is pending
    bool actif = false;  // the panel is sliding now
    // The panel's top edge at home, taken once at start-up.
    int haut_menu = 0;

    // Cancels a pending or running slide (the panel stays where it is).
    void desarme();
    // At the end of a left-button stroke, with the panel at home.
    void arme_apres_trait();
    // Hides a panel on the screen, recalls one that slid away, shows a hidden one.
    void bascule();
    void tic_lent();
    void tic_rapide();
    // The pointer over the panel's bare surface, at x in the panel's coordinates.
    void survol(int x);
    // The pointer at the screen's bottom edge: a panel that slid wholly out of sight comes
    // back home, as a pointer over it would bring it.
    void pointeur_en_bas();
    // A right click on the panel's bare surface chooses the menu colour.
    void appui_panneau(BoutonSouris bouton);
    // The "coul menu" button.
    void choisis_couleur_menu();

private:
    Controles c_;
    DialogueCouleur& dialogue_;
    Platform& plateforme_;
};

}  // namespace velimo
