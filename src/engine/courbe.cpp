// SPDX-License-Identifier: GPL-3.0-or-later
// Arc points come from the two quarter-turn tables.
#include "engine/courbe.h"

#include <cmath>
#include <cstdint>

#include "engine/arrondi.h"

namespace velimo {

Courbe::Courbe(Picture& image, std::function<ReglagesTrace()> reglages, Historique& historique,
               Point& souris)
    : image_(image), reglages_(std::move(reglages)), historique_(historique), souris_(souris) {}

void Courbe::construit_tables() {
    // A quarter turn in 181 equal steps, i multiplied by π, then divided by 2, then by 181.
    constexpr long double kPi = 3.141592653589793238462643383279502884L;
    for (int i = 0; i <= 181; ++i) {
        const long double x = i * kPi / 2 / 181;
        sinus[static_cast<std::size_t>(i)] = std::sin(x);
        cosinus[static_cast<std::size_t>(i)] = std::cos(x);
    }
}

void Courbe::remet_a_zero() {
    nb_points = 0;
    element_montre = false;
    marque = {-50, -50};
    stylo_marque_.reset();
}

// A dot of the current pen at (x, y); a one-pixel pen puts that one pixel.
void Courbe::point_courbe(int x, int y) {
    image_.move_to(x, y);
    image_.line_to(image_.pen_width() <= 1 ? x + 1 : x, y);
}

void Courbe::droite(Point a, Point b, PenMode mode, Couleur c, int largeur) {
    image_.set_pen_width(largeur);
    image_.set_pen_mode(mode);
    image_.set_pen_colour(c);
    image_.move_to(a.x, a.y);
    image_.line_to(b.x, b.y);
}

void Courbe::arc(Point a, Point coin, Point b, PenMode mode, Couleur c, int largeur,
                 const ReglagesTrace& r) {
    if (coin == b) return;
    image_.set_pen_width(largeur);
    image_.set_pen_mode(mode);
    image_.set_pen_colour(c);
    const std::int64_t ax = std::int64_t(coin.x) - b.x, bx = std::int64_t(a.x) - coin.x + b.x,
                       cx = std::int64_t(coin.x) - a.x;
    const std::int64_t ay = std::int64_t(coin.y) - b.y, by = std::int64_t(a.y) - coin.y + b.y,
                       cy = std::int64_t(coin.y) - a.y;
    for (std::size_t i = 0; i <= 181; ++i) {
        const int x = arrondi((ax * cosinus[i] + bx) + cx * sinus[i]);
        const int y = arrondi((ay * cosinus[i] + by) + cy * sinus[i]);
        if (mode == PenMode::xor_pen) {
            // Separate dots, so that the same arc drawn twice comes off entirely.
            image_.move_to(x, y);
            image_.line_to(x, y);
        } else if (!r.ombre()) {
            image_.set_pen_colour(c);
            if (i == 0)
                image_.move_to(x, y);
            else
                image_.line_to(x, y);
        } else {
            const int n = lit_champ(r.largeur_ombre, r.separateur);
            const int rouge = rouge_de(c), vert = vert_de(c), bleu = bleu_de(c);
            for (int k = 0; k < n; ++k) {
                double t = 1 - static_cast<long double>(k) / n;
                if (r.ombre_1) t = static_cast<long double>(t) * t;
                if (r.ombre_2) t = std::fabs(std::sin(3.14L * t));
                const long double tt = t;
                image_.set_pen_colour(
                    rvb(arrondi(rouge * tt), arrondi(vert * tt), arrondi(bleu * tt)));
                image_.set_pen_width(n);
                point_courbe(x + k, y + k);
            }
        }
    }
}

// The mark is an ellipse in XOR: it goes on with the pen and brush the picture holds (those
// of the arc just drawn) and comes off with the same ones, whatever was drawn in between.
void Courbe::dessine_marque(const StyloMarque& s) {
    image_.set_pen_mode(PenMode::xor_pen);
    image_.set_pen_width(1);
    image_.set_pen_colour(s.stylo);
    image_.set_brush_colour(s.brosse);
    image_.set_pen_style(s.style_stylo);
    image_.set_brush_style(s.style_brosse);
    image_.ellipse(marque.x - 5, marque.y - 5, marque.x + 5, marque.y + 5);
}

void Courbe::pose_marque() {
    stylo_marque_ = StyloMarque{image_.pen_colour(), image_.brush_colour(), image_.pen_style(),
                                image_.brush_style()};
    dessine_marque(*stylo_marque_);
}

// Without a mark on the picture it stands at (−50, −50), off the picture: nothing to draw.
// The picture's pen and brush are left as they were.
void Courbe::retire_marque() {
    if (!stylo_marque_) return;
    const StyloMarque present{image_.pen_colour(), image_.brush_colour(), image_.pen_style(),
                              image_.brush_style()};
    dessine_marque(*stylo_marque_);
    stylo_marque_.reset();
    image_.set_pen_colour(present.stylo);
    image_.set_brush_colour(present.brosse);
    image_.set_pen_style(present.style_stylo);
    image_.set_brush_style(present.style_brosse);
}

void Courbe::marque_depuis_points() {
    if (nb_points < 2) return;
    retire_marque();
    const Point& p = points[static_cast<std::size_t>(nb_points)];
    const Point& q = points[static_cast<std::size_t>(nb_points - 1)];
    marque = {2 * p.x - q.x, 2 * p.y - q.y};
    pose_marque();
}

void Courbe::marque_depuis_marque() {
    if (nb_points < 1) return;
    retire_marque();
    const Point& p = points[static_cast<std::size_t>(nb_points)];
    marque = {2 * p.x - marque.x, 2 * p.y - marque.y};
    pose_marque();
}

// The rubber element for the pointer at p: a line from the first point, the first arc, or
// the next arc from the last point with the mark as corner.
void Courbe::element_elastique(Point p, Couleur c, const ReglagesTrace& r) {
    const int n = nb_points;
    if (n == 1)
        droite(points[1], p, PenMode::xor_pen, c, 1);
    else if (n == 2)
        arc(points[1], points[2], p, PenMode::xor_pen, c, 3, r);
    else
        arc(points[static_cast<std::size_t>(n)], marque, p, PenMode::xor_pen, c, 3, r);
}

void Courbe::retire_element(Point p, const ReglagesTrace& r) {
    element_elastique(p, couleur_element_, r);
}

void Courbe::appui(BoutonSouris bouton, int x, int y) {
    if (bouton != BoutonSouris::gauche) return;
    if (nb_points == 0) historique_.instantane();
    if (++nb_points > 100) nb_points = 1;
    const ReglagesTrace r = reglages_();
    const int w = lit_champ(r.epaisseur, r.separateur);
    const int n = nb_points;
    const auto i = static_cast<std::size_t>(n);
    points[i] = {x, y};
    // The rubber element the last move drew comes off in its own colour, the press being
    // where the pointer last stood.
    if (n == 2) {
        droite(points[1], souris_, PenMode::xor_pen, couleur_element_, 1);
    } else if (n == 3) {
        arc(points[1], points[2], points[3], PenMode::xor_pen, couleur_element_, 3, r);
        arc(points[1], points[2], points[3], PenMode::copy, r.crayon, w, r);
        marque_depuis_points();
    } else if (n >= 4) {
        arc(points[i - 1], marque, points[i], PenMode::xor_pen, couleur_element_, 3, r);
        arc(points[i - 1], marque, points[i], PenMode::copy, r.crayon, w, r);
        marque_depuis_marque();
    }
}

void Courbe::deplacement(int x, int y) {
    if (nb_points < 1) return;
    const ReglagesTrace r = reglages_();
    if (element_montre)
        retire_element(souris_, r);
    else
        element_montre = true;
    souris_ = {x, y};
    couleur_element_ = r.crayon;
    element_elastique(souris_, couleur_element_, r);
}

void Courbe::relachement(BoutonSouris bouton, int x, int y) {
    if (bouton != BoutonSouris::droit) return;
    fin({x, y}, nb_points >= 1);
}

void Courbe::termine() {
    if (nb_points == 0) return;
    fin(souris_, element_montre);
}

void Courbe::fin(Point p, bool element) {
    const ReglagesTrace r = reglages_();
    if (element) retire_element(p, r);
    if (nb_points > 2) {
        image_.set_pen_mode(PenMode::xor_pen);
        image_.set_pen_width(1);
        retire_marque();
        marque = {-50, -50};
    }
    nb_points = 0;
    element_montre = false;
    historique_.instantane();
}

}  // namespace velimo
