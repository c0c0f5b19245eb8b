// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/picture_errors.h"

#include <cstring>

#include "base/text.h"
#include "formats/decoding.h"

namespace velimo {

namespace {

const char* format_message(PictureFormat format) {
    switch (format) {
        case PictureFormat::bmp:
            return translate("Invalid bitmap picture");
        case PictureFormat::png:
            return translate("Invalid PNG picture");
        case PictureFormat::jpeg:
            return translate("Invalid JPEG picture");
    }
    return "";
}

// The message of a picture file: what its format says, then why.
Error with_reason(const std::string& message, const std::string& reason) {
    // TRANSLATORS: a picture's message: %1 what is wrong ("Invalid PNG picture"), %2 why.
    return Error("EInvalidGraphic", fill(translate("%1: %2"), {message, reason}));
}

}  // namespace

const char* format_name(PictureFormat format) {
    switch (format) {
        case PictureFormat::bmp:
            return "BMP";
        case PictureFormat::png:
            return "PNG";
        case PictureFormat::jpeg:
            return "JPEG";
    }
    return "";
}

const char* format_held(const PictureBytes& bytes) {
    unsigned char b[12] = {};
    const std::size_t n = bytes.read(0, b, sizeof b);
    auto starts = [&](const char* magic, std::size_t length, std::size_t at = 0) {
        return n >= at + length && std::memcmp(b + at, magic, length) == 0;
    };
    if (starts("\x89PNG\r\n\x1a\n", 8)) return "PNG";
    if (starts("\xff\xd8\xff", 3)) return "JPEG";
    if (starts("BM", 2)) return "BMP";
    if (starts("GIF87a", 6) || starts("GIF89a", 6)) return "GIF";
    if (starts("II*\0", 4) || starts("MM\0*", 4)) return "TIFF";
    if (starts("RIFF", 4) && starts("WEBP", 4, 8)) return "WebP";
    return nullptr;
}

Error picture_error(PictureFormat format, PictureFault fault, const PictureBytes& bytes) {
    const std::string& path = bytes.name();
    if (bytes.state() == ReadResult::missing) fault = PictureFault::missing;
    if (bytes.state() == ReadResult::unreadable || bytes.failed()) fault = PictureFault::unreadable;
    if (bytes.state() == ReadResult::read && bytes.size() == 0) fault = PictureFault::empty;
    const char* name = format_name(format);
    std::string reason;
    switch (fault) {
        case PictureFault::missing:
            reason = fill(translate("the file %1 does not exist."), {path});
            break;
        case PictureFault::unreadable:
            reason = fill(translate("the file %1 cannot be read."), {path});
            break;
        case PictureFault::empty:
            reason = fill(translate("the file %1 is empty."), {path});
            break;
        case PictureFault::other_format: {
            const char* held = format_held(bytes);
            reason =
                held && std::strcmp(held, name) != 0
                    // TRANSLATORS: %1 is a file's path; %2 and %3 are the names of picture formats
                    // (PNG, JPEG, bitmap), %2 the one its name says, %3 the one its bytes are.
                    ? fill(translate("the file %1 is not a %2 picture but a %3 one."),
                           {path, name, held})
                    : fill(translate("the file %1 is not a %2 picture."), {path, name});
            break;
        }
        case PictureFault::cut_short:
            reason = fill(translate("the file %1 is cut short."), {path});
            break;
        case PictureFault::damaged:
            reason = fill(translate("the file %1 is damaged."), {path});
            break;
        case PictureFault::unsupported:
            reason =
                // TRANSLATORS: %2 is the name of a picture format (PNG, JPEG, bitmap).
                fill(translate("the file %1 is a kind of %2 picture that Velimo does not read."),
                     {path, name});
            break;
    }
    return with_reason(format_message(format), reason);
}

std::optional<Error> foreign_format_error(const PictureBytes& bytes) {
    const char* held = format_held(bytes);
    if (!held) return std::nullopt;
    for (PictureFormat f : {PictureFormat::bmp, PictureFormat::png, PictureFormat::jpeg})
        if (std::strcmp(held, format_name(f)) == 0) return std::nullopt;
    // TRANSLATORS: %1 is the file's path, %2 the kind of picture it holds (GIF, TIFF, WebP).
    return Error("EInvalidGraphic",
                 fill(translate("Velimo opens BMP, PNG and JPEG pictures: the file %1 is a %2 "
                                "picture. Convert it to PNG first."),
                      {bytes.name(), held}));
}

Error too_large_error(const PictureBytes& bytes, std::int64_t width, std::int64_t height) {
    const std::string side = std::to_string(kMaxSide);
    // TRANSLATORS: %1 is a number of pixels, the largest side Velimo reads; %2 × %3 below
    // are the picture's width and height.
    return with_reason(fill(translate("Picture too large (at most %1 × %1)"), {side}),
                       fill(translate("the file %1 has %2 × %3 pixels."),
                            {bytes.name(), std::to_string(width), std::to_string(height)}));
}

}  // namespace velimo
