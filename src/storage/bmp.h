// SPDX-License-Identifier: GPL-3.0-or-later
// BMP files: written as 32-bit pictures from the bottom row up; read in every depth and
// compression of the format by the program's own reader (lecture_bmp.cpp), which keeps only
// the part of the picture that will be drawn.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/couleur.h"
#include "engine/picture.h"
#include "storage/decodage.h"
#include "storage/octets_image.h"

namespace velimo {

// The picture as the bytes of a BMP file.
std::vector<char> encode_bmp(const Picture& image);
// The same bytes handed to `sortie` in blocks of at most 256 KiB, in order.
void produit_bmp(const Picture& image, const std::function<void(const void*, std::size_t)>& sortie);
// Writes the picture as a BMP file, whole or not at all; raises "Impossible de créer le
// fichier %s" when it cannot be written. With `synchronise` it reaches the disk before it
// takes the old file's place.
void ecrit_bmp(const Picture& image, const std::string& chemin, bool synchronise = false);
// A BMP file as a picture: the top-left part of it that `cadre` keeps, pixels the file leaves
// undefined being `fond` and transparent ones drawn over it. Anything that is not a readable
// BMP raises "Image bitmap incorrecte", a larger one than the readers open "Image trop grande
// (maximum 16384 × 16384)".
Picture decode_bmp(const OctetsImage& octets, Couleur fond, Cadre cadre);
Picture decode_bmp(const std::vector<char>& octets, Couleur fond = couleurs::noir,
                   Cadre cadre = {});
// Reads a BMP file, whatever its name says: nothing when there is no such file; a path that
// is not a regular file raises "%s n'est pas un fichier ordinaire".
std::optional<Picture> lit_bmp_si_present(const std::string& chemin, Couleur fond = couleurs::noir,
                                          Cadre cadre = {});
// The same, a missing file being no readable BMP either.
Picture lit_bmp(const std::string& chemin, Couleur fond = couleurs::noir, Cadre cadre = {});

}  // namespace velimo
