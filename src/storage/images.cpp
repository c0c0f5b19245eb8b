#include "storage/images.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <cstdint>
#include <cstring>

#include "engine/erreur.h"
#include "storage/bmp.h"
#include "storage/fichier_atomique.h"

namespace velimo {

namespace {

// Larger than any picture the reader would accept.
constexpr std::size_t kTailleMaximale = std::size_t(1) << 30;

QImage vue_qt(const Picture& image) {
    return QImage(reinterpret_cast<const uchar*>(image.bits()), image.width(), image.height(),
                  image.width() * 4, QImage::Format_RGB32);
}

}  // namespace

bool nom_png(const std::string& chemin) {
    if (chemin.size() < 4) return false;
    std::string fin = chemin.substr(chemin.size() - 4);
    for (char& c : fin) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return fin == ".png";
}

std::vector<char> encode_png(const Picture& image) {
    // Opaque: the fourth byte of our pixels is no alpha.
    const QImage rgb = vue_qt(image).convertToFormat(QImage::Format_RGB888);
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QImageWriter ecrivain(&tampon, "png");
    if (!ecrivain.write(rgb)) return {};
    return std::vector<char>(octets.begin(), octets.end());
}

Picture decode_png(const std::vector<char>& octets, Couleur fond) {
    QByteArray donnees =
        QByteArray::fromRawData(octets.data(), static_cast<qsizetype>(octets.size()));
    QBuffer tampon(&donnees);
    tampon.open(QIODevice::ReadOnly);
    QImageReader lecteur(&tampon, "png");
    lecteur.setDecideFormatFromContent(false);
    QImage img;
    if (!lecteur.read(&img) || img.isNull()) throw erreur_png();
    // Drawn on the background, as a picture with holes would be.
    QImage opaque(img.size(), QImage::Format_RGB32);
    opaque.fill(QColor(rouge_de(fond), vert_de(fond), bleu_de(fond)));
    if (img.hasAlphaChannel()) {
        QPainter p(&opaque);
        p.drawImage(0, 0, img);
    } else {
        opaque = img.convertToFormat(QImage::Format_RGB32);
    }
    Picture p(opaque.width(), opaque.height());
    for (int y = 0; y < opaque.height(); ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(opaque.constScanLine(y));
        std::uint32_t* dst = p.ligne(y);
        for (int x = 0; x < opaque.width(); ++x) dst[x] = src[x] | 0xFF000000u;
    }
    p.take_dirty();
    return p;
}

void ecrit_image(const Picture& image, const std::string& chemin, bool synchronise) {
    if (!nom_png(chemin)) {
        ecrit_bmp(image, chemin, synchronise);
        return;
    }
    const std::vector<char> octets = encode_png(image);
    if (octets.empty() ||
        !ecrit_fichier_atomique(chemin, octets.data(), octets.size(), synchronise))
        throw erreur_creation(chemin);
}

Picture lit_image(const std::string& chemin, Couleur fond) {
    if (!nom_png(chemin)) return lit_bmp(chemin);
    std::vector<char> octets;
    switch (lit_fichier(chemin, octets, kTailleMaximale + 1)) {
        case Lecture::non_ordinaire:
            throw erreur_non_ordinaire(chemin);
        case Lecture::lu:
            if (octets.size() <= kTailleMaximale) break;
            [[fallthrough]];
        default:
            throw erreur_png();
    }
    return decode_png(octets, fond);
}

}  // namespace velimo
