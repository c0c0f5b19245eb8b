// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <string>
#include <vector>

#include "engine/erreur.h"
#include "storage/images.h"
#include "support/editeur_fixture.h"
#include "support/fichiers_images.h"
#include "support/pictures.h"
#include "support/suites.h"

namespace velimo {
namespace {

using test::donnees;
using test::ecart;
using test::ouvre;

// The reference decodes made by tests/data/pngsuite/references.py with an independent decoder:
// a gzip of binary PPM pictures, each after a comment naming its file.
std::map<std::string, Picture> references(const std::string& nom) {
    std::string texte;
    gzFile f = gzopen(donnees("pngsuite/" + nom).c_str(), "rb");
    if (!f) return {};
    char bloc[1 << 16];
    for (int n; (n = gzread(f, bloc, sizeof bloc)) > 0;) texte.append(bloc, std::size_t(n));
    gzclose(f);
    std::map<std::string, Picture> images;
    std::size_t i = 0;
    auto ligne = [&] {
        const std::size_t fin = texte.find('\n', i);
        std::string l = texte.substr(i, fin - i);
        i = fin + 1;
        return l;
    };
    while (i < texte.size()) {
        if (ligne() != "P6") return {};
        const std::string fichier = ligne().substr(2);
        int w = 0, h = 0;
        std::sscanf(ligne().c_str(), "%d %d", &w, &h);
        ligne();  // 255
        Picture p(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x, i += 3)
                p.ligne(y)[x] = 0xFF000000u | std::uint32_t(std::uint8_t(texte[i])) << 16 |
                                std::uint32_t(std::uint8_t(texte[i + 1])) << 8 |
                                std::uint8_t(texte[i + 2]);
        images.emplace(fichier, std::move(p));
    }
    return images;
}

TEST(PngSuite, EveryValidFileEqualsTheIndependentDecodeAndEveryCorruptOneIsRefused) {
    const auto noms = test::fichiers("pngsuite/png");
    ASSERT_EQ(noms.size(), 175u);
    // Over black, as the issue compares, and over white, so that a transparent pixel cannot
    // pass for a black one.
    for (const auto& [fond, fichier] : {std::pair{couleurs::noir, "references-noir.ppm.gz"},
                                        std::pair{couleurs::blanc, "references-blanc.ppm.gz"}}) {
        const auto attendues = references(fichier);
        int valides = 0;
        for (const auto& nom : noms) {
            const auto lu = ouvre(donnees("pngsuite/png/" + nom), fond);
            if (nom[0] == 'x') {
                EXPECT_EQ(lu.message, "Image PNG incorrecte") << nom;
                continue;
            }
            ++valides;
            const auto a = attendues.find(nom);
            ASSERT_NE(a, attendues.end()) << nom;
            EXPECT_EQ(lu.message, "") << nom;
            EXPECT_EQ(ecart(lu.image, a->second), "") << nom << " over " << std::hex << fond;
        }
        EXPECT_EQ(valides, int(attendues.size()));
    }
}

class LargePng : public test::EditeurFixture {
protected:
    void SetUp() override { demarre(60, 40); }
};

TEST_F(LargePng, PixelDataBeyondWhatTheHeaderNeedsIsNeverInflated) {
    // 1000 × 1000 gray needs a megabyte of pixel data; each file holds a gigabyte's worth in a
    // megabyte, interlaced or not.
    const std::string zeros(std::size_t(1) << 20, '\0');
    for (const bool entrelace : {false, true}) {
        const std::string octets = test::png_repete(1000, 1000, 8, 0, entrelace, zeros, 1024);
        ASSERT_GT(octets.size(), 500'000u);
        const std::string chemin = dir.fichier("bombe.png");
        test::ecrit_octets(chemin, octets);
        for (const Cadre cadre : {Cadre{60, 40}, Cadre{1000, 1000}}) {
            const std::uint64_t avant = test::octets_lus_par_le_processus();
            const auto lu = test::ouvre(chemin, couleurs::blanc, cadre);
            // What the header needs is read and inflated, the rest is not.
            EXPECT_LT(test::octets_lus_par_le_processus() - avant, octets.size() / 4) << entrelace;
            EXPECT_EQ(lu.message, "") << entrelace;
            EXPECT_EQ(lu.image.width(), cadre.largeur);
            EXPECT_EQ(test::compte(lu.image, couleurs::noir), cadre.largeur * cadre.hauteur);
        }
    }
    // A skipped chunk may not be a gigabyte either: the file is refused after what a picture
    // of its size could hold.
    std::string ihdr;
    test::pose_be32(ihdr, 100);
    test::pose_be32(ihdr, 100);
    ihdr += std::string("\x08\0\0\0\0", 5);
    std::string debut = std::string("\x89PNG\r\n\x1a\n", 8) + test::chunk_png("IHDR", ihdr);
    test::pose_be32(debut, 0x7FFFFFFF);
    debut += "teXt";
    test::fichier_creux(dir.fichier("texte.png"), debut, std::uint64_t(1) << 31);
    const std::uint64_t avant = test::octets_lus_par_le_processus();
    EXPECT_EQ(test::ouvre(dir.fichier("texte.png"), couleurs::noir).message,
              "Image PNG incorrecte");
    EXPECT_LT(test::octets_lus_par_le_processus() - avant, std::uint64_t(80) << 20);
}

TEST_F(LargePng, PicturesUpToTheLargestSizeOpenAtTheTopLeftAndLargerOnesAreSaidTooLarge) {
    // A photograph's size, 8000 × 6000 RGB: each row is the same gradient, stored as the
    // differences from the pixel on the left (filter 1), so the file stays small.
    std::string rang(1 + 3 * 8000, '\0');
    rang[0] = 1;
    rang[3] = 0x40;
    for (int x = 1; x < 8000; ++x) {
        rang[1 + 3 * x] = 1;
        rang[2 + 3 * x] = 3;
    }
    auto attendu = [](int x) { return rvb(x & 0xFF, (3 * x) & 0xFF, 0x40); };
    const std::string chemin = dir.fichier("photo.png");
    test::ecrit_octets(chemin, test::png_repete(8000, 6000, 8, 2, false, rang, 6000));
    pf.chemins_ouverture = {chemin};
    e.controles.bouton_ouvrir.clic();
    int faux = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) faux += e.image.pixel(x, y) != attendu(x);
    EXPECT_EQ(faux, 0);
    // On a screen's worth: every column and row kept is right.
    const auto ecran = test::ouvre(chemin, couleurs::noir, {1920, 1080});
    ASSERT_EQ(ecran.message, "");
    ASSERT_EQ(ecran.image.width(), 1920);
    ASSERT_EQ(ecran.image.height(), 1080);
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x) faux += ecran.image.pixel(x, y) != attendu(x);
    EXPECT_EQ(faux, 0);

    // 16384 × 16384 opens; one more pixel either way is too large, said before anything else.
    const std::string zeros(std::size_t(1) << 20, '\0');
    struct Cas {
        std::uint32_t w, h;
        std::string message;
    };
    for (const auto& c : std::vector<Cas>{
             {16384, 16384, ""},
             {16385, 1, "Image trop grande (maximum 16384 × 16384)"},
             {1, 16385, "Image trop grande (maximum 16384 × 16384)"},
             {0x7FFFFFFF, 0x7FFFFFFF, "Image trop grande (maximum 16384 × 16384)"},
         }) {
        test::ecrit_octets(chemin, test::png_repete(c.w, c.h, 8, 0, false, zeros, 257));
        const auto lu = test::ouvre(chemin, couleurs::blanc, {60, 40});
        EXPECT_EQ(lu.message, c.message) << c.w << " x " << c.h;
        if (c.message.empty()) {
            EXPECT_EQ(test::compte(lu.image, couleurs::noir), 60 * 40);
        }
    }
}

}  // namespace
}  // namespace velimo
