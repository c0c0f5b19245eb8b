// SPDX-License-Identifier: GPL-3.0-or-later
// The BMP reader: every header of the format (OS/2 1.x and 2.x, Windows 3 to 5), 1, 2, 4 and
// 8-bit palettes, 16, 24 and 32-bit pixels with any bit fields and alpha, 4 and 8-bit
// run-length compression and the OS/2 24-bit one. Only the rows and columns that the frame
// keeps are read of an uncompressed file; a compressed one is read from start to end, and no
// further than what its size can need.
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/erreur.h"
#include "storage/bmp.h"

namespace velimo {

namespace {

std::uint32_t le16(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}
std::uint32_t le32(const std::uint8_t* p) {
    return le16(p) | le16(p + 2) << 16;
}

enum class Codage { brut, rle8, rle4, rle24, champs };

// One channel of 16 or 32-bit pixels: where its bits are and how many.
struct Canal {
    std::uint32_t masque = 0;
    int decalage = 0;
    int bits = 0;

    // False for bits that are not in one piece or do not fit the pixel.
    bool pose(std::uint32_t m, int bits_pixel) {
        masque = m;
        if (m == 0) return true;
        if (bits_pixel < 32 && (m >> bits_pixel) != 0) return false;
        decalage = std::countr_zero(m);
        const std::uint32_t d = m >> decalage;
        bits = std::popcount(d);
        return (d & (d + 1)) == 0;
    }
    std::uint32_t lit(std::uint32_t v) const {
        return bits ? sur_8_bits((v & masque) >> decalage, bits) : 0;
    }
};

struct Bmp {
    std::uint64_t decalage = 0;  // where the pixels start
    std::int64_t largeur = 0, hauteur = 0;
    bool haut_en_bas = false;
    int bits = 0;
    Codage codage = Codage::brut;
    Canal rouge, vert, bleu, alpha;
    std::vector<std::uint32_t> palette;  // the entries the file holds, as pixels

