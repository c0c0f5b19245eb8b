// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures the user saves and opens, in the format their name says (in any case): BMP for
// ".bmp", PNG for ".png", JPEG for ".jpg" and ".jpeg". A name without an extension is saved
// as BMP, and any other name is opened as BMP, as it always was; saving under another
// extension is refused. The undo history stays BMP (formats/bmp.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/colour.h"
#include "formats/decoding.h"
#include "formats/picture_bytes.h"
#include "formats/picture_errors.h"
#include "pixels/picture.h"

namespace velimo {

// The extension of the name's last part, lower-case and without its dot: what follows the
// last "." that is not the part's first character (nothing for "croquis", ".profile" or
// "a/b.c/d"; "" for "croquis.").
std::optional<std::string> extension_of(const std::string& path);
// True when the name ends in ".png", in any case.
bool png_name(const std::string& path);
// The format a picture is saved in under this name: that of its extension, BMP without one;
// nothing for any other extension.
std::optional<PictureFormat> saved_format(const std::string& path);
// The format a picture file of this name is read as: PNG or JPEG by the extension, BMP for
// any other name.
PictureFormat read_format(const std::string& path);

// The JPEG quality pictures are saved at (libjpeg's scale, 1 to 100), their colours kept at
// full resolution (no chroma subsampling): lines of one pixel keep their colour.
constexpr int kJpegQuality = 92;

// The picture as the bytes of a baseline JPEG file (libjpeg, kJpegQuality, 4:4:4, optimised
// Huffman tables); empty when libjpeg fails.
std::vector<char> encode_jpeg(const Picture& image);
// A PNG file as a picture: the top-left part of it that `crop` keeps, every pixel drawn over
// `background` by its alpha or transparent colour (png_reader.cpp). Anything that is not a
// readable PNG raises "Image PNG incorrecte : …", a larger one than the readers open "Image
// trop grande (maximum 16384 × 16384) : …", naming the file and saying why.
Picture decode_png(const PictureBytes& bytes, Colour background, Crop crop);
// A JPEG file as a picture: the top-left part of it that `crop` keeps (jpeg_reader.cpp).
// Anything that is not a readable JPEG raises "Image JPEG incorrecte : …", a larger one than
// the readers open "Image trop grande (maximum 16384 × 16384) : …".
Picture decode_jpeg(const PictureBytes& bytes, Crop crop);
// "Impossible d'enregistrer …": a name `saved_format` gives no format.
Error name_refused_error(const std::string& path);
// Writes the picture in the format of its name, whole or not at all; raises "Impossible de
// créer le fichier %s" when it cannot be written, `name_refused_error` for a name of no
// picture format.
void write_picture(const Picture& image, const std::string& path, bool synchronise);
// The same in the given format, whatever the name.
void write_picture_as(const Picture& image, const std::string& path, PictureFormat format,
                      bool synchronise);
// Writes the picture as a PNG file (opaque, 8-bit RGB), whole or not at all, each row
// compressed as it comes: nothing as large as the picture is made beside it. Raises "Impossible
// de créer le fichier %s", or `not_regular_error` for a path that is not a regular file.
void write_png_file(const Picture& image, const std::string& path, bool synchronise);
// Reads a picture the user names, the part of it that `crop` keeps, in the format
// `read_format` gives (its message when it does not read); a path that is not a regular file
// is refused.
Picture read_picture(const std::string& path, Colour background, Crop crop = {});

}  // namespace velimo
