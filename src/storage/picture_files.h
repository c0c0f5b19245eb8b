// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures the user saves and opens: PNG when the name ends in ".png" (in any case), BMP
// otherwise. The history ring stays BMP (storage/bmp.h).
#pragma once

#include <string>
#include <vector>

#include "base/colour.h"
#include "pixels/picture.h"
#include "storage/decoding.h"
#include "storage/picture_bytes.h"

namespace velimo {

// True when the name ends in ".png", in any case.
bool png_name(const std::string& path);
// The picture as the bytes of a PNG file: opaque, 8 bits per channel.
std::vector<char> encode_png(const Picture& image);
// A PNG file as a picture: the top-left part of it that `crop` keeps, every pixel drawn over
// `background` by its alpha or transparent colour (png_reader.cpp). Anything that is not a readable
// PNG raises "Image PNG incorrecte", a larger one than the readers open "Image trop grande
// (maximum 16384 × 16384)".
Picture decode_png(const PictureBytes& bytes, Colour background, Crop crop);
Picture decode_png(const std::vector<char>& bytes, Colour background, Crop crop = {});
// Writes the picture as PNG or BMP by its name, whole or not at all; raises "Impossible de
// créer le fichier %s" when it cannot be written.
void write_picture(const Picture& image, const std::string& path, bool synchronise);
// Reads a picture the user names, the part of it that `crop` keeps: PNG by a ".png" name
// ("Image PNG incorrecte" when it does not read), BMP otherwise whatever the name says
// ("Image bitmap incorrecte"); a path that is not a regular file is refused.
Picture read_picture(const std::string& path, Colour background, Crop crop = {});

}  // namespace velimo
