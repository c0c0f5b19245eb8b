// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shut-down: the start values in their fixed order of steps, the window's
// activation, and the quit question.
#include <algorithm>

#include "editor/editeur.h"
#include "engine/hasard.h"
#include "engine/nombres.h"
#include "storage/fichier_atomique.h"

namespace velimo {

namespace {
constexpr Couleur kCouleurMenu = rvb(255, 128, 64);
constexpr Couleur kCouleurBoutons = rvb(150, 228, 190);

std::string repertoire_de_fichier(const std::string& chemin) {
    return chemin.substr(0, chemin.find_last_of('/') + 1);
}
}  // namespace

void Editeur::demarre() {
    ControlesPanneau& c = controles;
    // The screen in device pixels (the picture's) and in the window's logical pixels (the
    // tool panel's); the same at a desktop scale of 1.
    const int largeur_ecran = plateforme.screen_width(), hauteur_ecran = plateforme.screen_height();
    const int largeur_logique = plateforme.screen_logical_width(),
              hauteur_logique = plateforme.screen_logical_height();
    // A borderless window covering the screen; its resize makes the first picture.
    plateforme.plein_ecran();
    redimensionne(largeur_logique, hauteur_logique, largeur_ecran, hauteur_ecran);
    rendu.centre = {largeur_ecran / 2, hauteur_ecran / 2};
    gestes.trait_en_cours = gestes.choix_centre = gestes.ligne_en_cours = false;
    couleurs.crayon = couleurs::vert;
    feuille.fond = couleurs::noir;
    couleurs.peinture = couleurs::aqua;
    c.bouton_couleur_peinture.set_couleur(couleurs.peinture);
    c.bouton_couleur_crayon.set_couleur(couleurs.crayon);
    c.temoin_crayon.set_couleur(c.bouton_couleur_crayon.couleur());
    // The tool panel's content centred (or, on a narrower screen, scaled down to fit) while
    // the panel still has its designed width, then the panel docked at the bottom in the menu
    // colour.
    c.met_en_page(largeur_logique);
    c.panneau_outils.set_alignement(Alignement::bas);
    c.panneau_outils.set_couleur(kCouleurMenu);
    c.panneau_outils.set_visible(true);
    c.aligne_panneau();
    c.panneau_outils.repeint();
    for (Controle* b : std::initializer_list<Controle*>{
             &c.bouton_quitter, &c.bouton_centre, &c.bouton_couleur_menu, &c.bouton_ouvrir,
             &c.bouton_enregistrer, &c.bouton_coloriage, &c.bouton_precedente, &c.bouton_suivante,
             &c.bouton_aide, &c.bouton_arret, &c.panneau_aide})
        b->set_couleur(kCouleurBoutons);
    c.panneau_aide.set_top(std::max(0, (hauteur_logique - c.panneau_aide.height()) / 2));
    c.panneau_aide.set_left(std::max(0, (largeur_logique - c.panneau_aide.width()) / 2));
    c.invite_centre.set_libelle("");
    graine_horloge();
    // Each change of selection runs its handler; the chain leaves "dessiner" selected.
    c.choix_couleur_crayon.choisis(SourceCouleur::aleatoire);
    c.choix_couleur_peinture.choisis(SourceCouleur::aleatoire);
    c.choix_symetrie.choisis(Symetrie::rosace);
    c.choix_trace.choisis(TypeTrace::crayon);
    couleurs.crayon_precedent = couleurs::vert;
    c.liste_modes.set_index(0);
    couleurs.mode = PenMode::copy;
    gestes.ligne_en_cours = false;
    historique.remet_a_zero();
    repertoire_programme = plateforme.executable_directory();
    emplacements = choisit_emplacements(repertoire_programme);
    historique.repertoire = emplacements.historique;
    historique.prepare();
    parametres.fichier = emplacements.parametres;
    parametres.repertoire_images = emplacements.images;
    c.etiquette_repertoire.set_libelle(emplacements.images);
    // What a killed run left in the program's own directories.
    nettoie_temporaires(emplacements.historique);
    nettoie_temporaires(repertoire_de_fichier(emplacements.parametres));
    c.panneau_outils.set_visible(!c.case_masquage_auto.cochee());
    c.aligne_panneau();
    masquage.haut_menu = c.panneau_outils.top();
    masquage.desarme();
    rendu.peintre().nb_clones = lit_entier(c.champ_clones.texte());
    masquage.desarme();
    courbe.remet_a_zero();
    courbe.construit_tables();
    // The first custom colour is the menu colour before the settings file is read.
    dialogue_couleur.ajoute_couleurs_perso(c.panneau_outils.couleur());
    demarre_ = true;
}

void Editeur::a_l_activation() {
    parametres.charge();
    plateforme.donne_focus(controles.piege_a_focus);
}

void Editeur::demande_quitter() {
    // The history pictures still being written reach the disk before the question; one that
    // could not be written is said instead of it, so that the drawing can still be saved.
    historique.attend();
    plateforme.set_pointer({plateforme.screen_width() / 2 - 50, plateforme.screen_height() / 2});
    if (plateforme.question("Quitter ?", "Confirmation")) {
        parametres.sauve();
        plateforme.termine();
    }
}

}  // namespace velimo
