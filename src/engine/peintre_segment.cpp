#include "engine/peintre_segment.h"

#include <cmath>

#include "engine/arrondi.h"
#include "engine/hasard.h"

namespace velimo {

void PeintreSegment::commence(const ReglagesTrace& reglages) {
    reglages_ = &reglages;
    largeur_ombre_.reset();
}

void PeintreSegment::peint(const ImageSegment& s, Couleur& couleur) {
    const ReglagesTrace& r = *reglages_;
    ++images_;
    derniere_ = s;
    if (r.peinture_active()) {
        // The fill takes the place of the line; no dimming, clones or shadow.
        image_.set_brush_style(BrushStyle::solid);
        image_.set_pen_colour(r.peinture);
        image_.set_brush_colour(image_.pen_colour());
        const int x = arrondi(s.xf), y = arrondi(s.yf);
        if (r.dessin == DessinPeinture::peindre_jusqua) {
            image_.flood_fill(x, y, r.crayon, FillStyle::border);
        } else {
            const Couleur p = image_.pixel(x, y);
            if (p != couleur) image_.flood_fill(x, y, p, FillStyle::surface);
        }
        return;
    }

    if (r.trace == TypeTrace::crayon && r.epaisseur_aleatoire) {
        // Dimmed at random to 60 or 70 % of the pen colour, image by image.
        const int d = 10;
        const int k = hasard(d / 4) + 3 * (d / 4);
        couleur =
            rvb(rouge_de(r.crayon) * k / d, vert_de(r.crayon) * k / d, bleu_de(r.crayon) * k / d);
    }
    if (nb_clones < 2) {
        if (r.ombre()) {
            ligne_ombre(s, couleur, 0);
        } else {
            image_.set_pen_colour(couleur);
            image_.move_to(arrondi(s.xd), arrondi(s.yd));
            image_.line_to(arrondi(s.xf), arrondi(s.yf));
        }
        return;
    }
    // N clones: an odd N gives N copies spaced by screen width div (N + 1), an even N gives
    // N + 1 copies spaced by screen width div N, the image itself in the middle. Without a
    // shadow they keep the pen colour the renderer set, undimmed.
    int h = (nb_clones + 1) / 2;
    const int espacement = r.largeur_ecran / (2 * h);
    if ((nb_clones + 1) % 2 == 0) --h;
    for (int e = -h; e <= h; ++e) {
        const int o = e * espacement;
        if (r.ombre()) {
            ligne_ombre(s, couleur, o);
        } else {
            image_.move_to(arrondi(static_cast<long double>(s.xd) + o), arrondi(s.yd));
            image_.line_to(arrondi(static_cast<long double>(s.xf) + o), arrondi(s.yf));
        }
    }
}

// W lines of width 2, each one pixel further right and down, their colour falling off with
// the shadow kind.
void PeintreSegment::ligne_ombre(const ImageSegment& s, Couleur couleur, int o) {
    const ReglagesTrace& r = *reglages_;
    const int rouge = rouge_de(couleur), vert = vert_de(couleur), bleu = bleu_de(couleur);
    if (!largeur_ombre_) largeur_ombre_ = lit_champ(r.largeur_ombre, r.separateur);
    const int w = *largeur_ombre_;
    const int x1 = arrondi(static_cast<long double>(s.xd) + o), y1 = arrondi(s.yd);
    const int x2 = arrondi(static_cast<long double>(s.xf) + o), y2 = arrondi(s.yf);
    for (int k = 0; k < w; ++k) {
        double t = 1 - static_cast<long double>(k) / w;
        if (r.ombre_1) t = static_cast<long double>(t) * t;
        if (r.ombre_2) t = std::fabs(std::sin(3.14L * t));
        image_.set_pen_colour(rvb(arrondi(rouge * static_cast<long double>(t)),
                                  arrondi(vert * static_cast<long double>(t)),
                                  arrondi(bleu * static_cast<long double>(t))));
        image_.set_pen_width(2);
        image_.move_to(x1 + k, y1 + k);
        image_.line_to(x2 + k, y2 + k);
    }
}

}  // namespace velimo
