// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/bmp.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/erreur.h"
#include "storage/fichier_atomique.h"
#include "storage/image_qt.h"

namespace velimo {

namespace {

void pose_le(unsigned char* o, std::uint32_t v, int n) {
    for (int k = 0; k < n; ++k) o[k] = static_cast<unsigned char>(v >> (8 * k));
}

// The 54-byte header of a 32-bit BI_RGB picture, rows from the bottom up.
std::array<unsigned char, 54> entete_bmp(const Picture& image) {
    std::array<unsigned char, 54> e{};
    const std::uint32_t donnees = std::uint32_t(image.width()) * std::uint32_t(image.height()) * 4;
    e[0] = 'B';
    e[1] = 'M';
    pose_le(&e[2], 54 + donnees, 4);
    pose_le(&e[10], 54, 4);
    pose_le(&e[14], 40, 4);
    pose_le(&e[18], std::uint32_t(image.width()), 4);
    pose_le(&e[22], std::uint32_t(image.height()), 4);
    pose_le(&e[26], 1, 2);
    pose_le(&e[28], 32, 2);
    pose_le(&e[34], donnees, 4);
    pose_le(&e[38], 3780, 4);  // 96 dots per inch
    pose_le(&e[42], 3780, 4);
    return e;
}

// The picture's B, G, R, 255 bytes to the file's B, G, R, 0.
void convertit(const std::uint32_t* __restrict src, std::uint32_t* __restrict dst, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) dst[i] = src[i] & 0x00FFFFFFu;
}

// Hands the file's bytes to `sortie` in blocks that stay in the cache.
template <typename Sortie>
void produit(const Picture& image, Sortie&& sortie) {
    const auto e = entete_bmp(image);
    sortie(e.data(), e.size());
    constexpr std::size_t kBloc = 1 << 16;  // pixels
    static thread_local std::vector<std::uint32_t> bloc(kBloc);
    std::uint32_t* tampon = bloc.data();
    std::size_t rempli = 0;
    const std::size_t w = static_cast<std::size_t>(image.width());
    for (int y = image.height() - 1; y >= 0; --y) {
        const std::uint32_t* ligne = image.ligne(y);
        for (std::size_t x = 0; x < w;) {
            const std::size_t n = std::min(kBloc - rempli, w - x);
            convertit(ligne + x, tampon + rempli, n);
            rempli += n;
            x += n;
            if (rempli == kBloc) {
                sortie(tampon, rempli * 4);
                rempli = 0;
            }
        }
    }
    if (rempli) sortie(tampon, rempli * 4);
}

}  // namespace

std::vector<char> encode_bmp(const Picture& image) {
    std::vector<char> octets(54 + std::size_t(image.width()) * image.height() * 4);
    std::size_t position = 0;
    produit(image, [&](const void* p, std::size_t n) {
        std::memcpy(octets.data() + position, p, n);
        position += n;
    });
    return octets;
}

void produit_bmp(const Picture& image,
                 const std::function<void(const void*, std::size_t)>& sortie) {
    produit(image, sortie);
}

void ecrit_bmp(const Picture& image, const std::string& chemin, bool synchronise) {
    FichierAtomique f(chemin, synchronise);
    if (f.ok()) produit(image, [&](const void* p, std::size_t n) { f.ecrit(p, n); });
    if (!f.termine()) throw erreur_creation(chemin);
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
bool pixels_complets(const std::vector<char>& octets) {
    std::vector<unsigned char> entete(54, 0);
    const std::size_t lus = std::min<std::size_t>(octets.size(), entete.size());
    std::copy(octets.begin(), octets.begin() + static_cast<std::ptrdiff_t>(lus), entete.begin());
    if (lus < 26 || entete[0] != 'B' || entete[1] != 'M') return false;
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
    return decalage + ligne * lignes <= octets.size();
}

}  // namespace

Picture decode_bmp(const std::vector<char>& octets) {
    if (!pixels_complets(octets)) throw erreur_bitmap();
    const QImage img = decode_qt(octets, "bmp");
    if (img.isNull()) throw erreur_bitmap();
    return picture_de(img.convertToFormat(QImage::Format_RGB32));
}

std::optional<Picture> lit_bmp_si_present(const std::string& chemin) {
    std::vector<char> octets;
    switch (lit_fichier(chemin, octets, kTailleImageMaximale + 1)) {
        case Lecture::absent:
            return std::nullopt;
        case Lecture::non_ordinaire:
            throw erreur_non_ordinaire(chemin);
        case Lecture::illisible:
            throw erreur_bitmap();
        case Lecture::lu:
            break;
    }
    if (octets.size() > kTailleImageMaximale) throw erreur_bitmap();
    return decode_bmp(octets);
}

Picture lit_bmp(const std::string& chemin) {
    auto p = lit_bmp_si_present(chemin);
    if (!p) throw erreur_bitmap();
    return std::move(*p);
}

}  // namespace velimo
