// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/picture_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include "base/error.h"
#include "storage/atomic_file.h"
#include "storage/bmp.h"
#include "storage/qt_image.h"

namespace velimo {

bool png_name(const std::string& path) {
    if (path.size() < 4) return false;
    std::string end = path.substr(path.size() - 4);
    for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return end == ".png";
}

std::vector<char> encode_png(const Picture& image) {
    // Opaque: the fourth byte of our pixels is no alpha.
    const QImage rgb = qt_view(image).convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(rgb)) return {};
    return std::vector<char>(bytes.begin(), bytes.end());
}

void write_picture(const Picture& image, const std::string& path, bool synchronise) {
    if (!png_name(path)) {
        write_bmp(image, path, synchronise);
        return;
    }
    const std::vector<char> bytes = encode_png(image);
    if (bytes.empty() || !write_atomic_file(path, bytes.data(), bytes.size(), synchronise))
        throw creation_error(path);
}

Picture read_picture(const std::string& path, Colour background, Crop crop) {
    if (!png_name(path)) return read_bmp(path, background, crop);
    const PictureBytes bytes(path);
    if (bytes.state() == ReadResult::not_regular) throw not_regular_error(path);
    return decode_png(bytes, background, crop);
}

}  // namespace velimo
