// SPDX-License-Identifier: GPL-3.0-or-later
// The picture being drawn and the background colour of the next new one. A new picture
// replaces the old one whole, keeping the pen width, pen style and brush style the old one
// had.
#pragma once

#include "engine/couleur.h"
#include "engine/picture.h"

namespace velimo {

class Feuille {
public:
    Picture image;
    Couleur fond = couleurs::noir;

    // A new picture of w × h filled with the background colour; its pen colour is green
    // until someone sets another.
    void nouvelle(int w, int h);
};

}  // namespace velimo
