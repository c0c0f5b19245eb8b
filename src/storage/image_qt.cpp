// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/image_qt.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <cstdint>

namespace velimo {

QImage vue_qt(const Picture& image) {
    return QImage(reinterpret_cast<const uchar*>(image.bits()), image.width(), image.height(),
                  image.width() * 4, QImage::Format_RGB32);
}

QImage decode_qt(const std::vector<char>& octets, const char* format) {
    QByteArray donnees =
        QByteArray::fromRawData(octets.data(), static_cast<qsizetype>(octets.size()));
    QBuffer tampon(&donnees);
    tampon.open(QIODevice::ReadOnly);
    QImageReader lecteur(&tampon, format);
    lecteur.setDecideFormatFromContent(false);
    QImage img;
    if (!lecteur.read(&img)) return {};
    return img;
}

Picture picture_de(const QImage& rgb32) {
    Picture p(rgb32.width(), rgb32.height());
    for (int y = 0; y < rgb32.height(); ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(rgb32.constScanLine(y));
        std::uint32_t* dst = p.ligne(y);
        for (int x = 0; x < rgb32.width(); ++x) dst[x] = src[x] | 0xFF000000u;
    }
    p.take_dirty();
    return p;
}

}  // namespace velimo
