// SPDX-License-Identifier: GPL-3.0-or-later
// What the picture readers say when a file does not open: the message of its format
// ("Image bitmap incorrecte", "Image PNG incorrecte", "Image JPEG incorrecte", or "Image trop
// grande (maximum 16384 × 16384)"), then the file's path and what is wrong with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/error.h"
#include "formats/picture_bytes.h"

namespace velimo {

enum class PictureFormat { bmp, png, jpeg };

// What is wrong with a picture file.
enum class PictureFault {
    missing,       // there is no such file
    unreadable,    // it cannot be read (no permission, an I/O error)
    empty,         // it holds no byte
    other_format,  // it does not start as a file of its format (said with what it is, if known)
    cut_short,     // it ends before its picture does
    damaged,       // what it holds contradicts its format
    unsupported,   // a variant of its format that the program does not read
};

// The format's name as the messages give it: "BMP", "PNG", "JPEG".
const char* format_name(PictureFormat format);
// The format of a picture file by its first bytes (BMP, PNG, JPEG, also GIF, TIFF, WebP),
// or nothing.
const char* format_held(const PictureBytes& bytes);

// The file of `bytes` does not open as `format`, for `fault`; a file that cannot be read or
// holds nothing is said so whatever the reader found.
Error picture_error(PictureFormat format, PictureFault fault, const PictureBytes& bytes);
// The file of `bytes` holds a picture of a format the program does not open (GIF, TIFF, WebP:
// format_held()), which the message names beside the three it opens; nothing for another file.
std::optional<Error> foreign_format_error(const PictureBytes& bytes);
// A picture of width × height pixels, larger than the readers open.
Error too_large_error(const PictureBytes& bytes, std::int64_t width, std::int64_t height);

}  // namespace velimo
