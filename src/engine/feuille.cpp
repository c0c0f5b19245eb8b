// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/feuille.h"

#include <utility>

namespace velimo {

void Feuille::nouvelle(int w, int h) {
    Picture nouvelle_image(w, h);
    const BrushStyle style_brosse = image.brush_style();
    const PenStyle style_crayon = image.pen_style();
    const int largeur = image.pen_width();
    image.assign(std::move(nouvelle_image));
    image.set_brush_colour(fond);
    image.fill_rect(Rect{0, 0, w, h});
    image.set_pen_colour(couleurs::vert);
    image.set_brush_style(style_brosse);
    image.set_pen_style(style_crayon);
    image.set_pen_width(largeur);
}

}  // namespace velimo
