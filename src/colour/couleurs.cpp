// SPDX-License-Identifier: GPL-3.0-or-later
#include "colour/couleurs.h"

#include "engine/hasard.h"
#include "panel/textes.h"

namespace velimo {

Couleurs::Couleurs(Controles controles, Picture& image, DialogueCouleur& dialogue)
    : c_(controles), image_(image), dialogue_(dialogue) {}

Couleur Couleurs::aleatoire() {
    switch (c_.type_couleur.valeur()) {
        case TypeCouleur::vive: {  // one or two bright channels, the others dark
            static constexpr bool brillant[6][3] = {{true, false, false}, {false, true, false},
                                                    {false, false, true}, {true, true, false},
                                                    {false, true, true},  {true, false, true}};
            const int famille = hasard(6);
            int v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = brillant[famille][k] ? 128 + hasard(127) : hasard(128);
            return rvb(v[0], v[1], v[2]);
        }
        case TypeCouleur::degrade: {  // each channel strictly below the origin's
            const Couleur o = c_.origine_degrade.couleur();
            const int r = hasard(rouge_de(o));
            const int v = hasard(vert_de(o));
            const int b = hasard(bleu_de(o));
            return rvb(r, v, b);
        }
        case TypeCouleur::gris: {
            const int v = hasard(255);
            return rvb(v, v, v);
        }
        default: {  // "normale"
            const int r = hasard(255);
            const int v = hasard(255);
            const int b = hasard(255);
            return rvb(r, v, b);
        }
    }
}

void Couleurs::montre_crayon(Couleur c) {
    c_.bouton_crayon.set_couleur(c);
    c_.temoin_crayon.set_couleur(c_.bouton_crayon.couleur());
}

void Couleurs::renouvelle_apres_trait() {
    const bool peint = c_.dessin_peinture.est(DessinPeinture::peindre_tant_que) ||
                       c_.dessin_peinture.est(DessinPeinture::peindre_jusqua);
    if (!peint && c_.source_crayon.est(SourceCouleur::aleatoire)) {
        crayon_precedent = crayon;
        crayon = aleatoire();
        montre_crayon(crayon);
    }
    if (peint && c_.source_peinture.est(SourceCouleur::aleatoire)) {
        peinture = aleatoire();
        c_.bouton_peinture.set_couleur(peinture);
    }
}

void Couleurs::au_choix_mode() {
    const int i = c_.modes.index();
    if (i >= 0 && i < static_cast<int>(lignes_liste_modes.size()))
        mode = lignes_liste_modes[static_cast<std::size_t>(i)].mode;
    image_.set_pen_mode(mode);
}

void Couleurs::choisis_couleur_crayon() {
    if (const auto c = dialogue_.ouvre()) {
        c_.source_crayon.choisis(SourceCouleur::choisie);
        c_.bouton_crayon.set_couleur(*c);
        crayon = c_.bouton_crayon.couleur();
        c_.temoin_crayon.set_couleur(c_.bouton_crayon.couleur());
    }
    c_.dessin_peinture.choisis(DessinPeinture::dessiner);
}

void Couleurs::choisis_couleur_peinture() {
    if (const auto c = dialogue_.ouvre()) {
        c_.source_peinture.choisis(SourceCouleur::choisie);
        c_.bouton_peinture.set_couleur(*c);
        peinture = c_.bouton_peinture.couleur();
    }
    c_.dessin_peinture.choisis(DessinPeinture::peindre_tant_que);
}

void Couleurs::choisis_origine_degrade() {
    if (const auto c = dialogue_.ouvre()) c_.origine_degrade.set_couleur(*c);
}

void Couleurs::accorde_peinture() {
    switch (c_.dessin_peinture.valeur()) {
        case DessinPeinture::peindre_tant_que:
            c_.trace.choisis(TypeTrace::crayon);
            break;
        case DessinPeinture::peindre_jusqua:
            // The border of this fill is the pen colour: the colour of the last stroke drawn
            // comes back when the pen colour was random.
            if (c_.source_crayon.est(SourceCouleur::aleatoire)) {
                crayon = crayon_precedent;
                c_.bouton_crayon.set_couleur(crayon);
                c_.temoin_crayon.set_couleur(crayon);
            }
            c_.source_crayon.choisis(SourceCouleur::choisie);
            c_.dessin_peinture.choisis(DessinPeinture::peindre_jusqua);
            c_.trace.choisis(TypeTrace::crayon);
            break;
        default:
            break;
    }
}

}  // namespace velimo
