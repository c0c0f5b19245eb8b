// The random colouring sweep: sample points walked over the picture, each filled with a new
// random paint colour through the symmetric renderer. The "stop" button reaches it between
// two points; every other input waits until it is over, and keys pressed meanwhile are
// dropped.
#include <algorithm>
#include <cmath>

#include "engine/editeur.h"
#include "engine/hasard.h"
#include "engine/nombres.h"

namespace velimo {

std::string texte_progression(long long v, long long total) {
    const long double p = std::nearbyint(static_cast<long double>(v) / total * 100);
    return IntToStr(static_cast<long long>(std::min(100.0L, p))) + " %";
}

namespace {
void affiche(Label& l, const std::string& texte) {
    l.set_caption(texte);
    l.repaint();
}
}  // namespace

void Editeur::coloriage_aleatoire() {
    plateforme.set_cursor(Curseur::crHourGlass);
    affiche(Label_x, "---");
    affiche(Label_y, "---");
    arret = false;
    const int peindre = RadioGroup_peindre_dessiner.item_index();
    const int couleur_peinture = RadioGroup_couleur_peinture.item_index();
    RadioGroup_peindre_dessiner.set_item_index(1);
    RadioGroup_couleur_peinture.set_item_index(0);
    const int w = image.width(), h = image.height();
    const int symetrie = RadioGroup_symetrie.item_index();
    if (symetrie == 0 || symetrie == 1) {
        // One row near the centre: the symmetry spreads the fills around it.
        const TPoint souris = plateforme.pointer();
        int x = souris.x % 25;
        const int y = centre_y - souris.y % 25;
        affiche(Label_y, "100 %");
        while (x <= w) {
            coul_peinture = coul_aleatoire();
            Panel_peinture.set_colour(coul_peinture);
            if (image.Pixels(x, y) != coul_peinture) {
                trace_symetrique({x, y}, {x, y}, mode_crayon, coul_peinture);
                // Outside the picture the read gives no colour: the colour used stays.
                if (const TColor lu = image.Pixels(x, y); lu != couleur_invalide)
                    coul_peinture = lu;
            }
            x += 25;
            affiche(Label_x, texte_progression(x, w + 10));
            plateforme.traite_arret();
            if (arret) break;
        }
        plateforme.repeindre_image();
    } else {
        const int pas = 100 + Random(50);
        int y = plateforme.pointer().y % pas;
        while (y <= h + 10) {
            int x = plateforme.pointer().x % pas;
            while (x <= w + 10) {
                coul_peinture = coul_aleatoire();
                const TColor p = image.Pixels(x, y);
                // A sample point on a stroke in the pen colour is not used as a fill seed.
                if (p != coul_peinture && p != coul_crayon)
                    trace_symetrique({x, y}, {x, y}, mode_crayon, coul_peinture);
                x += pas;
                affiche(Label_x, texte_progression(x, w + 10));
                plateforme.traite_arret();
                if (arret) break;
            }
            if (arret) break;
            y += pas;
            affiche(Label_y, texte_progression(y, h + 10));
        }
    }
    RadioGroup_peindre_dessiner.set_item_index(peindre);
    RadioGroup_couleur_peinture.set_item_index(couleur_peinture);
    plateforme.set_cursor(Curseur::crArrow);
    wb();
    vide_clavier();
}

void Editeur::Panel6Click() {
    coloriage_aleatoire();
}

void Editeur::Panel_stopClick() {
    arret = true;
}

void Editeur::vide_clavier() {
    plateforme.vide_clavier();
}

}  // namespace velimo
