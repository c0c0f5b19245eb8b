// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG reader, on libpng: every colour type and depth, interlaced or not, the transparent
// colour and palette alpha, each pixel drawn over the background colour. Chunks other than
// the header, palette, transparency and pixel data are skipped unread by libpng. Rows are
// read one at a time and only as far as the frame needs them (an interlaced file to its last
// pass), so the data inflated never passes what the header's size needs, and the bytes read
// are bounded by what a file of that size can hold.
//
// libpng reports errors by a long jump back to the setjmp of the function that called it; the
// two functions that call libpng hold nothing that needs destroying, and everything they fill
// lives in their caller.
#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/erreur.h"
#include "storage/images.h"

namespace velimo {

namespace {

[[noreturn]] void erreur_libpng(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void avertissement_libpng(png_structp, png_const_charp) {}

// After the last row, libpng inflates whatever pixel data is left to check that the stream
// ends there, a gigabyte if the file holds that much. It may go on for as long as it takes to
// check the last chunk's CRC and find the stream's end in the next kilobyte (with what libpng
// has buffered, a few megabytes inflated at most); past that the reader stops it, the
// picture being whole.
constexpr std::uint64_t kSuiteVerifiee = 1024;

struct Lecteur {
    FluxImage flux;
    std::uint64_t budget;  // the most bytes a file of this size may need
    png_uint_32 hauteur = 0;
    bool entrelacee = false;
    std::uint64_t fin_permise = UINT64_MAX;
    bool image_finie = false;  // stopped after the last row
};

void lit_donnees(png_structp png, png_bytep destination, std::size_t n) {
    auto* l = static_cast<Lecteur*>(png_get_io_ptr(png));
    const bool apres_la_derniere_ligne = l->entrelacee
                                             ? png_get_current_pass_number(png) >= 7
                                             : png_get_current_row_number(png) >= l->hauteur;
    if (apres_la_derniere_ligne) {
        if (l->fin_permise == UINT64_MAX) l->fin_permise = l->flux.rendus() + kSuiteVerifiee;
        if (l->flux.rendus() + n > l->fin_permise) {
            l->image_finie = true;
            png_error(png, "");
        }
    }
    if (l->flux.rendus() + n > l->budget || l->flux.lit(destination, n) != n) png_error(png, "");
}

struct Libpng {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Libpng() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// What the rows hold once libpng has transformed them: palette indices, one byte each, or
// gray, gray and alpha, RGB or RGBA samples of 8 or 16 bits (a transparent colour made alpha).
struct Forme {
    png_uint_32 largeur = 0, hauteur = 0;
    int profondeur = 8;
    int canaux = 1;
    bool palette = false;
    bool entrelacee = false;
    std::size_t octets_ligne = 0;
    std::array<std::uint32_t, 256> couleurs{};  // of the palette, drawn over the background
};

bool prepare(png_structp png, png_infop info, Forme* f, std::uint32_t fond) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, kCoteMaximal, kCoteMaximal);
    png_set_chunk_malloc_max(png, 8u << 20);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    // The stream's checksum comes after the last row, which is mostly not read; each chunk's
    // CRC still guards the data.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int profondeur = 0, type = 0, entrelacement = 0;
    png_get_IHDR(png, info, &w, &h, &profondeur, &type, &entrelacement, nullptr, nullptr);
    f->largeur = w;
    f->hauteur = h;
    f->entrelacee = entrelacement != PNG_INTERLACE_NONE;
    f->palette = type == PNG_COLOR_TYPE_PALETTE;
    if (f->palette) {
        png_set_packing(png);
        png_colorp palette = nullptr;
        int n = 0;
        png_get_PLTE(png, info, &palette, &n);
        png_bytep alpha = nullptr;
        int n_alpha = 0;
        if (png_get_valid(png, info, PNG_INFO_tRNS))
            png_get_tRNS(png, info, &alpha, &n_alpha, nullptr);
        f->couleurs.fill(fond);
        for (int k = 0; k < n && k < 256; ++k)
            f->couleurs[k] = pixel_sur_fond(palette[k].red, palette[k].green, palette[k].blue,
                                            k < n_alpha ? alpha[k] : 255, fond);
    } else {
        if (type == PNG_COLOR_TYPE_GRAY && profondeur < 8) png_set_expand_gray_1_2_4_to_8(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    }
    png_read_update_info(png, info);
    f->profondeur = png_get_bit_depth(png, info);
    f->canaux = png_get_channels(png, info);
    f->octets_ligne = png_get_rowbytes(png, info);
    const std::size_t attendus = f->palette ? w : std::size_t(w) * f->canaux * (f->profondeur / 8);
    return f->octets_ligne >= attendus && f->canaux >= 1 && f->canaux <= 4 &&
           (f->palette ? f->canaux == 1 : f->profondeur == 8 || f->profondeur == 16);
}

// Puts the rows in the picture, each pixel where the interlacing says.
struct Sortie {
    const Forme& forme;
    Picture& image;
    std::vector<png_byte>& ligne;
    std::uint32_t fond;

    // Pixel j of the row as the picture holds it: samples of `octets` bytes.
    template <int canaux, int octets>
    std::uint32_t pixel(const png_byte* s, std::uint32_t j) const {
        s += std::size_t(j) * canaux * octets;
        auto echantillon = [&](int k) -> std::uint32_t {
            return octets == 1 ? s[k] : std::uint32_t(s[2 * k]) << 8 | s[2 * k + 1];
        };
        constexpr bool alpha = canaux == 2 || canaux == 4;
        constexpr int couleur = canaux >= 3 ? 3 : 1;
        const std::uint32_t r = echantillon(0), v = echantillon(couleur == 3 ? 1 : 0),
                            b = echantillon(couleur == 3 ? 2 : 0);
        if constexpr (octets == 1) {
            return alpha ? pixel_sur_fond(r, v, b, echantillon(canaux - 1), fond)
                         : pixel_rvb(r, v, b);
        } else {
            const std::uint32_t a = alpha ? echantillon(canaux - 1) : 65535;
            return pixel_rvb(sur_fond(r, a, (fond >> 16) & 0xFF, 65535),
                             sur_fond(v, a, (fond >> 8) & 0xFF, 65535),
                             sur_fond(b, a, fond & 0xFF, 65535));
        }
    }

    // n pixels of the row to dst[x0], dst[x0 + pas], …
    template <int canaux, int octets>
    void copie(std::uint32_t* dst, png_uint_32 x0, png_uint_32 pas, png_uint_32 n) const {
        const png_byte* s = ligne.data();
        for (png_uint_32 j = 0; j < n; ++j) dst[x0 + j * pas] = pixel<canaux, octets>(s, j);
    }

    // The row being read: interlacing pass (−1: not interlaced) and row in the pass.
    int passe = -1;
    png_uint_32 rang = 0;

    // Row `rang` of interlacing pass `passe` has just been read.
    void pose() {
        const png_uint_32 y = passe < 0 ? rang : PNG_ROW_FROM_PASS_ROW(rang, passe);
        if (y >= png_uint_32(image.height())) return;
        std::uint32_t* dst = image.ligne(static_cast<int>(y));
        const png_uint_32 colonnes =
            passe < 0 ? forme.largeur : PNG_PASS_COLS(forme.largeur, passe);
        const png_uint_32 x0 = passe < 0 ? 0 : PNG_PASS_START_COL(passe);
        const png_uint_32 pas = passe < 0 ? 1 : PNG_PASS_COL_OFFSET(passe);
        const png_uint_32 largeur = static_cast<png_uint_32>(image.width());
        // The pixels of the row that fall on the picture.
        const png_uint_32 n =
            largeur <= x0 ? 0 : std::min(colonnes, (largeur - x0 + pas - 1) / pas);
        if (forme.palette) {
            const png_byte* s = ligne.data();
            for (png_uint_32 j = 0; j < n; ++j) dst[x0 + j * pas] = forme.couleurs[s[j]];
            return;
        }
        switch (forme.canaux * 10 + forme.profondeur / 8) {
            case 11:
                return copie<1, 1>(dst, x0, pas, n);
            case 21:
                return copie<2, 1>(dst, x0, pas, n);
            case 31:
                return copie<3, 1>(dst, x0, pas, n);
            case 41:
                return copie<4, 1>(dst, x0, pas, n);
            case 12:
                return copie<1, 2>(dst, x0, pas, n);
            case 22:
                return copie<2, 2>(dst, x0, pas, n);
            case 32:
                return copie<3, 2>(dst, x0, pas, n);
            default:
                return copie<4, 2>(dst, x0, pas, n);
        }
    }
};

bool lit_lignes(png_structp png, Sortie* s) {
    if (setjmp(png_jmpbuf(png))) {
        // Stopped after the last row: that row is whole in the buffer.
        if (!static_cast<Lecteur*>(png_get_io_ptr(png))->image_finie) return false;
        s->pose();
        return true;
    }
    const png_uint_32 w = s->forme.largeur, h = s->forme.hauteur;
    const png_uint_32 gardees = static_cast<png_uint_32>(s->image.height());
    if (!s->forme.entrelacee) {
        for (png_uint_32 y = 0; y < gardees; ++y) {
            s->rang = y;
            png_read_row(png, s->ligne.data(), nullptr);
            s->pose();
        }
        return true;
    }
    // The passes libpng goes through are those with pixels; the last one can stop at the last
    // row kept.
    int derniere = 0;
    for (int p = 0; p < 7; ++p)
        if (PNG_PASS_COLS(w, p) != 0 && PNG_PASS_ROWS(h, p) != 0) derniere = p;
    for (int p = 0; p <= derniere; ++p) {
        if (PNG_PASS_COLS(w, p) == 0 || PNG_PASS_ROWS(h, p) == 0) continue;
        for (png_uint_32 k = 0; k < PNG_PASS_ROWS(h, p); ++k) {
            if (p == derniere && PNG_ROW_FROM_PASS_ROW(k, p) >= gardees) return true;
            s->passe = p;
            s->rang = k;
            png_read_row(png, s->ligne.data(), nullptr);
            s->pose();
        }
    }
    return true;
}

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The bytes of pixel data a picture of this header needs, filter bytes included.
std::uint64_t octets_necessaires(std::uint64_t w, std::uint64_t h, int profondeur, int type,
                                 bool entrelacee) {
    const int canaux = type == 2 ? 3 : type == 4 ? 2 : type == 6 ? 4 : 1;
    const std::uint64_t bits =
        std::uint64_t(profondeur > 0 && profondeur <= 16 ? profondeur : 16) * canaux;
    auto taille = [&](std::uint64_t colonnes, std::uint64_t rangs) {
        return colonnes && rangs ? rangs * (1 + (colonnes * bits + 7) / 8) : 0;
    };
    if (!entrelacee) return taille(w, h);
    std::uint64_t total = 0;
    for (int p = 0; p < 7; ++p) total += taille(PNG_PASS_COLS(w, p), PNG_PASS_ROWS(h, p));
    return total;
}

}  // namespace

Picture decode_png(const OctetsImage& octets, Couleur fond, Cadre cadre) {
    if (octets.etat() != Lecture::lu) throw erreur_png();
    // The header first: a picture larger than the readers open is said so before anything
    // else is read.
    std::uint8_t entete[33] = {};
    if (octets.lit(0, entete, sizeof entete) != sizeof entete || png_sig_cmp(entete, 0, 8) != 0 ||
        std::memcmp(entete + 12, "IHDR", 4) != 0)
        throw erreur_png();
    const std::uint32_t w = be32(entete + 16), h = be32(entete + 20);
    if (w == 0 || h == 0 || w > PNG_UINT_31_MAX || h > PNG_UINT_31_MAX) throw erreur_png();
    if (w > std::uint32_t(kCoteMaximal) || h > std::uint32_t(kCoteMaximal))
        throw erreur_trop_grande(kCoteMaximal);
    // Deflate stores data with at most 5 bytes per 65535; the rest is room for chunk headers
    // and the ancillary chunks skipped.
    const std::uint64_t donnees = octets_necessaires(w, h, entete[24], entete[25], entete[28] != 0);
    Lecteur lecteur{FluxImage(octets, 0), donnees + donnees / 16 + (std::uint64_t(64) << 20), h,
                    entete[28] != 0};

    Libpng l;
    l.png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, erreur_libpng, avertissement_libpng);
    if (!l.png) throw erreur_png();
    l.info = png_create_info_struct(l.png);
    if (!l.info) throw erreur_png();
    png_set_read_fn(l.png, &lecteur, lit_donnees);
    const std::uint32_t pixel_fond = en_pixel(fond);
    Forme forme;
    if (!prepare(l.png, l.info, &forme, pixel_fond)) throw erreur_png();
    Picture image = picture_cadree(forme.largeur, forme.hauteur, cadre, fond);
    std::vector<png_byte> ligne(forme.octets_ligne);
    Sortie sortie{forme, image, ligne, pixel_fond};
    if (!lit_lignes(l.png, &sortie)) throw erreur_png();
    image.take_dirty();
    return image;
}

Picture decode_png(const std::vector<char>& octets, Couleur fond, Cadre cadre) {
    return decode_png(OctetsImage(octets.data(), octets.size()), fond, cadre);
}

}  // namespace velimo
