// SPDX-License-Identifier: GPL-3.0-or-later
// The picture being drawn and the background colour of the next new one. A new picture
// replaces the old one whole, keeping the pen width, pen style and brush style the old one
// had; another size keeps the drawing.
#pragma once

#include "base/colour.h"
#include "pixels/picture.h"

namespace velimo {

class Sheet {
public:
    Picture image;
    Colour background = colours::black;

    // A new picture of w × h filled with the background colour; its pen colour is green
    // until someone sets another.
    void new_picture(int w, int h);
    // The same picture at w × h: its pixels at the top left, cut, or padded with the
    // background colour.
    void resize(int w, int h) { image.resize(w, h, background); }
};

}  // namespace velimo
