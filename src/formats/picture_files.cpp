// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/picture_files.h"

#include "base/error.h"
#include "base/text.h"
#include "formats/bmp.h"
#include "formats/picture_bytes.h"
#include "formats/picture_errors.h"
#include "storage/atomic_file.h"

namespace velimo {

std::optional<std::string> extension_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t point = path.find_last_of('.');
    if (point == std::string::npos || point <= start) return std::nullopt;
    std::string e = path.substr(point + 1);
    for (char& c : e) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return e;
}

bool png_name(const std::string& path) {
    return extension_of(path) == "png";
}

std::optional<PictureFormat> saved_format(const std::string& path) {
    const auto e = extension_of(path);
    if (!e || e == "bmp") return PictureFormat::bmp;
    if (e == "png") return PictureFormat::png;
    if (e == "jpg" || e == "jpeg") return PictureFormat::jpeg;
    return std::nullopt;
}

PictureFormat read_format(const std::string& path) {
    const auto e = extension_of(path);
    if (e == "png") return PictureFormat::png;
    if (e == "jpg" || e == "jpeg") return PictureFormat::jpeg;
    return PictureFormat::bmp;
}

Error name_refused_error(const std::string& path) {
    return Error("EFCreateError",
                 fill(translate("Cannot save %1: the name of a picture ends in .bmp, .png, .jpg or "
                                ".jpeg, that of a film in .mp4 or .webm."),
                      {path}));
}

void write_picture(const Picture& image, const std::string& path, bool synchronise) {
    const auto format = saved_format(path);
    if (!format) throw name_refused_error(path);
    write_picture_as(image, path, *format, synchronise);
}

void write_picture_as(const Picture& image, const std::string& path, PictureFormat format,
                      bool synchronise) {
    std::vector<char> bytes;
    switch (format) {
        case PictureFormat::bmp:
            write_bmp(image, path, synchronise);
            return;
        case PictureFormat::png:
            write_png_file(image, path, synchronise);
            return;
        case PictureFormat::jpeg:
            bytes = encode_jpeg(image);
            break;
    }
    AtomicFile file(path, synchronise);
    if (file.another_users()) throw another_users_error(path);
    file.write(bytes.data(), bytes.size());
    if (bytes.empty() || !file.finish()) throw creation_error(path, file.error());
}

Picture read_picture(const std::string& path, Colour background, Crop crop) {
    const PictureFormat format = read_format(path);
    const PictureBytes bytes(path);
    if (bytes.state() == ReadResult::not_regular) throw not_regular_error(path);
    // A GIF, TIFF or WebP picture is said to be one, whatever its name.
    if (bytes.state() == ReadResult::read)
        if (std::optional<Error> foreign = foreign_format_error(bytes)) throw *foreign;
    if (format == PictureFormat::bmp) {
        if (bytes.state() == ReadResult::missing)
            throw picture_error(PictureFormat::bmp, PictureFault::missing, bytes);
        return decode_bmp(bytes, background, crop);
    }
    if (format == PictureFormat::png) return decode_png(bytes, background, crop);
    return decode_jpeg(bytes, crop);
}

}  // namespace velimo
