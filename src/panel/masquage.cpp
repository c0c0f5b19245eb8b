// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/masquage.h"

namespace velimo {

Masquage::Masquage(Controles controles, DialogueCouleur& dialogue, Platform& plateforme)
    : c_(controles), dialogue_(dialogue), plateforme_(plateforme) {}

void Masquage::desarme() {
    arme = false;
    actif = false;
}

void Masquage::arme_apres_trait() {
    const Panneau& p = c_.panneau.panneau_outils;
    if (p.visible() && p.top() == haut_menu) {
        arme = true;
        actif = false;
    }
}

void Masquage::bascule() {
    Panneau& p = c_.panneau.panneau_outils;
    c_.piege_a_focus.set_texte("");
    if (p.visible()) {
        if (p.top() < plateforme_.screen_logical_height())
            p.set_visible(false);
        else
            p.set_top(haut_menu);
    } else {
        p.set_visible(true);
        c_.panneau.aligne_panneau();
        p.set_top(haut_menu);
    }
    desarme();
}

void Masquage::tic_lent() {
    c_.minuterie_lente.set_intervalle(10000);
    if (arme) actif = true;
}

void Masquage::tic_rapide() {
    if (!c_.masquage_auto.cochee()) return;
    c_.minuterie_rapide.set_intervalle(20);
    if (!actif) return;
    // Released from its docking: the picture area extends under the panel, which now lies
    // over the picture.
    Panneau& p = c_.panneau.panneau_outils;
    p.set_alignement(Alignement::aucun);
    if (plateforme_.screen_logical_height() > p.top())
        p.set_top(p.top() + 1);
    else
        desarme();
}

void Masquage::survol(int x) {
    Panneau& p = c_.panneau.panneau_outils;
    c_.minuterie_lente.set_intervalle(10000);
    actif = false;
    p.set_top(haut_menu);
    p.set_bulle_active(x < c_.premier_a_gauche.left() - 50 || x > c_.dernier_a_droite.left() + 50);
}

void Masquage::pointeur_en_bas() {
    Panneau& p = c_.panneau.panneau_outils;
    if (!p.visible() || p.top() < plateforme_.screen_logical_height()) return;
    c_.minuterie_lente.set_intervalle(10000);
    actif = false;
    p.set_top(haut_menu);
}

void Masquage::appui_panneau(BoutonSouris bouton) {
    if (bouton != BoutonSouris::droit) return;
    if (const auto c = dialogue_.ouvre()) c_.panneau.panneau_outils.set_couleur(*c);
}

void Masquage::choisis_couleur_menu() {
    if (const auto c = dialogue_.ouvre()) {
        c_.bouton_couleur_menu.set_couleur(*c);
        c_.panneau.panneau_outils.set_couleur(c_.bouton_couleur_menu.couleur());
    }
}

}  // namespace velimo
