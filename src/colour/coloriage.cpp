// SPDX-License-Identifier: GPL-3.0-or-later
#include "colour/coloriage.h"

#include <algorithm>
#include <cmath>

#include "engine/hasard.h"
#include "engine/nombres.h"

namespace velimo {

std::string texte_progression(long long v, long long total) {
    const long double p = std::nearbyint(static_cast<long double>(v) / total * 100);
    return en_texte(static_cast<long long>(std::min(100.0L, p))) + " %";
}

namespace {
void affiche(Etiquette& l, const std::string& texte) {
    l.set_libelle(texte);
    l.repeint();
}
}  // namespace

Coloriage::Coloriage(Controles controles, Picture& image, Couleurs& couleurs,
                     RenduSymetrique& rendu, std::function<ReglagesTrace()> reglages,
                     Platform& plateforme)
    : c_(controles),
      image_(image),
      couleurs_(couleurs),
      rendu_(rendu),
      reglages_(std::move(reglages)),
      plateforme_(plateforme) {}

void Coloriage::lance() {
    plateforme_.set_cursor(Curseur::sablier);
    affiche(c_.progression_x, "---");
    affiche(c_.progression_y, "---");
    arret = false;
    const DessinPeinture dessin = c_.dessin_peinture.valeur();
    const SourceCouleur source = c_.source_peinture.valeur();
    c_.dessin_peinture.choisis(DessinPeinture::peindre_tant_que);
    c_.source_peinture.choisis(SourceCouleur::aleatoire);
    if (c_.symetrie.est(Symetrie::rosace) || c_.symetrie.est(Symetrie::vitrail))
        balaie_rangee();
    else
        balaie_grille();
    c_.dessin_peinture.choisis(dessin);
    c_.source_peinture.choisis(source);
    plateforme_.set_cursor(Curseur::fleche);
}

// One row near the centre: the symmetry spreads the fills around it.
void Coloriage::balaie_rangee() {
    const int w = image_.width();
    const Point souris = plateforme_.pointer();
    int x = souris.x % 25;
    const int y = rendu_.centre.y - souris.y % 25;
    affiche(c_.progression_y, "100 %");
    while (x <= w) {
        couleurs_.peinture = couleurs_.aleatoire();
        c_.bouton_peinture.set_couleur(couleurs_.peinture);
        if (image_.pixel(x, y) != couleurs_.peinture) {
            rendu_.trace({x, y}, {x, y}, couleurs_.mode, couleurs_.peinture, reglages_());
            // Outside the picture the read gives no colour: the colour used stays.
            if (const Couleur lu = image_.pixel(x, y); lu != couleur_invalide)
                couleurs_.peinture = lu;
        }
        x += 25;
        affiche(c_.progression_x, texte_progression(x, w + 10));
        plateforme_.traite_arret();
        if (arret) break;
    }
    plateforme_.repeindre_image();
}

// The whole picture in a grid whose step is drawn once per sweep, reaching 10 pixels beyond
// the right and bottom edges.
void Coloriage::balaie_grille() {
    const int w = image_.width(), h = image_.height();
    const int pas = 100 + hasard(50);
    int y = plateforme_.pointer().y % pas;
    while (y <= h + 10) {
        int x = plateforme_.pointer().x % pas;
        while (x <= w + 10) {
            couleurs_.peinture = couleurs_.aleatoire();
            const Couleur p = image_.pixel(x, y);
            // A sample point on a stroke in the pen colour is not used as a fill seed.
            if (p != couleurs_.peinture && p != couleurs_.crayon)
                rendu_.trace({x, y}, {x, y}, couleurs_.mode, couleurs_.peinture, reglages_());
            x += pas;
            affiche(c_.progression_x, texte_progression(x, w + 10));
            plateforme_.traite_arret();
            if (arret) break;
        }
        if (arret) break;
        y += pas;
        affiche(c_.progression_y, texte_progression(y, h + 10));
    }
}

}  // namespace velimo
