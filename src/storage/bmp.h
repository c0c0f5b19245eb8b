// BMP files: written as 32-bit pictures from the bottom row up, read by Qt's image reader
// (every depth and compression of the format).
#pragma once

#include <string>
#include <vector>

#include "engine/picture.h"

namespace velimo {

// The picture as the bytes of a BMP file.
std::vector<char> encode_bmp(const Picture& image);
// Writes the picture as a BMP file, whole or not at all; raises "Impossible de créer le
// fichier %s" when it cannot be written.
void ecrit_bmp(const Picture& image, const std::string& chemin);
// Reads a BMP file, whatever its name says; anything that is not a readable BMP raises
// "Image bitmap incorrecte".
Picture lit_bmp(const std::string& chemin);

}  // namespace velimo
