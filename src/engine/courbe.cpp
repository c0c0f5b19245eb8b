// The curve tool, "délié elliptique": clicked points joined by quarter-ellipse arcs whose
// tangents run on without a kink, previewed by rubber elements, with a guide mark at the
// corner of the next arc. Arc points come from the two quarter-turn tables.
#include <cmath>
#include <cstdint>

#include "engine/editeur.h"

namespace velimo {

// A dot of the current pen at (x, y); a one-pixel pen puts that one pixel.
void Editeur::point_courbe(int x, int y) {
    image.MoveTo(x, y);
    image.LineTo(image.pen_width() <= 1 ? x + 1 : x, y);
}

void Editeur::trace_droite(int x1, int y1, int x2, int y2, TPenMode mode, TColor c, int largeur) {
    image.set_pen_width(largeur);
    image.set_pen_mode(mode);
    image.set_pen_colour(c);
    image.MoveTo(x1, y1);
    image.LineTo(x2, y2);
}

void Editeur::trace_arc(int x1, int y1, int x2, int y2, int x3, int y3, TPenMode mode, TColor c,
                        int largeur) {
    if (x2 == x3 && y2 == y3) return;
    image.set_pen_width(largeur);
    image.set_pen_mode(mode);
    image.set_pen_colour(c);
    const bool ombre = CheckBox_ombre_1.checked() || CheckBox_ombre_2.checked();
    const std::int64_t ax = std::int64_t(x2) - x3, bx = std::int64_t(x1) - x2 + x3,
                       cx = std::int64_t(x2) - x1;
    const std::int64_t ay = std::int64_t(y2) - y3, by = std::int64_t(y1) - y2 + y3,
                       cy = std::int64_t(y2) - y1;
    for (int i = 0; i <= 181; ++i) {
        const int x = arrondi((ax * table_cos[i] + bx) + cx * table_sin[i]);
        const int y = arrondi((ay * table_cos[i] + by) + cy * table_sin[i]);
        if (mode == pmXor) {
            // Separate dots, so that the same arc drawn twice comes off entirely.
            image.MoveTo(x, y);
            image.LineTo(x, y);
        } else if (!ombre) {
            image.set_pen_colour(c);
            if (i == 0)
                image.MoveTo(x, y);
            else
                image.LineTo(x, y);
        } else {
            const int n = entier(Edit7);
            const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            for (int k = 0; k < n; ++k) {
                double t = 1 - static_cast<long double>(k) / n;
                if (CheckBox_ombre_1.checked()) t = static_cast<long double>(t) * t;
                if (CheckBox_ombre_2.checked()) t = std::fabs(std::sin(3.14L * t));
                const long double tt = t;
                image.set_pen_colour(RGB(arrondi(r * tt), arrondi(g * tt), arrondi(b * tt)));
                image.set_pen_width(n);
                point_courbe(x + k, y + k);
            }
        }
    }
}

void Editeur::dessine_marque() {
    image.set_pen_mode(pmXor);
    image.set_pen_width(1);
    image.Ellipse(marque_x - 5, marque_y - 5, marque_x + 5, marque_y + 5);
}

void Editeur::marque_depuis_points() {
    if (nb_points < 2) return;
    dessine_marque();
    marque_x = 2 * pts_x[nb_points] - pts_x[nb_points - 1];
    marque_y = 2 * pts_y[nb_points] - pts_y[nb_points - 1];
    dessine_marque();
}

void Editeur::marque_depuis_marque() {
    if (nb_points < 1) return;
    dessine_marque();
    marque_x = 2 * pts_x[nb_points] - marque_x;
    marque_y = 2 * pts_y[nb_points] - marque_y;
    dessine_marque();
}

// The rubber element for the pointer at (x, y): a line from the first point, the first arc,
// or the next arc from the last point with the mark as corner.
void Editeur::element_elastique(int x, int y) {
    const int n = nb_points;
    if (n == 1)
        trace_droite(pts_x[1], pts_y[1], x, y, pmXor, coul_crayon, 1);
    else if (n == 2)
        trace_arc(pts_x[1], pts_y[1], pts_x[2], pts_y[2], x, y, pmXor, coul_crayon, 3);
    else
        trace_arc(pts_x[n], pts_y[n], marque_x, marque_y, x, y, pmXor, coul_crayon, 3);
}

void Editeur::_FormMouseDown_ellipse(int bouton, int /*shift*/, int x, int y) {
    if (bouton != mbLeft) return;
    if (nb_points == 0) wb();
    if (++nb_points > 100) nb_points = 1;
    const int w = entier(Edit3);
    const int n = nb_points;
    pts_x[n] = x;
    pts_y[n] = y;
    if (n == 2) {
        trace_droite(pts_x[1], pts_y[1], souris_x, souris_y, pmXor, coul_crayon, 1);
    } else if (n == 3) {
        trace_arc(pts_x[1], pts_y[1], pts_x[2], pts_y[2], pts_x[3], pts_y[3], pmXor, coul_crayon,
                  3);
        trace_arc(pts_x[1], pts_y[1], pts_x[2], pts_y[2], pts_x[3], pts_y[3], pmCopy, coul_crayon,
                  w);
        marque_depuis_points();
    } else if (n >= 4) {
        trace_arc(pts_x[n - 1], pts_y[n - 1], marque_x, marque_y, pts_x[n], pts_y[n], pmXor,
                  coul_crayon, 3);
        trace_arc(pts_x[n - 1], pts_y[n - 1], marque_x, marque_y, pts_x[n], pts_y[n], pmCopy,
                  coul_crayon, w);
        marque_depuis_marque();
    }
}

void Editeur::_FormMouseMove_ellipse(int /*shift*/, int x, int y) {
    if (nb_points < 1) return;
    if (ellipse_suivie)
        element_elastique(souris_x, souris_y);
    else
        ellipse_suivie = true;
    souris_x = x;
    souris_y = y;
    element_elastique(x, y);
}

void Editeur::_FormMouseUp_ellipse(int bouton, int /*shift*/, int x, int y) {
    if (bouton != mbRight) return;
    if (nb_points >= 1) element_elastique(x, y);
    if (nb_points > 2) {
        dessine_marque();
        marque_x = -50;
        marque_y = -50;
    }
    nb_points = 0;
    ellipse_suivie = false;
    wb();
}

}  // namespace velimo
