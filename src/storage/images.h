// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures the user saves and opens: PNG when the name ends in ".png" (in any case), BMP
// otherwise. The history ring stays BMP (storage/bmp.h).
#pragma once

#include <string>
#include <vector>

#include "engine/couleur.h"
#include "engine/picture.h"
#include "storage/decodage.h"
#include "storage/octets_image.h"

namespace velimo {

// True when the name ends in ".png", in any case.
bool nom_png(const std::string& chemin);
// The picture as the bytes of a PNG file: opaque, 8 bits per channel.
std::vector<char> encode_png(const Picture& image);
// A PNG file as a picture: the top-left part of it that `cadre` keeps, every pixel drawn over
// `fond` by its alpha or transparent colour (lecture_png.cpp). Anything that is not a readable
// PNG raises "Image PNG incorrecte", a larger one than the readers open "Image trop grande
// (maximum 16384 × 16384)".
Picture decode_png(const OctetsImage& octets, Couleur fond, Cadre cadre);
Picture decode_png(const std::vector<char>& octets, Couleur fond, Cadre cadre = {});
// Writes the picture as PNG or BMP by its name, whole or not at all; raises "Impossible de
// créer le fichier %s" when it cannot be written.
void ecrit_image(const Picture& image, const std::string& chemin, bool synchronise);
// Reads a picture the user names, the part of it that `cadre` keeps: PNG by a ".png" name
// ("Image PNG incorrecte" when it does not read), BMP otherwise whatever the name says
// ("Image bitmap incorrecte"); a path that is not a regular file is refused.
Picture lit_image(const std::string& chemin, Couleur fond, Cadre cadre = {});

}  // namespace velimo
