// SPDX-License-Identifier: GPL-3.0-or-later
// Every control of the window as a model: the tool panel along the bottom edge with its 54
// controls, the help panel, the two timers of the auto-hide, and the window's client area
// that the picture and the docked tool panel share. The design values (positions at 96 dots
// per inch, texts, ranges, fonts, hints) are set by the constructor; the behaviour of each
// control is wired elsewhere (cablage.cpp).
#pragma once

#include "engine/choix.h"
#include "panel/controles.h"

namespace velimo {

struct ControlesPanneau {
    ControlesPanneau();
    ControlesPanneau(const ControlesPanneau&) = delete;
    ControlesPanneau& operator=(const ControlesPanneau&) = delete;

    // The tool panel, called "menu" in the user's texts.
    Panneau panneau_outils{"panneau_outils"};

    // Buttons.
    Bouton bouton_nouveau_noir{"bouton_nouveau_noir"};    // "New" on black
    Bouton bouton_nouveau_blanc{"bouton_nouveau_blanc"};  // "New" on white
    Bouton temoin_crayon{"temoin_crayon"};                // "<": shows the pen colour
    Bouton bouton_couleur_crayon{"bouton_couleur_crayon"};
    Bouton bouton_couleur_peinture{"bouton_couleur_peinture"};
    Bouton bouton_origine_degrade{"bouton_origine_degrade"};
    Bouton bouton_centre{"bouton_centre"};
    Bouton bouton_enregistrer{"bouton_enregistrer"};  // "Sauve"
    Bouton bouton_ouvrir{"bouton_ouvrir"};
    Bouton bouton_coloriage{"bouton_coloriage"};  // "K": the random colouring sweep
    Bouton bouton_arret{"bouton_arret"};          // "stop"
    Bouton bouton_aide{"bouton_aide"};
    Bouton bouton_quitter{"bouton_quitter"};
    Bouton bouton_precedente{"bouton_precedente"};  // "F8 <=": previous history picture
    Bouton bouton_suivante{"bouton_suivante"};      // "F9 =>": next history picture
    Bouton bouton_couleur_menu{"bouton_couleur_menu"};

    // Number fields and their arrows.
    Champ champ_petales{"champ_petales"};
    Champ champ_epaisseur{"champ_epaisseur"};
    Champ champ_tours{"champ_tours"};      // spiral turns
    Champ champ_facteur{"champ_facteur"};  // spiral factor in thousandths; the user may type
    Champ champ_clones{"champ_clones"};
    Champ champ_largeur_ombre{"champ_largeur_ombre"};
    Fleches fleches_petales{"fleches_petales"};
    Fleches fleches_epaisseur{"fleches_epaisseur"};
    Fleches fleches_tours{"fleches_tours"};
    Fleches fleches_facteur{"fleches_facteur"};
    Fleches fleches_clones{"fleches_clones"};
    Fleches fleches_largeur_ombre{"fleches_largeur_ombre"};

    // Choices.
    Choix<DessinPeinture> choix_dessin_peinture{"choix_dessin_peinture"};
    Choix<SourceCouleur> choix_couleur_crayon{"choix_couleur_crayon"};
    Choix<SourceCouleur> choix_couleur_peinture{"choix_couleur_peinture"};
    Choix<TypeCouleur> choix_type_couleur{"choix_type_couleur"};
    Choix<TypeTrace> choix_trace{"choix_trace"};
    Choix<Symetrie> choix_symetrie{"choix_symetrie"};
    CaseACocher case_epaisseur_aleatoire{"case_epaisseur_aleatoire"};
    CaseACocher case_ombre_1{"case_ombre_1"};  // quadratic fall-off
    CaseACocher case_ombre_2{"case_ombre_2"};  // dark, bright, dark
    CaseACocher case_spirale{"case_spirale"};
    CaseACocher case_masquage_auto{"case_masquage_auto"};  // the panel hides by itself
    ListeDeroulante liste_modes{"liste_modes"};            // the sixteen pen modes

    // Text fields.
    Champ piege_a_focus{"piege_a_focus"};  // holds the keyboard focus
    Champ champ_nom_generique{"champ_nom_generique"};

    // Labels.
    Etiquette invite_centre{"invite_centre"};  // "clik au centre" while the centre is chosen
    Etiquette legende_petales{"legende_petales"};
    Etiquette legende_epaisseur{"legende_epaisseur"};
    Etiquette legende_spirale{"legende_spirale"};
    Etiquette legende_clones{"legende_clones"};
    Etiquette etiquette_repertoire{"etiquette_repertoire"};  // the picture directory
    Etiquette progression_x{"progression_x"};
    Etiquette progression_y{"progression_y"};
    Etiquette etiquette_version{"etiquette_version"};
    // Never shown: the history writes a trace of each operation into them.
    Etiquette trace_fichier_historique{"trace_fichier_historique"};
    Etiquette trace_compteurs_avant{"trace_compteurs_avant"};
    Etiquette trace_compteurs_apres{"trace_compteurs_apres"};

    // The help panel.
    Panneau panneau_aide{"panneau_aide"};
    BoutonPlat bouton_fermer_aide{"bouton_fermer_aide"};
    ZoneTexte texte_aide{"texte_aide"};

    // The auto-hide's timers.
    Minuterie minuterie_lente, minuterie_rapide;

    // The six number fields, each with its arrows.
    struct Nombre {
        Champ& champ;
        Fleches& fleches;
    };
    std::vector<Nombre> nombres();

    // The window's client area; the picture area fills it above a docked tool panel.
    int largeur_client() const { return largeur_client_; }
    int hauteur_client() const { return hauteur_client_; }
    // True when the size changed.
    bool set_taille_client(int w, int h);
    int largeur_zone_image() const { return largeur_client_; }
    int hauteur_zone_image() const;
    // Docks the tool panel at the bottom, spanning the width, when it is aligned there.
    void aligne_panneau();
    // Lays the tool panel's content out on a screen of the given (logical) width, from the
    // design (so a new screen lays it out afresh): its design width shifted to stand in the
    // middle, or, on a narrower screen, every position, size and font scaled down by the same
    // factor so that the whole content fits.
    void met_en_page(int largeur_ecran);
    // The design width of the tool panel's content.
    static constexpr int kLargeurConception = 1377;

private:
    int largeur_client_ = 0, hauteur_client_ = 0;
    // The design's bounds and fonts of the tool panel and of each of its controls.
    struct Conception {
        int left, top, width, height;
        Police police;
    };
    std::vector<Conception> conception_;
    int hauteur_panneau_conception_ = 0;
};

}  // namespace velimo
