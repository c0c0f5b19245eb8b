// The segment painter: one image of a segment, as a fill at its end (paint modes) or as a
// line, dimmed at random, cloned across the screen and widened into a graded shadow.
#include <cmath>

#include "engine/editeur.h"
#include "engine/hasard.h"
#include "engine/nombres.h"

namespace velimo {

void Editeur::trace_segment() {
    ++images_tracees;
    const int peindre = RadioGroup_peindre_dessiner.item_index();
    if (peindre > 0) {
        image.set_brush_style(bsSolid);
        image.set_pen_colour(coul_peinture);
        image.set_brush_colour(image.pen_colour());
        const int x = arrondi(xf), y = arrondi(yf);
        if (peindre == 2) {
            image.FloodFill(x, y, coul_crayon, TFillStyle::fsBorder);
        } else {
            const TColor p = image.Pixels(x, y);
            if (p != couleur) image.FloodFill(x, y, p, TFillStyle::fsSurface);
        }
        return;
    }

    const bool ombre = CheckBox_ombre_1.checked() || CheckBox_ombre_2.checked();
    if (RadioGroup_type_trace.item_index() == 0 && CheckBox_epaisseur.checked()) {
        crayon_r = GetRValue(coul_crayon);
        crayon_v = GetGValue(coul_crayon);
        crayon_b = GetBValue(coul_crayon);
        const int d = 10;
        const int k = Random(d / 4) + 3 * (d / 4);
        couleur = RGB(crayon_r * k / d, crayon_v * k / d, crayon_b * k / d);
    }
    if (nb_clones < 2) {
        if (ombre) {
            ligne_ombre(0);
        } else {
            image.set_pen_colour(couleur);
            image.MoveTo(arrondi(xd), arrondi(yd));
            image.LineTo(arrondi(xf), arrondi(yf));
        }
        return;
    }
    int h = (nb_clones + 1) / 2;
    const int sp = plateforme.screen_width() / (2 * h);
    if ((nb_clones + 1) % 2 == 0) --h;
    for (int e = -h; e <= h; ++e) {
        const int o = e * sp;
        if (ombre) {
            ligne_ombre(o);
        } else {
            image.MoveTo(arrondi(static_cast<long double>(xd) + o), arrondi(yd));
            image.LineTo(arrondi(static_cast<long double>(xf) + o), arrondi(yf));
        }
    }
}

void Editeur::ligne_ombre(int o) {
    const int r = GetRValue(couleur), g = GetGValue(couleur), b = GetBValue(couleur);
    if (!dans_trace_ || !largeur_ombre_) largeur_ombre_ = entier(Edit7);
    const int w = *largeur_ombre_;
    const int x1 = arrondi(static_cast<long double>(xd) + o), y1 = arrondi(yd);
    const int x2 = arrondi(static_cast<long double>(xf) + o), y2 = arrondi(yf);
    for (int k = 0; k < w; ++k) {
        double t = 1 - static_cast<long double>(k) / w;
        if (CheckBox_ombre_1.checked()) t = static_cast<long double>(t) * t;
        if (CheckBox_ombre_2.checked()) t = std::fabs(std::sin(3.14L * t));
        image.set_pen_colour(RGB(arrondi(r * static_cast<long double>(t)),
                                 arrondi(g * static_cast<long double>(t)),
                                 arrondi(b * static_cast<long double>(t))));
        image.set_pen_width(2);
        image.MoveTo(x1 + k, y1 + k);
        image.LineTo(x2 + k, y2 + k);
    }
}

void Editeur::UpDown5Changing(bool& /*permis*/) {
    nb_clones = StrToInt(Edit6.text());
}

void Editeur::Edit6Change() {
    nb_clones = StrToInt(Edit6.text());
}

void Editeur::CheckBox_ombre_1Click() {
    if (CheckBox_ombre_1.checked()) CheckBox_ombre_2.set_checked(false);
}

void Editeur::CheckBox_ombre_2Click() {
    if (CheckBox_ombre_2.checked()) CheckBox_ombre_1.set_checked(false);
}

}  // namespace velimo
