// SPDX-License-Identifier: GPL-3.0-or-later
// BMP files: written as 32-bit pictures from the bottom row up; read in every depth and
// compression of the format by the program's own reader (bmp_reader.cpp), which keeps only
// the part of the picture that will be drawn.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/colour.h"
#include "formats/decoding.h"
#include "formats/picture_bytes.h"
#include "pixels/picture.h"
#include "storage/atomic_file.h"

namespace velimo {

// The picture as the bytes of a BMP file.
std::vector<char> encode_bmp(const Picture& image);
// The same bytes handed to `output` in blocks of at most 256 KiB, in order.
void produce_bmp(const Picture& image, const std::function<void(const void*, std::size_t)>& output);
// Writes the picture as a BMP file, whole or not at all; raises "Impossible de créer le
// fichier %s" when it cannot be written. With `synchronise` it reaches the disk before it
// takes the old file's place; `replaces` says what it may take the place of.
void write_bmp(const Picture& image, const std::string& path, bool synchronise = false,
               Replaces replaces = Replaces::any);
// A BMP file as a picture: the top-left part of it that `crop` keeps, pixels the file leaves
// undefined being `background` and transparent ones drawn over it. Anything that is not a readable
// BMP raises "Image bitmap incorrecte : …", a larger one than the readers open "Image trop grande
// (maximum 16384 × 16384) : …", naming the file and saying why (formats/picture_errors.h).
Picture decode_bmp(const PictureBytes& bytes, Colour background, Crop crop);
// Reads a BMP file, whatever its name says: nothing when there is no such file; a path that
// is not a regular file raises "%s n'est pas un fichier ordinaire".
std::optional<Picture> read_bmp_if_present(const std::string& path,
                                           Colour background = colours::black, Crop crop = {});
// The same, a missing file being no readable BMP either.
Picture read_bmp(const std::string& path, Colour background = colours::black, Crop crop = {});

}  // namespace velimo
