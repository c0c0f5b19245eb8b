#include "storage/bmp.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QString>

#include <cstdint>
#include <cstdio>

#include "engine/erreur.h"
#include "storage/fichier_atomique.h"

namespace velimo {

std::vector<char> encode_bmp(const Picture& image) {
    // $00BBGGRR in memory is R, G, B, X.
    const QImage vue(reinterpret_cast<const uchar*>(image.bits()), image.width(), image.height(),
                     image.width() * 4, QImage::Format_RGBX8888);
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QImageWriter ecrivain(&tampon, "bmp");
    if (!ecrivain.write(vue.convertToFormat(QImage::Format_RGB32))) return {};
    return std::vector<char>(octets.begin(), octets.end());
}

void ecrit_bmp(const Picture& image, const std::string& chemin) {
    const std::vector<char> octets = encode_bmp(image);
    if (octets.empty() || !ecrit_fichier_atomique(chemin, octets.data(), octets.size()))
        throw erreur_creation(chemin);
}

namespace {

template <typename T>
T lit_le(const std::vector<unsigned char>& o, std::size_t i) {
    T v = 0;
    for (std::size_t k = 0; k < sizeof(T); ++k) v |= static_cast<T>(T(o[i + k]) << (8 * k));
    return v;
}

// The reader draws what it finds of a truncated file; an uncompressed picture whose pixels
// are not all in the file is refused here.
bool pixels_complets(const std::string& chemin) {
    std::FILE* f = std::fopen(chemin.c_str(), "rb");
    if (!f) return false;
    std::vector<unsigned char> entete(54, 0);
    const std::size_t lus = std::fread(entete.data(), 1, entete.size(), f);
    std::fseek(f, 0, SEEK_END);
    const long taille = std::ftell(f);
    std::fclose(f);
    if (lus < 26 || entete[0] != 'B' || entete[1] != 'M' || taille < 0) return false;
    const std::uint64_t decalage = lit_le<std::uint32_t>(entete, 10);
    const std::uint32_t taille_entete = lit_le<std::uint32_t>(entete, 14);
    std::int64_t largeur, hauteur;
    std::uint32_t bits, compression = 0;
    if (taille_entete == 12) {  // OS/2 core header
        largeur = lit_le<std::uint16_t>(entete, 18);
        hauteur = lit_le<std::uint16_t>(entete, 20);
        bits = lit_le<std::uint16_t>(entete, 24);
    } else {
        if (lus < 34) return false;
        largeur = lit_le<std::int32_t>(entete, 18);
        hauteur = lit_le<std::int32_t>(entete, 22);
        bits = lit_le<std::uint16_t>(entete, 28);
        compression = lit_le<std::uint32_t>(entete, 30);
    }
    if (compression == 1 || compression == 2) return true;  // RLE: left to the reader
    if (largeur <= 0 || hauteur == 0 || bits == 0 || bits > 32) return false;
    const std::uint64_t ligne = (static_cast<std::uint64_t>(largeur) * bits + 31) / 32 * 4;
    const std::uint64_t lignes = static_cast<std::uint64_t>(hauteur < 0 ? -hauteur : hauteur);
    return decalage + ligne * lignes <= static_cast<std::uint64_t>(taille);
}

}  // namespace

Picture lit_bmp(const std::string& chemin) {
    if (!pixels_complets(chemin)) throw erreur_bitmap();
    QImageReader lecteur(QString::fromStdString(chemin), "bmp");
    lecteur.setDecideFormatFromContent(false);
    // Qt's allocation limit stays on: a header claiming an absurd size is refused.
    QImage img;
    if (!lecteur.read(&img) || img.isNull()) throw erreur_bitmap();
    img.convertTo(QImage::Format_RGBX8888);
    Picture p(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
        std::uint32_t* dst = p.ligne(y);
        for (int x = 0; x < img.width(); ++x) dst[x] = src[x] & 0xFFFFFF;
    }
    p.take_dirty();
    return p;
}

}  // namespace velimo
