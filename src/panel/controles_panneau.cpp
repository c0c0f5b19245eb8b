// SPDX-License-Identifier: GPL-3.0-or-later
// The window's design: every control with its kind, position, size, texts, ranges, fonts and
// hints, as laid out at 96 dots per inch; and the client area that the picture and the docked
// tool panel share.
#include "panel/controles_panneau.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "panel/textes.h"

namespace velimo {

namespace {

void place(Controle& c, Controle& parent, int l, int t, int w, int h, int tab) {
    c.set_bounds(l, t, w, h);
    c.ordre_tabulation = tab;
    c.parent = &parent;
}

void bouton(Bouton& b, Panneau& parent, const std::string& libelle, int l, int t, int w, int h,
            int tab, Couleur couleur, Couleur texte = couleurs::texte_fenetre) {
    place(b, parent, l, t, w, h, tab);
    b.set_libelle(libelle);
    b.set_couleur(couleur);
    b.couleur_texte = texte;
    parent.enfants.push_back(&b);
}

// A hint shown whenever the pointer rests on the control.
void toujours(Controle& c, const std::string& bulle) {
    c.bulle = bulle;
    c.set_bulle_active(true);
}

void champ(Champ& c, Fleches& f, Panneau& parent, int l, int t, int w, int h, int tab,
           Couleur texte, bool lecture_seule, int fl, int ft, int fw, int fh, int ftab, int min,
           int max, int position) {
    place(c, parent, l, t, w, h, tab);
    c.police.hauteur = 21;
    c.police.couleur = texte;
    c.bordure = false;
    c.lecture_seule = lecture_seule;
    c.set_couleur(couleurs::blanc);
    place(f, parent, fl, ft, fw, fh, ftab);
    f.min = min;
    f.max = max;
    f.champ = &c;
    f.set_position(position);
    c.set_texte(std::to_string(position));
    parent.enfants.push_back(&c);
    parent.enfants.push_back(&f);
}

void groupe(GroupeOptions& g, Panneau& parent, int l, int t, int w, int h, int tab,
            const std::string& libelle, std::vector<std::string> options, int selection) {
    place(g, parent, l, t, w, h, tab);
    g.set_libelle(libelle);
    g.options = std::move(options);
    g.set_index(selection);
    parent.enfants.push_back(&g);
}

void case_a_cocher(CaseACocher& c, Panneau& parent, int l, int t, int w, int h, int tab,
                   const std::string& libelle) {
    place(c, parent, l, t, w, h, tab);
    c.set_libelle(libelle);
    parent.enfants.push_back(&c);
}

void etiquette(Etiquette& e, Panneau& parent, int l, int t, int w, int h,
               const std::string& libelle) {
    place(e, parent, l, t, w, h, -1);
    e.set_libelle(libelle);
    parent.enfants.push_back(&e);
}

}  // namespace

ControlesPanneau::ControlesPanneau() {
    panneau_outils.set_bounds(0, 397, 1377, 132);
    panneau_outils.set_couleur(couleurs::gris);
    panneau_outils.ordre_tabulation = 1;
    toujours(panneau_outils, "click droit pour changer la couleur  du menu ");

    // Buttons.
    bouton(bouton_nouveau_noir, panneau_outils, "New", 8, 6, 49, 25, 4, couleurs::noir,
           couleurs::blanc);
    bouton(bouton_nouveau_blanc, panneau_outils, "New", 64, 6, 49, 25, 5, couleurs::blanc,
           couleurs::noir);
    bouton(temoin_crayon, panneau_outils, "<", 99, 91, 19, 18, 28, couleurs::argent);
    bouton(bouton_couleur_crayon, panneau_outils, "crayon", 184, 58, 84, 18, 12, couleurs::argent);
    bouton(bouton_couleur_peinture, panneau_outils, "peinture", 272, 58, 97, 17, 17,
           couleurs::argent);
    bouton(bouton_origine_degrade, panneau_outils, "", 448, 66, 19, 18, 29, couleurs::rouge);
    toujours(bouton_origine_degrade, "couleur d'origine du dégradé");
    bouton(bouton_centre, panneau_outils, "Centre", 749, 22, 56, 29, 11, couleurs::argent,
           couleurs::noir);
    toujours(bouton_centre, "choisir le centre (C)");
    bouton(bouton_enregistrer, panneau_outils, "Sauve", 824, 22, 44, 29, 6, couleurs::argent,
           couleurs::noir);
    bouton(bouton_ouvrir, panneau_outils, "Ouvrir", 871, 22, 44, 29, 13, couleurs::argent,
           couleurs::noir);
    bouton(bouton_coloriage, panneau_outils, "K", 918, 22, 47, 29, 14, couleurs::argent,
           couleurs::noir);
    toujours(bouton_coloriage, "coloriage aléatoire");
    bouton(bouton_arret, panneau_outils, "stop", 971, 22, 48, 29, 40, couleurs::argent);
    bouton(bouton_aide, panneau_outils, "Aide", 1119, 22, 31, 28, 30, couleurs::argent);
    bouton(bouton_quitter, panneau_outils, "Quit", 1156, 22, 48, 29, 2, couleurs::argent);
    bouton(bouton_precedente, panneau_outils, "F8 <=", 1171, 101, 56, 25, 31, couleurs::argent);
    toujours(bouton_precedente, "Ctrl + Z");
    bouton(bouton_suivante, panneau_outils, "F9 =>", 1234, 101, 45, 24, 32, couleurs::argent);
    toujours(bouton_suivante, "Ctrl +Maj + Z");
    bouton(bouton_couleur_menu, panneau_outils, "coul menu", 1294, 101, 67, 25, 27,
           couleurs::argent);
    toujours(bouton_couleur_menu, "modifie le fond de la palette d'outils");

    // Number fields with their up-downs.
    champ(champ_petales, fleches_petales, panneau_outils, 676, 20, 34, 32, 0,
          couleurs::texte_fenetre, true, 710, 20, 31, 32, 1, 0, 100, 24);
    champ(champ_epaisseur, fleches_epaisseur, panneau_outils, 177, 82, 34, 24, 15, couleurs::marron,
          true, 211, 82, 24, 24, 16, 1, 100, 1);
    champ(champ_tours, fleches_tours, panneau_outils, 751, 91, 27, 32, 20, couleurs::marron, true,
          778, 91, 18, 32, 21, 1, 100, 20);
    champ(champ_facteur, fleches_facteur, panneau_outils, 914, 90, 57, 29, 22, couleurs::marron,
          false, 971, 90, 18, 29, 23, 10, 1000, 975);
    champ(champ_clones, fleches_clones, panneau_outils, 130, 45, 26, 25, 33,
          couleurs::texte_fenetre, true, 156, 45, 16, 25, 34, 0, 100, 1);
    champ(champ_largeur_ombre, fleches_largeur_ombre, panneau_outils, 307, 82, 27, 23, 36,
          couleurs::texte_fenetre, true, 334, 82, 16, 23, 37, 1, 100, 12);
    toujours(champ_largeur_ombre, "largeur de l'ombre");

    // Choices.
    groupe(choix_dessin_peinture, panneau_outils, 3, 32, 97, 77, 9, "",
           {"dessiner", "peind tant que", "peind j'usqu'à"}, 0);
    groupe(choix_couleur_crayon, panneau_outils, 181, 8, 87, 47, 8, "Couleur  crayon",
           {"aléatoire", "choisie"}, 1);
    groupe(choix_couleur_peinture, panneau_outils, 272, 8, 97, 47, 18, "Couleur peinture",
           {"aléatoire", "choisie"}, 1);
    groupe(choix_type_couleur, panneau_outils, 376, 8, 73, 105, 25, "Coul_type",
           {"normale", "vive", "dégradé", "gris"}, 0);
    groupe(choix_trace, panneau_outils, 471, 8, 98, 111, 7, "",
           {"crayon", "lignes", "éventail", "points", "losanges", "délié elliptique"}, 1);
    groupe(choix_symetrie, panneau_outils, 572, 8, 97, 111, 10, "Symétrie",
           {"rosace", "vitrail", "miroir vertical", "4 quarts", "unique"}, 3);
    case_a_cocher(case_epaisseur_aleatoire, panneau_outils, 144, 106, 61, 17, 19, "aléatoire");
    case_epaisseur_aleatoire.police.couleur = couleurs::marron;
    toujours(case_epaisseur_aleatoire, "épaisseur variable des tracés");
    case_a_cocher(case_ombre_1, panneau_outils, 240, 83, 65, 17, 35, "ombre 1");
    toujours(case_ombre_1, "ombre dégradée => valeur");
    case_a_cocher(case_ombre_2, panneau_outils, 241, 101, 65, 17, 38, "ombre 2");
    toujours(case_ombre_2, "ombre dégradée => valeur");
    case_a_cocher(case_spirale, panneau_outils, 671, 92, 73, 17, 24, "Spirale");
    case_spirale.police = Police{15, true, couleurs::marron};
    case_a_cocher(case_masquage_auto, panneau_outils, 1053, 83, 180, 17, 39,
                  "Menu disparait automatiquement");
    place(liste_modes, panneau_outils, 677, 55, 684, 21, 26);
    for (const auto& m : lignes_liste_modes) liste_modes.lignes.emplace_back(m.texte);
    liste_modes.lignes_visibles = 16;
    liste_modes.set_couleur(couleurs::blanc);
    toujours(liste_modes, "Choix du mode de tracé parmi 16   (1..90qsdfgh)  sans menu)");
    panneau_outils.enfants.push_back(&liste_modes);

    // Text fields.
    place(piege_a_focus, panneau_outils, 1052, 104, 77, 21, 3);
    piege_a_focus.set_texte("piège à focus");
    piege_a_focus.set_couleur(couleurs::blanc);
    panneau_outils.enfants.push_back(&piege_a_focus);
    place(champ_nom_generique, panneau_outils, 1224, 24, 121, 21, 41);
    champ_nom_generique.set_texte("image.bmp");
    champ_nom_generique.set_couleur(couleurs::blanc);
    champ_nom_generique.bulle = "nom générique des images  ";
    champ_nom_generique.bulle_suit_panneau = true;
    panneau_outils.enfants.push_back(&champ_nom_generique);

    // Labels.
    etiquette(invite_centre, panneau_outils, 744, 3, 77, 13, "Clique au centre");
    etiquette(legende_petales, panneau_outils, 672, 3, 64, 13, "nb de pétales");
    etiquette(legende_epaisseur, panneau_outils, 129, 86, 45, 13, "épaisseur");
    legende_epaisseur.police.couleur = couleurs::marron;
    etiquette(legende_spirale, panneau_outils, 801, 86, 101, 29, "tour(s) f =");
    legende_spirale.police = Police{25, false, couleurs::marron};
    etiquette(legende_clones, panneau_outils, 133, 27, 31, 13, "clones");
    etiquette(etiquette_repertoire, panneau_outils, 880, 4, 44, 13, "répertoire");
    etiquette_repertoire.bulle = "répertoire de la dernière images enregistrée ";
    etiquette_repertoire.bulle_suit_panneau = true;
    etiquette(progression_x, panneau_outils, 1026, 32, 7, 13, "X");
    etiquette(progression_y, panneau_outils, 1068, 32, 7, 13, "Y");
    etiquette(etiquette_version, panneau_outils, 9, 114, 56, 13, "Velimo v2.0");
    etiquette_version.police.couleur = couleurs::pourpre;
    etiquette(trace_fichier_historique, panneau_outils, 1238, 78, 32, 13, "");
    etiquette(trace_compteurs_avant, panneau_outils, 1245, 6, 41, 16, "");
    trace_compteurs_avant.police.hauteur = 13;
    etiquette(trace_compteurs_apres, panneau_outils, 1302, 5, 41, 16, "");
    trace_compteurs_apres.police.hauteur = 13;
    for (Etiquette* l : {&trace_fichier_historique, &trace_compteurs_avant, &trace_compteurs_apres})
        l->set_visible(false);

    // Help panel.
    panneau_aide.set_bounds(640, 8, 401, 385);
    panneau_aide.set_visible(false);
    panneau_aide.ordre_tabulation = 2;
    bouton_fermer_aide.set_bounds(367, 6, 23, 22);
    bouton_fermer_aide.set_libelle("X");
    bouton_fermer_aide.police = Police{16, true, couleurs::texte_fenetre};
    bouton_fermer_aide.parent = &panneau_aide;
    texte_aide.set_bounds(8, 34, 385, 337);
    texte_aide.ordre_tabulation = 0;
    texte_aide.set_couleur(couleurs::blanc);
    texte_aide.parent = &panneau_aide;
    for (auto l : lignes_aide) texte_aide.lignes.emplace_back(l);
    panneau_aide.enfants = {&bouton_fermer_aide, &texte_aide};

    for (const Controle* c : panneau_outils.enfants)
        conception_.push_back({c->left(), c->top(), c->width(), c->height(), c->police});
    hauteur_panneau_conception_ = panneau_outils.height();
}

std::vector<ControlesPanneau::Nombre> ControlesPanneau::nombres() {
    return {{champ_petales, fleches_petales}, {champ_epaisseur, fleches_epaisseur},
            {champ_tours, fleches_tours},     {champ_facteur, fleches_facteur},
            {champ_clones, fleches_clones},   {champ_largeur_ombre, fleches_largeur_ombre}};
}

bool ControlesPanneau::set_taille_client(int w, int h) {
    if (w == largeur_client_ && h == hauteur_client_) return false;
    largeur_client_ = w;
    hauteur_client_ = h;
    aligne_panneau();
    return true;
}

int ControlesPanneau::hauteur_zone_image() const {
    const bool reserve = panneau_outils.visible() && panneau_outils.alignement() == Alignement::bas;
    return reserve ? hauteur_client_ - panneau_outils.height() : hauteur_client_;
}

void ControlesPanneau::aligne_panneau() {
    if (panneau_outils.alignement() != Alignement::bas) return;
    panneau_outils.set_bounds(0, hauteur_client_ - panneau_outils.height(), largeur_client_,
                              panneau_outils.height());
}

void ControlesPanneau::met_en_page(int largeur_ecran) {
    for (std::size_t i = 0; i < panneau_outils.enfants.size(); ++i) {
        Controle& c = *panneau_outils.enfants[i];
        const Conception& d = conception_[i];
        c.set_bounds(d.left, d.top, d.width, d.height);
        c.police = d.police;
    }
    panneau_outils.set_height(hauteur_panneau_conception_);
    if (largeur_ecran >= kLargeurConception) {
        const int decalage = (largeur_ecran - kLargeurConception) / 2;
        for (Controle* c : panneau_outils.enfants) c->set_left(c->left() + decalage);
        return;
    }
    const double k = static_cast<double>(largeur_ecran) / kLargeurConception;
    auto echelle = [k](int v) { return static_cast<int>(std::lround(v * k)); };
    for (Controle* c : panneau_outils.enfants) {
        c->set_bounds(echelle(c->left()), echelle(c->top()), std::max(1, echelle(c->width())),
                      std::max(1, echelle(c->height())));
        c->police.hauteur = std::max(1, echelle(c->police.hauteur));
    }
    panneau_outils.set_bounds(panneau_outils.left(), panneau_outils.top(), largeur_ecran,
                              echelle(panneau_outils.height()));
}

}  // namespace velimo
