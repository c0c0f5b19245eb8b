// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/gestes.h"

namespace velimo {

Gestes::Gestes(const Choix<TypeTrace>& trace, const Choix<DessinPeinture>& dessin_peinture,
               Picture& image, RenduSymetrique& rendu, std::function<ReglagesTrace()> reglages,
               const Couleurs& couleurs)
    : trace_(trace),
      dessin_peinture_(dessin_peinture),
      image_(image),
      rendu_(rendu),
      reglages_(std::move(reglages)),
      couleurs_(couleurs) {}

bool Gestes::peinture_active() const {
    return dessin_peinture_.est(DessinPeinture::peindre_tant_que) ||
           dessin_peinture_.est(DessinPeinture::peindre_jusqua);
}

bool Gestes::trace_en_ligne() const {
    return trace_.est(TypeTrace::lignes) || trace_.est(TypeTrace::losanges);
}

bool Gestes::pose_centre(int x, int y) {
    if (!choix_centre) return false;
    rendu_.centre = {x, y};
    return true;
}

void Gestes::appui(BoutonSouris bouton, int x, int y) {
    const TypeTrace type = trace_.valeur();
    if (bouton == BoutonSouris::droit && type != TypeTrace::lignes) return;
    trait_en_cours = true;
    debut = {x, y};
    if (trace_en_ligne()) {
        if (bouton != BoutonSouris::gauche) {
            // Cancel: the rubber band comes off the picture, when there is one.
            if (ligne_en_cours)
                rendu_.trace(elastique_debut, elastique_fin, PenMode::xor_pen, couleurs_.crayon,
                             reglages_());
            ligne_en_cours = false;
            fin = {x, y};
            debut = {x, y};
        } else if (!ligne_en_cours) {
            ligne_en_cours = true;
            fin = debut;
            const ReglagesTrace r = reglages_();
            image_.set_pen_width(lit_champ(r.epaisseur, r.separateur));
        } else {
            // The final line, always copied, over the last rubber band.
            rendu_.trace(elastique_debut, debut, PenMode::copy, couleurs_.crayon, reglages_());
            ligne_en_cours = false;
        }
    } else if (type == TypeTrace::crayon || type == TypeTrace::eventail ||
               type == TypeTrace::points) {
        fin = debut;
        if (peinture_active())
            rendu_.trace(fin, fin, couleurs_.mode, couleurs_.crayon, reglages_());
    }
}

void Gestes::deplacement(int x, int y) {
    souris = {x, y};
    if (choix_centre || peinture_active()) return;
    const TypeTrace type = trace_.valeur();
    if (trace_en_ligne() && ligne_en_cours) {
        // The rubber band: the last one off, the new one on, both in XOR.
        rendu_.trace(debut, fin, PenMode::xor_pen, couleurs_.crayon, reglages_());
        fin = {x, y};
        rendu_.trace(debut, fin, PenMode::xor_pen, couleurs_.crayon, reglages_());
        elastique_debut = debut;
        elastique_fin = fin;
        return;
    }
    if (!trait_en_cours) return;
    fin = {x, y};
    switch (type) {
        case TypeTrace::crayon:
            rendu_.trace(debut, fin, couleurs_.mode, couleurs_.crayon, reglages_());
            debut = fin;
            break;
        case TypeTrace::eventail:
            rendu_.trace(debut, fin, couleurs_.mode, couleurs_.crayon, reglages_());
            break;
        case TypeTrace::points:
            // One dot at the pointer, not repeated, with the pen and brush the picture holds.
            image_.set_pen_mode(couleurs_.mode);
            image_.ellipse(fin.x - 2, fin.y - 2, fin.x + 2, fin.y + 2);
            break;
        default:
            break;
    }
}

void Gestes::relachement() {
    trait_en_cours = false;
    choix_centre = false;
}

}  // namespace velimo
