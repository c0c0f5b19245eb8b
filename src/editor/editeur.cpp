// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's parts built in their order, the pointer routed to the gestures or the curve
// tool, and the chains that end a stroke and make a new picture.
#include "editor/editeur.h"

#include <algorithm>
#include <exception>

#include "engine/erreur.h"

namespace velimo {

Editeur::Editeur(Platform& p)
    : plateforme(p),
      dialogue_couleur(p),
      rendu(feuille.image, p, [this](Couleur c) { couleurs.montre_crayon(c); }),
      couleurs(
          {controles.choix_couleur_crayon, controles.choix_couleur_peinture,
           controles.choix_dessin_peinture, controles.choix_trace, controles.choix_type_couleur,
           controles.liste_modes, controles.bouton_couleur_crayon, controles.temoin_crayon,
           controles.bouton_couleur_peinture, controles.bouton_origine_degrade},
          feuille.image, dialogue_couleur),
      gestes(
          controles.choix_trace, controles.choix_dessin_peinture, feuille.image, rendu,
          [this] { return reglages_trace(); }, couleurs),
      historique(feuille.image, controles.trace_compteurs_avant, controles.trace_compteurs_apres,
                 controles.trace_fichier_historique, p),
      courbe(
          feuille.image, [this] { return reglages_trace(); }, historique, gestes.souris),
      enregistrement(feuille.image, feuille.fond, controles.etiquette_repertoire,
                     controles.champ_nom_generique, p),
      parametres({controles.champ_epaisseur, controles.choix_trace, controles.choix_symetrie,
                  controles.case_masquage_auto, controles.panneau_outils,
                  controles.etiquette_repertoire, controles.champ_nom_generique},
                 p),
      coloriage(
          {controles.choix_dessin_peinture, controles.choix_couleur_peinture,
           controles.choix_symetrie, controles.bouton_couleur_peinture, controles.progression_x,
           controles.progression_y},
          feuille.image, couleurs, rendu, [this] { return reglages_trace(); }, p),
      masquage(
          {controles, controles.minuterie_lente, controles.minuterie_rapide,
           controles.case_masquage_auto, controles.piege_a_focus, controles.bouton_couleur_menu,
           controles.choix_dessin_peinture, controles.bouton_couleur_menu},
          dialogue_couleur, p),
      musique(p.audio()),
      clavier(
          {
              [this] { demande_quitter(); },
              [this] { masquage.bascule(); },
              [this] { nouvelle_image(); },
              [this] { controles.choix_dessin_peinture.choisis(DessinPeinture::peindre_tant_que); },
              [this] { arme_choix_centre(); },
              [this] { choix_centre_au_ctrl(); },
              [this] { lance_coloriage(); },
              [this] { musique.joue(); },
              [this] { bascule_aide(); },
              [this] { controles.panneau_aide.set_visible(false); },
              [this] { historique.precedente(); },
              [this] { historique.suivante(); },
              [this](int ligne) {
                  controles.liste_modes.set_index(ligne);
                  controles.liste_modes.clic();
              },
          },
          controles.panneau_outils, controles.panneau_aide, controles.champ_epaisseur, p) {
    cable();
}

ReglagesTrace Editeur::reglages_trace() const {
    const ControlesPanneau& c = controles;
    ReglagesTrace r;
    r.separateur = plateforme.decimal_separator();
    r.epaisseur_aleatoire = c.case_epaisseur_aleatoire.cochee();
    r.epaisseur = c.champ_epaisseur.texte();
    r.petales = c.champ_petales.texte();
    r.symetrie = c.choix_symetrie.valeur();
    r.trace = c.choix_trace.valeur();
    r.dessin = c.choix_dessin_peinture.valeur();
    r.spirale = c.case_spirale.cochee();
    r.tours = c.champ_tours.texte();
    r.facteur = c.champ_facteur.texte();
    r.ombre_1 = c.case_ombre_1.cochee();
    r.ombre_2 = c.case_ombre_2.cochee();
    r.largeur_ombre = c.champ_largeur_ombre.texte();
    r.crayon = couleurs.crayon;
    r.peinture = couleurs.peinture;
    r.largeur_ecran = plateforme.screen_width();
    return r;
}

MarqueCentre Editeur::marque_centre() const {
    MarqueCentre m;
    m.visible = gestes.choix_centre;
    if (!m.visible) return m;
    m.centre = rendu.centre;
    m.symetrie = controles.choix_symetrie.valeur();
    if (m.symetrie == Symetrie::rosace || m.symetrie == Symetrie::vitrail ||
        m.symetrie == Symetrie::aucun) {
        try {
            m.rayons =
                nombre_petales(controles.champ_petales.texte(), plateforme.decimal_separator());
        } catch (const Erreur&) {
            m.rayons = 0;  // a field that does not read shows no rays
        }
        m.rayons = std::clamp(m.rayons, 0, 1000);
    }
    return m;
}

void Editeur::trace(Point debut, Point fin, PenMode mode, Couleur couleur) {
    rendu.trace(debut, fin, mode, couleur, reglages_trace());
}

void Editeur::redimensionne(int largeur, int hauteur, int largeur_pixels, int hauteur_pixels) {
    const bool image_changee = largeur_pixels != largeur_image_ || hauteur_pixels != hauteur_image_;
    largeur_image_ = largeur_pixels;
    hauteur_image_ = hauteur_pixels;
    if (!controles.set_taille_client(largeur, hauteur) && !image_changee) return;
    // Every change of size starts a blank picture: the drawing that was there is lost.
    nouvelle_image();
    image.set_pen_colour(couleurs.crayon);
}

void Editeur::a_l_appui(BoutonSouris bouton, int x, int y) {
    if (gestes.pose_centre(x, y)) return;
    if (controles.choix_trace.est(TypeTrace::delie_elliptique)) {
        courbe.appui(bouton, x, y);
        return;
    }
    gestes.appui(bouton, x, y);
}

void Editeur::au_deplacement(int x, int y) {
    if (controles.choix_trace.est(TypeTrace::delie_elliptique)) {
        courbe.deplacement(x, y);
        return;
    }
    gestes.deplacement(x, y);
}

// The end of every stroke: its history picture, the stroke's state cleared, the panel toggled
// by a right button, the next random colour, and the auto-hide armed by a left button. A
// history picture that cannot be written is reported once the stroke has ended.
void Editeur::au_relachement(BoutonSouris bouton, int x, int y) {
    if (controles.choix_trace.est(TypeTrace::delie_elliptique)) {
        courbe.relachement(bouton, x, y);
        return;
    }
    std::exception_ptr echec;
    try {
        historique.instantane();
    } catch (const Erreur&) {
        echec = std::current_exception();
    }
    gestes.relachement();
    plateforme.set_cursor(Curseur::fleche);
    controles.invite_centre.set_libelle("");
    if (bouton == BoutonSouris::droit && !gestes.trace_en_ligne()) masquage.bascule();
    couleurs.renouvelle_apres_trait();
    if (bouton == BoutonSouris::gauche) masquage.arme_apres_trait();
    if (echec) std::rethrow_exception(echec);
}

void Editeur::pointeur_au_centre() {
    plateforme.set_pointer({plateforme.screen_width() / 2, plateforme.screen_height() / 2});
}

// The picture covers the whole window, also the area under the tool panel, in device pixels.
void Editeur::nouvelle_image() {
    feuille.nouvelle(largeur_image_, hauteur_image_);
    controles.choix_dessin_peinture.choisis(DessinPeinture::dessiner);
    pointeur_au_centre();
}

void Editeur::efface_avec_fond(Couleur fond) {
    feuille.fond = fond;
    nouvelle_image();
}

void Editeur::nouveau_sur_fond(Couleur fond) {
    efface_avec_fond(fond);
    pointeur_au_centre();
    masquage.desarme();
}

void Editeur::arme_choix_centre() {
    controles.invite_centre.set_libelle("clik au centre");
    gestes.choix_centre = true;
    plateforme.set_cursor(Curseur::croix);
    masquage.desarme();
}

void Editeur::choix_centre_au_ctrl() {
    gestes.choix_centre = true;
    plateforme.set_cursor(Curseur::croix);
    controles.choix_dessin_peinture.choisis(DessinPeinture::dessiner);
}

void Editeur::lance_coloriage() {
    coloriage.lance();
    // The sweep's picture is on the disk, after those before it, when the sweep ends.
    historique.instantane_ecrite();
    plateforme.vide_clavier();
}

void Editeur::bascule_aide() {
    controles.panneau_aide.set_visible(!controles.panneau_aide.visible());
}

void Editeur::ferme_aide() {
    controles.panneau_aide.set_visible(false);
}

}  // namespace velimo
