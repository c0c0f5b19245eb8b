// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/peintre_segment.h"

#include <algorithm>
#include <cmath>

#include "engine/arrondi.h"
#include "engine/hasard.h"

namespace velimo {

namespace {

// Far beyond any picture, well inside the picture's own coordinate limits.
constexpr long double kBoite = 1 << 28;

// The part of the segment inside the box ±kBoite, computed before rounding so that what is
// drawn lies on the true segment however far a growing spiral throws its ends. False when
// nothing of it is in the box (or an end is not a number).
bool coupe(long double& x1, long double& y1, long double& x2, long double& y2) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return false;
    auto dedans = [](long double v) { return v >= -kBoite && v <= kBoite; };
    if (dedans(x1) && dedans(y1) && dedans(x2) && dedans(y2)) return true;
    const long double dx = x2 - x1, dy = y2 - y1;
    long double t0 = 0, t1 = 1;
    // Liang–Barsky: each side of the box narrows the range of the parameter.
    const long double p[4] = {-dx, dx, -dy, dy};
    const long double q[4] = {x1 + kBoite, kBoite - x1, y1 + kBoite, kBoite - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const long double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    const long double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    const long double bx = x1 + t1 * dx, by = y1 + t1 * dy;
    x1 = ax;
    y1 = ay;
    x2 = bx;
    y2 = by;
    return true;
}

}  // namespace

bool PeintreSegment::bouts(long double x1, long double y1, long double x2, long double y2,
                           int (&b)[4]) {
    if (!coupe(x1, y1, x2, y2)) return false;
    b[0] = arrondi(x1);
    b[1] = arrondi(y1);
    b[2] = arrondi(x2);
    b[3] = arrondi(y2);
    return true;
}

void PeintreSegment::ligne(long double x1, long double y1, long double x2, long double y2) {
    int b[4];
    if (!bouts(x1, y1, x2, y2, b)) return;
    image_.move_to(b[0], b[1]);
    image_.line_to(b[2], b[3]);
}

void PeintreSegment::commence(const ReglagesTrace& reglages) {
    reglages_ = &reglages;
    largeur_ombre_.reset();
    teintes_.clear();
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
            ligne(s.xd, s.yd, s.xf, s.yf);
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
            ligne(static_cast<long double>(s.xd) + o, s.yd, static_cast<long double>(s.xf) + o,
                  s.yf);
        }
    }
}

// W lines of width 2, each one pixel further right and down, their colour falling off with
// the shadow kind.
void PeintreSegment::ligne_ombre(const ImageSegment& s, Couleur couleur, int o) {
    const ReglagesTrace& r = *reglages_;
    if (!largeur_ombre_) largeur_ombre_ = lit_champ(r.largeur_ombre, r.separateur);
    const int w = *largeur_ombre_;
    if (w <= 0) return;
    // The shades depend on the colour alone: worked out once for every image of that colour.
    if (teintes_.size() != static_cast<std::size_t>(w) || teintes_pour_ != couleur) {
        const int rouge = rouge_de(couleur), vert = vert_de(couleur), bleu = bleu_de(couleur);
        teintes_.resize(static_cast<std::size_t>(w));
        for (int k = 0; k < w; ++k) {
            double t = 1 - static_cast<long double>(k) / w;
            if (r.ombre_1) t = static_cast<long double>(t) * t;
            if (r.ombre_2) t = std::fabs(std::sin(3.14L * t));
            teintes_[static_cast<std::size_t>(k)] =
                rvb(arrondi(rouge * static_cast<long double>(t)),
                    arrondi(vert * static_cast<long double>(t)),
                    arrondi(bleu * static_cast<long double>(t)));
        }
        teintes_pour_ = couleur;
    }
    // The line's ends once; each shade line is that line k pixels right and down.
    int b[4];
    const bool visible = bouts(static_cast<long double>(s.xd) + o, s.yd,
                               static_cast<long double>(s.xf) + o, s.yf, b);
    for (int k = 0; k < w; ++k) {
        image_.set_pen_colour(teintes_[static_cast<std::size_t>(k)]);
        image_.set_pen_width(2);
        if (!visible) continue;
        image_.move_to(b[0] + k, b[1] + k);
        image_.line_to(b[2] + k, b[3] + k);
    }
}

}  // namespace velimo
