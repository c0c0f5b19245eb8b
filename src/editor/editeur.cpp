// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's parts built in their order, the pointer routed to the gestures or the curve
// tool, and the chains that end a stroke and make a new picture.
#include "editor/editeur.h"

#include <algorithm>
#include <exception>

#include "engine/erreur.h"

namespace velimo {

Editeur::Editeur(Platform& p)
    : plateforme_modale_(p),
      plateforme(plateforme_modale_),
      dialogue_couleur(plateforme),
      rendu(feuille.image, plateforme, [this](Couleur c) { couleurs.montre_crayon(c); }),
      couleurs(
          {controles.choix_couleur_crayon, controles.choix_couleur_peinture,
           controles.choix_dessin_peinture, controles.choix_trace, controles.choix_type_couleur,
           controles.liste_modes, controles.bouton_couleur_crayon, controles.temoin_crayon,
           controles.bouton_couleur_peinture, controles.bouton_origine_degrade},
          feuille.image, dialogue_couleur),
      gestes(
          controles.choix_trace, controles.choix_dessin_peinture, feuille.image, rendu,
          [this] { return reglages_trace(); }, couleurs),
      historique(feuille.image, feuille.fond, controles.trace_compteurs_avant,
                 controles.trace_compteurs_apres, controles.trace_fichier_historique, p),
      courbe(
          feuille.image, [this] { return reglages_trace(); }, historique, gestes.souris),
      enregistrement(feuille.image, feuille.fond, controles.etiquette_repertoire,
                     controles.champ_nom_generique, plateforme),
      parametres({controles.champ_epaisseur, controles.choix_trace, controles.choix_symetrie,
                  controles.case_masquage_auto, controles.panneau_outils,
                  controles.etiquette_repertoire, controles.champ_nom_generique},
                 plateforme),
      coloriage(
          {controles.choix_dessin_peinture, controles.choix_couleur_peinture,
           controles.choix_symetrie, controles.bouton_couleur_peinture, controles.progression_x,
           controles.progression_y},
          feuille.image, couleurs, rendu, [this] { return reglages_trace(); }, plateforme),
      masquage(
          {controles, controles.minuterie_lente, controles.minuterie_rapide,
           controles.case_masquage_auto, controles.piege_a_focus, controles.bouton_couleur_menu,
           controles.choix_dessin_peinture, controles.bouton_couleur_menu},
          dialogue_couleur, plateforme),
      musique(plateforme.audio()),
      clavier(
          {
              [this] { demande_quitter(); },
              [this] { masquage.bascule(); },
              [this] { nouvelle_image(); },
              [this] { controles.choix_dessin_peinture.choisis(DessinPeinture::peindre_tant_que); },
              [this] { arme_choix_centre(); },
              [this] { choix_centre_au_ctrl(); },
              [this] { annule_centre_au_ctrl(); },
              [this] { lance_coloriage(); },
              [this] { musique.lance(); },
              [this] { bascule_aide(); },
              [this] { controles.panneau_aide.set_visible(false); },
              [this] { historique.precedente(); },
              [this] { historique.suivante(); },
              [this](int ligne) {
                  controles.liste_modes.set_index(ligne);
                  controles.liste_modes.clic();
              },
          },
          controles.panneau_outils, controles.panneau_aide, controles.champ_epaisseur, plateforme) {
    plateforme_modale_.avant_boite([this] { interrompt_trait(); });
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
    Panneau& p = controles.panneau_outils;
    const bool hors_de_vue =
        p.visible() && p.alignement() == Alignement::aucun && p.top() >= controles.hauteur_client();
    largeur_image_ = largeur_pixels;
    hauteur_image_ = hauteur_pixels;
    const bool client_change = controles.set_taille_client(largeur, hauteur);
    if (!client_change && !image_changee) return;
    if (demarre_) {
        // Another screen: the tool panel laid out for it and at its new home (a panel that
        // slid out of sight stays out of sight), the help panel and the centre in its middle.
        controles.met_en_page(largeur);
        p.set_alignement(Alignement::bas);
        controles.aligne_panneau();
        masquage.haut_menu = p.top();
        if (hors_de_vue) {
            p.set_alignement(Alignement::aucun);
            p.set_top(hauteur);
        }
        controles.panneau_aide.set_top(
            std::max(0, (hauteur - controles.panneau_aide.height()) / 2));
        controles.panneau_aide.set_left(
            std::max(0, (largeur - controles.panneau_aide.width()) / 2));
        rendu.centre = {largeur_pixels / 2, hauteur_pixels / 2};
    }
    // Every change of size starts a blank picture: the drawing that was there is lost.
    nouvelle_image();
    image.set_pen_colour(couleurs.crayon);
}

bool Editeur::prend_la_saisie(const Controle& c) const {
    if (&c == &controles.piege_a_focus) return false;
    if (c.genre() == Genre::zone_texte) return true;
    return c.genre() == Genre::champ && !static_cast<const Champ&>(c).lecture_seule;
}

void Editeur::a_l_appui(BoutonSouris bouton, int x, int y) {
    if (gestes.pose_centre(x, y)) return;
    if (controles.choix_trace.est(TypeTrace::delie_elliptique)) {
        courbe.appui(bouton, x, y);
        return;
    }
    try {
        gestes.appui(bouton, x, y);
    } catch (const Erreur&) {
        abandonne_trait();
        throw;
    }
}

void Editeur::au_deplacement(int x, int y, bool bouton_tenu) {
    if (controles.choix_trace.est(TypeTrace::delie_elliptique)) {
        courbe.deplacement(x, y);
        return;
    }
    // The release went elsewhere: the stroke ends before this move.
    if (!bouton_tenu) termine_trait(nullptr);
    try {
        gestes.deplacement(x, y);
    } catch (const Erreur&) {
        abandonne_trait();
        throw;
    }
}

// The end of every stroke: its history picture, the stroke's state cleared, the panel toggled
// by a right button, the next random colour, and the auto-hide armed by a left button. A
// history picture that cannot be written is reported once the stroke has ended.
void Editeur::au_relachement(BoutonSouris bouton, int x, int y) {
    if (controles.choix_trace.est(TypeTrace::delie_elliptique)) {
        courbe.relachement(bouton, x, y);
        return;
    }
    termine_trait(&bouton);
}

void Editeur::termine_trait(const BoutonSouris* bouton) {
    if (!bouton && !gestes.trait_en_cours) return;
    std::exception_ptr echec;
    try {
        historique.instantane();
    } catch (const Erreur&) {
        echec = std::current_exception();
    }
    gestes.relachement();
    plateforme.set_cursor(Curseur::fleche);
    controles.invite_centre.set_libelle("");
    if (bouton && *bouton == BoutonSouris::droit && !gestes.trace_en_ligne()) masquage.bascule();
    couleurs.renouvelle_apres_trait();
    if (bouton && *bouton == BoutonSouris::gauche) masquage.arme_apres_trait();
    if (echec) std::rethrow_exception(echec);
}

void Editeur::interrompt_trait() {
    termine_trait(nullptr);
}

// The failure that got here is the one reported: a second one on the way (a history picture
// that cannot be written either) would say what the next stroke's end says again.
void Editeur::abandonne_trait() {
    try {
        gestes.abandonne_ligne();
    } catch (const Erreur&) {
        gestes.oublie_ligne();
    }
    try {
        termine_trait(nullptr);
    } catch (const Erreur&) {
    }
}

void Editeur::termine_tout() {
    std::exception_ptr echec;
    auto garde = [&echec](auto&& f) {
        try {
            f();
        } catch (const Erreur&) {
            if (!echec) echec = std::current_exception();
        }
    };
    garde([this] { termine_trait(nullptr); });
    garde([this] { gestes.abandonne_ligne(); });
    gestes.oublie_ligne();
    garde([this] { courbe.termine(); });
    if (echec) std::rethrow_exception(echec);
}

void Editeur::pointeur_au_centre() {
    plateforme.set_pointer({plateforme.screen_width() / 2, plateforme.screen_height() / 2});
}

// The picture covers the whole window, also the area under the tool panel, in device pixels.
// What was being drawn ends first, on the old picture.
void Editeur::nouvelle_image() {
    std::exception_ptr echec;
    try {
        termine_tout();
    } catch (const Erreur&) {
        echec = std::current_exception();
    }
    feuille.nouvelle(largeur_image_, hauteur_image_);
    controles.choix_dessin_peinture.choisis(DessinPeinture::dessiner);
    pointeur_au_centre();
    if (echec) std::rethrow_exception(echec);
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
    centre_au_ctrl_ = false;
    plateforme.set_cursor(Curseur::croix);
    masquage.desarme();
}

void Editeur::choix_centre_au_ctrl() {
    if (!gestes.choix_centre) centre_au_ctrl_ = true;
    gestes.choix_centre = true;
    plateforme.set_cursor(Curseur::croix);
    controles.choix_dessin_peinture.choisis(DessinPeinture::dessiner);
}

void Editeur::annule_centre_au_ctrl() {
    if (!centre_au_ctrl_) return;
    centre_au_ctrl_ = false;
    if (!gestes.choix_centre || gestes.trait_en_cours) return;
    gestes.choix_centre = false;
    plateforme.set_cursor(Curseur::fleche);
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
