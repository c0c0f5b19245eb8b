// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/bmp.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/erreur.h"
#include "storage/fichier_atomique.h"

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

Picture decode_bmp(const std::vector<char>& octets, Couleur fond, Cadre cadre) {
    return decode_bmp(OctetsImage(octets.data(), octets.size()), fond, cadre);
}

std::optional<Picture> lit_bmp_si_present(const std::string& chemin, Couleur fond, Cadre cadre) {
    const OctetsImage octets(chemin);
    switch (octets.etat()) {
        case Lecture::absent:
            return std::nullopt;
        case Lecture::non_ordinaire:
            throw erreur_non_ordinaire(chemin);
        case Lecture::illisible:
            throw erreur_bitmap();
        case Lecture::lu:
            break;
    }
    return decode_bmp(octets, fond, cadre);
}

Picture lit_bmp(const std::string& chemin, Couleur fond, Cadre cadre) {
    auto p = lit_bmp_si_present(chemin, fond, cadre);
    if (!p) throw erreur_bitmap();
    return std::move(*p);
}

}  // namespace velimo
