// SPDX-License-Identifier: GPL-3.0-or-later
// What each control does when it is clicked or changed, in one place: every chain of the
// program starts here. Setting an option group or a check box from code runs its handler
// exactly as a click does, so the chains below call each other through that rule.
#include "editor/editeur.h"
#include "engine/nombres.h"

namespace velimo {

void Editeur::cable() {
    ControlesPanneau& c = controles;

    // New pictures and the help panel.
    c.bouton_nouveau_noir.au_clic = [this] { nouveau_sur_fond(couleurs::noir); };
    c.bouton_nouveau_blanc.au_clic = [this] { nouveau_sur_fond(couleurs::blanc); };
    c.bouton_aide.au_clic = [this] { bascule_aide(); };
    c.bouton_fermer_aide.au_clic = [this] { ferme_aide(); };
    c.bouton_quitter.au_clic = [this] { demande_quitter(); };

    // Drawing: the centre, the clone count, the two shadow kinds (at most one is on).
    c.bouton_centre.au_clic = [this] { arme_choix_centre(); };
    auto lit_clones = [this] {
        rendu.peintre().nb_clones = lit_entier(controles.champ_clones.texte());
    };
    c.fleches_clones.avant_changement = lit_clones;
    c.champ_clones.au_changement = lit_clones;
    c.case_ombre_1.au_clic = [this] {
        if (controles.case_ombre_1.cochee()) controles.case_ombre_2.set_cochee(false);
    };
    c.case_ombre_2.au_clic = [this] {
        if (controles.case_ombre_2.cochee()) controles.case_ombre_1.set_cochee(false);
    };

    // Colours and the choices that keep each other consistent; most of them cancel a
    // pending slide of the tool panel.
    c.bouton_couleur_crayon.au_clic = [this] { couleurs.choisis_couleur_crayon(); };
    c.bouton_couleur_peinture.au_clic = [this] { couleurs.choisis_couleur_peinture(); };
    c.bouton_origine_degrade.au_clic = [this] { couleurs.choisis_origine_degrade(); };
    c.liste_modes.au_clic = [this] {
        couleurs.au_choix_mode();
        masquage.desarme();
    };
    c.choix_couleur_crayon.au_clic = [this] {
        controles.choix_dessin_peinture.choisis(DessinPeinture::dessiner);
    };
    c.choix_couleur_peinture.au_clic = [this] {
        controles.choix_dessin_peinture.choisis(DessinPeinture::peindre_tant_que);
    };
    auto accorde = [this] {
        couleurs.accorde_peinture();
        masquage.desarme();
    };
    c.choix_dessin_peinture.au_clic = accorde;
    c.choix_dessin_peinture.a_l_entree = accorde;
    c.choix_trace.au_clic = [this] {
        controles.choix_dessin_peinture.choisis(DessinPeinture::dessiner);
        masquage.desarme();
    };
    c.choix_symetrie.au_clic = [this] { masquage.desarme(); };

    // The colouring sweep.
    c.bouton_coloriage.au_clic = [this] { lance_coloriage(); };
    c.bouton_arret.au_clic = [this] { coloriage.arrete(); };

    // Pictures: history, saving, opening.
    c.bouton_precedente.au_clic = [this] { historique.precedente(); };
    c.bouton_suivante.au_clic = [this] { historique.suivante(); };
    // Saving and opening wait for the history pictures still being written: a file of the
    // ring is then the picture it should be, and a failure to write one is said first.
    c.bouton_enregistrer.au_clic = [this] {
        historique.attend();
        // A history directory that could not be made is tried again when the user saves.
        historique.prepare();
        enregistrement.enregistre();
        masquage.desarme();
    };
    c.bouton_ouvrir.au_clic = [this] {
        historique.attend();
        enregistrement.ouvre();
    };

    // The tool panel: its colour, its hint switch, its auto-hide.
    c.bouton_couleur_menu.au_clic = [this] { masquage.choisis_couleur_menu(); };
    c.panneau_outils.au_survol = [this](int x, int) { masquage.survol(x); };
    c.panneau_outils.a_l_appui = [this](BoutonSouris b) { masquage.appui_panneau(b); };
    c.minuterie_lente.au_tic = [this] { masquage.tic_lent(); };
    c.minuterie_rapide.au_tic = [this] { masquage.tic_rapide(); };

    // No space enters a number field.
    for (const ControlesPanneau::Nombre& n : c.nombres())
        n.champ.au_caractere = [this](char& ch) { clavier.caractere_champ_nombre(ch); };
}

}  // namespace velimo