    std::uint64_t pas() const { return (std::uint64_t(largeur) * bits + 31) / 32 * 4; }
};

// The headers, checked; nothing of the pixels is read.
Bmp lit_entetes(const OctetsImage& o) {
    std::uint8_t e[14 + 124 + 16] = {};
    const std::size_t lus = o.lit(0, e, sizeof e);
    if (lus < 18 || e[0] != 'B' || e[1] != 'M') throw erreur_bitmap();
    const std::uint32_t taille_entete = le32(e + 14);
    enum class Genre { os2_v1, os2_v2, windows };
    Genre genre;
    if (taille_entete == 12)
        genre = Genre::os2_v1;
    else if (taille_entete == 40 || taille_entete == 52 || taille_entete == 56 ||
             taille_entete == 108 || taille_entete == 124)
        genre = Genre::windows;
    else if (taille_entete >= 16 && taille_entete <= 64)
        genre = Genre::os2_v2;  // any length; what it leaves out is zero
    else
        throw erreur_bitmap();
    if (lus < 14 + taille_entete) throw erreur_bitmap();
    const std::uint8_t* h = e + 14;

    Bmp b;
    b.decalage = le32(e + 10);
    std::int64_t hauteur;
    std::uint32_t compression = 0, couleurs = 0;
    if (genre == Genre::os2_v1) {
        b.largeur = le16(h + 4);
        hauteur = le16(h + 6);
        b.bits = static_cast<int>(le16(h + 10));
    } else {
        b.largeur = static_cast<std::int32_t>(le32(h + 4));
        hauteur = static_cast<std::int32_t>(le32(h + 8));
        b.bits = static_cast<int>(le16(h + 14));
        if (taille_entete >= 20) compression = le32(h + 16);
        if (taille_entete >= 36) couleurs = le32(h + 32);
    }
    if (b.largeur <= 0 || hauteur == 0) throw erreur_bitmap();
    b.haut_en_bas = hauteur < 0;
    b.hauteur = hauteur < 0 ? -hauteur : hauteur;

    const bool windows = genre == Genre::windows;
    switch (compression) {
        case 0:
            b.codage = Codage::brut;
            break;
        case 1:
            b.codage = Codage::rle8;
            break;
        case 2:
            b.codage = Codage::rle4;
            break;
        case 3:  // OS/2: Huffman 1D, which nothing writes any more
            if (!windows) throw erreur_bitmap();
            b.codage = Codage::champs;
            break;
        case 4:  // Windows: JPEG, for printers
            if (windows) throw erreur_bitmap();
            b.codage = Codage::rle24;
            break;
        case 6:
            if (!windows) throw erreur_bitmap();
            b.codage = Codage::champs;
            break;
        default:  // PNG for printers, CMYK
            throw erreur_bitmap();
    }
    const int n = b.bits;
    const bool profondeur_juste = b.codage == Codage::brut ? n == 1 || n == 2 || n == 4 || n == 8 ||
                                                                 n == 16 || n == 24 || n == 32
                                  : b.codage == Codage::rle8  ? n == 8
                                  : b.codage == Codage::rle4  ? n == 4
                                  : b.codage == Codage::rle24 ? n == 24
                                                              : n == 16 || n == 32;
    if (!profondeur_juste) throw erreur_bitmap();

    // Where the bit fields are, and the end of what precedes the palette.
    std::uint64_t fin_entetes = 14 + taille_entete;
    std::uint32_t masques[4] = {};
    if (b.codage == Codage::champs) {
        if (taille_entete >= 52) {
            for (int k = 0; k < 3; ++k) masques[k] = le32(h + 40 + 4 * k);
            if (taille_entete >= 56) masques[3] = le32(h + 52);
        } else {
            const int nombre = compression == 6 ? 4 : 3;
            if (lus < fin_entetes + 4 * nombre) throw erreur_bitmap();
            for (int k = 0; k < nombre; ++k) masques[k] = le32(e + fin_entetes + 4 * k);
            fin_entetes += 4 * nombre;
        }
    } else if (b.codage == Codage::brut && n == 16) {
        masques[0] = 0x7C00;
        masques[1] = 0x03E0;
        masques[2] = 0x001F;
    } else if (b.codage == Codage::brut && n == 32) {
        masques[0] = 0xFF0000;
        masques[1] = 0xFF00;
        masques[2] = 0xFF;
    }
    if (!b.rouge.pose(masques[0], n) || !b.vert.pose(masques[1], n) ||
        !b.bleu.pose(masques[2], n) || !b.alpha.pose(masques[3], n))
        throw erreur_bitmap();
    if (b.decalage < fin_entetes || b.decalage > o.taille()) throw erreur_bitmap();

    // The palette lies between the headers and the pixels; entries it lacks are undefined.
    if (n <= 8) {
        const std::uint64_t entree = genre == Genre::os2_v1 ? 3 : 4;
        std::uint64_t nombre = std::uint64_t(1) << n;
        if (couleurs > 0 && couleurs < nombre) nombre = couleurs;
        nombre = std::min(nombre, (b.decalage - fin_entetes) / entree);
        std::vector<std::uint8_t> brute(static_cast<std::size_t>(nombre * entree));
        if (o.lit(fin_entetes, brute.data(), brute.size()) != brute.size()) throw erreur_bitmap();
        for (std::size_t k = 0; k < nombre; ++k) {
            const std::uint8_t* c = brute.data() + k * entree;
            b.palette.push_back(pixel_rvb(c[2], c[1], c[0]));
        }
    }

    // An uncompressed picture must be whole in the file: checked before it is read, so a
    // header that claims more than the file holds costs nothing.
    if (b.codage == Codage::brut || b.codage == Codage::champs) {
        if (b.pas() > (o.taille() - b.decalage) / std::uint64_t(b.hauteur)) throw erreur_bitmap();
    }
    if (b.largeur > kCoteMaximal || b.hauteur > kCoteMaximal)
        throw erreur_trop_grande(kCoteMaximal);
    return b;
}

// The 256 colours of a palette picture, those the file does not give being the background.
std::array<std::uint32_t, 256> table_palette(const Bmp& b, std::uint32_t fond) {
    std::array<std::uint32_t, 256> t;
    t.fill(fond);
    std::copy(b.palette.begin(), b.palette.end(), t.begin());
    return t;
}

void decode_ligne(const Bmp& b, const std::uint8_t* src, std::uint32_t* dst, int largeur,
                  const std::array<std::uint32_t, 256>& palette, std::uint32_t fond) {
    switch (b.bits) {
        case 1:
        case 2:
        case 4: {
            const int n = b.bits;
            const unsigned masque = (1u << n) - 1;
            for (int x = 0; x < largeur; ++x) {
                const std::size_t bit = std::size_t(x) * n;
                dst[x] = palette[(src[bit >> 3] >> (8 - n - (bit & 7))) & masque];
            }
            return;
        }
        case 8:
            for (int x = 0; x < largeur; ++x) dst[x] = palette[src[x]];
            return;
        case 24:
            for (int x = 0; x < largeur; ++x, src += 3) dst[x] = pixel_rvb(src[2], src[1], src[0]);
            return;
        default:
            break;
    }
    const bool quatre = b.bits == 32;
    if (quatre && b.rouge.masque == 0xFF0000 && b.vert.masque == 0xFF00 && b.bleu.masque == 0xFF &&
        b.alpha.masque == 0) {
        // The history's own pictures: B, G, R and a byte that is no alpha.
        for (int x = 0; x < largeur; ++x) dst[x] = le32(src + 4 * std::size_t(x)) | 0xFF000000u;
        return;
    }
    for (int x = 0; x < largeur; ++x) {
        const std::uint32_t v = quatre ? le32(src + 4 * std::size_t(x)) : le16(src + 2 * x);
        const std::uint32_t r = b.rouge.lit(v), g = b.vert.lit(v), bl = b.bleu.lit(v);
        dst[x] =
            b.alpha.bits ? pixel_sur_fond(r, g, bl, b.alpha.lit(v), fond) : pixel_rvb(r, g, bl);
    }
}

// Uncompressed rows: only those the frame keeps, and of each only the bytes it keeps.
void decode_brut(const OctetsImage& o, const Bmp& b, Picture& p, std::uint32_t fond) {
    const auto palette = table_palette(b, fond);
    const std::uint64_t pas = b.pas();
    const std::size_t utiles = (std::size_t(p.width()) * b.bits + 7) / 8;
    // Whole rows in blocks of about a megabyte when most of each row is kept; else each row's
    // kept part alone.
    const bool rangees = utiles * 2 >= pas;
    const int par_bloc =
        rangees ? static_cast<int>(std::max<std::uint64_t>(1, (1 << 20) / pas)) : 1;
    std::vector<std::uint8_t> tampon(rangees ? static_cast<std::size_t>(pas) * par_bloc : utiles);
    for (int y0 = 0; y0 < p.height(); y0 += par_bloc) {
        const int y1 = std::min(p.height(), y0 + par_bloc);
        // Rows y0..y1-1 of the picture are rows r0..r1 of the file, in one piece.
        auto rang = [&](int y) {
            return b.haut_en_bas ? std::uint64_t(y) : std::uint64_t(b.hauteur - 1 - y);
        };
        const std::uint64_t r0 = std::min(rang(y0), rang(y1 - 1));
        const std::size_t voulus = rangees ? static_cast<std::size_t>(pas) * (y1 - y0) : utiles;
        if (o.lit(b.decalage + r0 * pas, tampon.data(), voulus) != voulus) throw erreur_bitmap();
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* src = tampon.data() + (rangees ? (rang(y) - r0) * pas : 0);
            decode_ligne(b, src, p.ligne(y), p.width(), palette, fond);
        }
    }
}

// Run-length rows, read from start to end: the picture is what the codes define, the rest
// the background. Codes that run past the right edge are cut; reading stops at the end of
// the picture, of the file, or after as many bytes as its size could need.
void decode_rle(const OctetsImage& o, const Bmp& b, Picture& p, std::uint32_t fond) {
    const auto palette = table_palette(b, fond);
    FluxImage f(o, b.decalage);
    const Codage codage = b.codage;
    const std::int64_t hauteur = b.hauteur;
    const std::uint64_t par_pixel = codage == Codage::rle24 ? 4 : 2;
    const std::uint64_t budget =
        par_pixel * std::uint64_t(b.largeur) * hauteur + 4 * std::uint64_t(hauteur) + 1024;
    const std::int64_t largeur = p.width();
    std::int64_t x = 0, y = 0;  // y counts rows in the file's order
    // The picture's row for y, when it keeps that row.
    auto ligne_de = [&](std::int64_t y) -> std::uint32_t* {
        const std::int64_t rang = b.haut_en_bas ? y : hauteur - 1 - y;
        return rang >= 0 && rang < p.height() ? p.ligne(static_cast<int>(rang)) : nullptr;
    };
    std::uint32_t* l = ligne_de(0);
    // The longest code: two bytes, 255 pixels of three bytes and a pad byte.
    constexpr std::size_t kCodeMax = 2 + 3 * 255 + 1;
    while (y < hauteur && f.rendus() <= budget) {
        const std::size_t la = f.assure(kCodeMax);
        if (la < 2) return;
        // The codes that lie whole in what is buffered are taken from there.
        const std::uint8_t* const debut = f.voit();
        const std::uint8_t* q = debut;
        const std::uint8_t* const fin = debut + la;
        const std::uint8_t* const sur = la >= kCodeMax ? fin - kCodeMax + 1 : debut + 1;
        bool termine = false;
        while (q < sur && y < hauteur) {
            const std::uint8_t n = q[0], c = q[1];
            if (n > 0) {  // a run of n pixels
                const std::size_t taille = codage == Codage::rle24 ? 4 : 2;
                if (std::size_t(fin - q) < taille) {
                    termine = true;
                    break;
                }
                if (l && x < largeur) {
                    std::uint32_t px[2] = {palette[c], palette[c]};
                    if (codage == Codage::rle4) {
                        px[0] = palette[c >> 4];
                        px[1] = palette[c & 15];
                    } else if (codage == Codage::rle24) {
                        px[0] = px[1] = pixel_rvb(q[3], q[2], c);
                    }
                    for (std::int64_t i = x; i < std::min(x + n, largeur); ++i)
                        l[i] = px[(i - x) & 1];
                }
                q += taille;
                x += n;
                continue;
            }
            if (c == 0) {  // end of the row
                q += 2;
                x = 0;
                l = ligne_de(++y);
            } else if (c == 1) {  // end of the picture
                return;
            } else if (c == 2) {  // move right and up
                if (fin - q < 4) {
                    termine = true;
                    break;
                }
                x += q[2];
                y += q[3];
                q += 4;
                l = ligne_de(y);
            } else {  // c pixels given one by one, padded to an even number of bytes
                const std::size_t octets = codage == Codage::rle8   ? c
                                           : codage == Codage::rle4 ? (c + 1) / 2
                                                                    : 3 * std::size_t(c);
                const std::size_t taille = 2 + octets + (octets & 1);
                if (std::size_t(fin - q) < taille) {
                    termine = true;
                    break;
                }
                const std::uint8_t* brut = q + 2;
                if (l && x < largeur) {
                    for (std::int64_t i = x; i < std::min<std::int64_t>(x + c, largeur); ++i) {
                        const std::size_t k = static_cast<std::size_t>(i - x);
                        l[i] = codage == Codage::rle8 ? palette[brut[k]]
                               : codage == Codage::rle4
                                   ? palette[(brut[k / 2] >> (k & 1 ? 0 : 4)) & 15]
                                   : pixel_rvb(brut[3 * k + 2], brut[3 * k + 1], brut[3 * k]);
                    }
                }
                q += taille;
                x += c;
            }
        }
        f.avance(static_cast<std::size_t>(q - debut));
        if (termine) return;  // the file ends inside a code
    }
}

}  // namespace

Picture decode_bmp(const OctetsImage& octets, Couleur fond, Cadre cadre) {
    if (octets.etat() != Lecture::lu) throw erreur_bitmap();
    const Bmp b = lit_entetes(octets);
    Picture p = picture_cadree(b.largeur, b.hauteur, cadre, fond);
    if (b.codage == Codage::brut || b.codage == Codage::champs)
        decode_brut(octets, b, p, en_pixel(fond));
    else
        decode_rle(octets, b, p, en_pixel(fond));
    p.take_dirty();
    return p;
}

}  // namespace velimo
