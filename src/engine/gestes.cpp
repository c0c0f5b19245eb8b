// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/gestes.h"

#include <string>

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
            abandonne_ligne();
            fin = {x, y};
            debut = {x, y};
        } else if (!ligne_en_cours) {
            ligne_en_cours = true;
            origine_ligne_ = debut;
            fin = debut;
            const ReglagesTrace r = reglages_();
            image_.set_pen_width(lit_champ(r.epaisseur, r.separateur));
        } else {
            // The final line, always copied, from the first end over the last rubber band.
            rendu_.trace(origine_ligne_, debut, PenMode::copy, couleurs_.crayon, reglages_());
            elastique_.reset();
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
        // The rubber band: the last one off as it was drawn, the new one on, both in XOR.
        retire_elastique();
        fin = {x, y};
        Elastique e{debut, fin, couleurs_.crayon, reglages_(), rendu_.centre};
        rendu_.trace(e.debut, e.fin, PenMode::xor_pen, e.couleur, e.reglages);
        // A random thickness drew a width: the band comes off with that same width.
        if (e.reglages.epaisseur_aleatoire) {
            e.reglages.epaisseur_aleatoire = false;
            e.reglages.epaisseur = std::to_string(image_.pen_width());
        }
        elastique_ = std::move(e);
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

void Gestes::retire_elastique() {
    if (!elastique_) return;
    const Elastique e = std::move(*elastique_);
    elastique_.reset();
    rendu_.trace(e.debut, e.fin, PenMode::xor_pen, e.couleur, e.reglages, e.centre);
}

void Gestes::abandonne_ligne() {
    ligne_en_cours = false;
    retire_elastique();
}

void Gestes::oublie_ligne() {
    ligne_en_cours = false;
    elastique_.reset();
}

}  // namespace velimo
