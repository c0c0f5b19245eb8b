// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixels/sheet.h"

#include <utility>

namespace velimo {

void Sheet::new_picture(int w, int h) {
    Picture new_picture(w, h);
    const BrushStyle brush_style = image.brush_style();
    const PenStyle pen_style = image.pen_style();
    const int width = image.pen_width();
    image.assign(std::move(new_picture));
    image.set_brush_colour(background);
    image.fill_rect(Rect{0, 0, w, h});
    image.set_pen_colour(colours::green);
    image.set_brush_style(brush_style);
    image.set_pen_style(pen_style);
    image.set_pen_width(width);
}

}  // namespace velimo
