// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "engine/erreur.h"
#include "storage/bmp.h"
#include "support/editeur_fixture.h"
#include "support/fichiers_images.h"
#include "support/pictures.h"
#include "support/suites.h"

namespace velimo {
namespace {

using test::donnees;
using test::ecart;
using test::ouvre;

// Each picture of bmpsuite that has a reference rendering, with that reference: every file of
// g/, and the q/ and b/ files whose reading the suite shows. Where the suite allows several
// readings, the one named is ours.
struct Reference {
    const char* fichier;
    const char* reference;
    int tolerance = 0;  // in each channel
};
const std::vector<Reference> kReferences = {
    {"g/pal1.bmp", "pal1.png"},
    {"g/pal1wb.bmp", "pal1.png"},
    {"g/pal1bg.bmp", "pal1bg.png"},
    {"q/pal1p1.bmp", "pal1p1.png"},
    {"q/pal2.bmp", "pal2.png"},
    {"q/pal2color.bmp", "pal2color.png"},
    {"g/pal4.bmp", "pal4.png"},
    {"g/pal4gs.bmp", "pal4gs.png"},
    {"g/pal4rle.bmp", "pal4.png"},
    // Pixels the codes skip are undefined: transparent in the reference, the background here.
    {"q/pal4rletrns.bmp", "pal4rletrns.png"},
    {"q/pal4rlecut.bmp", "pal4rlecut.png"},
    {"g/pal8.bmp", "pal8.png"},
    {"g/pal8-0.bmp", "pal8.png"},
    {"g/pal8gs.bmp", "pal8gs.png"},
    {"g/pal8rle.bmp", "pal8.png"},
    {"q/pal8rletrns.bmp", "pal8rletrns.png"},
    {"q/pal8rlecut.bmp", "pal8rlecut.png"},
    {"g/pal8w126.bmp", "pal8w126.png"},
    {"g/pal8w125.bmp", "pal8w125.png"},
    {"g/pal8w124.bmp", "pal8w124.png"},
    {"g/pal8topdown.bmp", "pal8.png"},
    {"q/pal8offs.bmp", "pal8.png"},
    {"q/pal8oversizepal.bmp", "pal8.png"},
    // Pixels twice as high as wide: shown as stored, one file pixel to one picture pixel.
    {"g/pal8nonsquare.bmp", "pal8nonsquare-e.png"},
    {"g/pal8os2.bmp", "pal8.png"},
    {"q/pal8os2-sz.bmp", "pal8.png"},
    {"q/pal8os2-hs.bmp", "pal8.png"},
    {"q/pal8os2sp.bmp", "pal8.png"},
    {"q/pal8os2v2.bmp", "pal8.png"},
    {"q/pal8os2v2-16.bmp", "pal8.png"},
    {"q/pal8os2v2-sz.bmp", "pal8.png"},
    {"q/pal8os2v2-40sz.bmp", "pal8.png"},
    {"q/rgb24rle24.bmp", "pal8.png"},
    {"g/pal8v4.bmp", "pal8.png"},
    {"g/pal8v5.bmp", "pal8.png"},
    {"g/rgb16.bmp", "rgb16.png"},
    {"g/rgb16bfdef.bmp", "rgb16.png"},
    {"g/rgb16-565.bmp", "rgb16-565.png"},
    {"g/rgb16-565pal.bmp", "rgb16-565.png"},
    {"q/rgb16faketrns.bmp", "rgb16.png"},
    {"q/rgb16-231.bmp", "rgb16-231.png"},
    {"q/rgb16-3103.bmp", "rgb16-3103.png"},
    {"q/rgba16-4444.bmp", "rgba16-4444.png"},
    {"q/rgba16-5551.bmp", "rgba16-5551.png"},
    {"q/rgba16-1924.bmp", "rgba16-1924.png"},
    {"g/rgb24.bmp", "rgb24.png"},
    {"g/rgb24pal.bmp", "rgb24.png"},
    {"q/rgb24largepal.bmp", "rgb24.png"},
    {"q/rgb24prof.bmp", "rgb24.png"},
    {"q/rgb24lprof.bmp", "rgb24.png"},
    {"g/rgb32.bmp", "rgb24.png"},
    {"g/rgb32bfdef.bmp", "rgb24.png"},
    {"g/rgb32bf.bmp", "rgb24.png"},
    {"q/rgb32h52.bmp", "rgb24.png"},
    {"q/rgb32-xbgr.bmp", "rgb24.png"},
    // The unused byte is no alpha.
    {"q/rgb32fakealpha.bmp", "rgb24.png"},
    // The reference is the 8-bit picture the file was made from; the file's 11-bit samples,
    // rounded to 8 bits, are within one of it.
    {"q/rgb32-111110.bmp", "rgb24.png", 1},
    {"q/rgb32-7187.bmp", "rgb32-7187.png"},
    {"q/rgba32-1.bmp", "rgba32.png"},
    {"q/rgba32-2.bmp", "rgba32.png"},
    {"q/rgba32-1010102.bmp", "rgba32-1010102.png"},
    {"q/rgba32-81284.bmp", "rgba32-81284.png"},
    {"q/rgba32-61754.bmp", "rgba32-61754.png"},
    {"q/rgba32abf.bmp", "rgba32.png"},
    {"q/rgba32h56.bmp", "rgba32.png"},
    // A channel without bits is 0.
    {"b/rgb16-880.bmp", "rgb16-880.png"},
};

// Files refused with the program's message: compressions meant for printers, 64-bit pixels,
// another container, and the bad files that hold no sensible picture.
const std::vector<const char*> kRefuses = {
    "q/pal1huffmsb.bmp", "q/rgb24jpeg.bmp",   "q/rgb24png.bmp",      "q/rgba64.bmp",
    "x/ba-bm.bmp",       "b/badbitcount.bmp", "b/badheadersize.bmp", "b/badwidth.bmp",
    "b/reallybig.bmp",   "b/shortfile.bmp",
};

// Bad files that still hold a sensible picture and open (the same picture every time: see the
// MALLOC_PERTURB_ test), with what they show.
const std::vector<const char*> kOuverts = {
    "b/baddens1.bmp",     "b/baddens2.bmp",       "b/badfilesize.bmp", "b/badbitssize.bmp",
    "b/badplanes.bmp",    "b/badpalettesize.bmp", "b/badrle.bmp",      "b/badrle4.bmp",
    "b/badrle4bis.bmp",   "b/badrle4ter.bmp",     "b/badrlebis.bmp",   "b/badrleter.bmp",
    "b/pal8badindex.bmp", "b/rletopdown.bmp",     "q/rgb24prof2.bmp",
};

TEST(BmpSuite, EveryPictureWithAReferenceEqualsIt) {
    // Over black, as the references are compared, and over white, so that a transparent or
    // undefined pixel cannot pass for a black one.
    for (const Couleur fond : {couleurs::noir, couleurs::blanc}) {
        for (const auto& [fichier, reference, tolerance] : kReferences) {
            const auto lu = ouvre(donnees("bmpsuite/") + fichier, fond);
            const auto attendu = ouvre(donnees("bmpsuite/reference/") + reference, fond);
            ASSERT_EQ(attendu.message, "") << reference;
            EXPECT_EQ(lu.message, "") << fichier;
            EXPECT_EQ(ecart(lu.image, attendu.image, tolerance), "")
                << fichier << " over " << std::hex << fond;
        }
    }
}

TEST(BmpSuite, WhatIsRefusedGivesTheMessageAndTheBadFilesThatHoldAPictureOpen) {
    for (const char* f : kRefuses)
        EXPECT_EQ(ouvre(donnees("bmpsuite/") + f, couleurs::noir).message,
                  "Image bitmap incorrecte")
            << f;
    for (const char* f : kOuverts) {
        const auto lu = ouvre(donnees("bmpsuite/") + f, couleurs::noir);
        EXPECT_EQ(lu.message, "") << f;
        EXPECT_EQ(lu.image.width(), 127) << f;
    }
    // Every file of the suite is in one of the lists.
    std::size_t fichiers = 0;
    for (const char* d : {"g", "q", "b", "x"})
        fichiers += test::fichiers("bmpsuite/" + std::string(d)).size();
    EXPECT_EQ(fichiers, kReferences.size() + kRefuses.size() + kOuverts.size());
}

class PictureFiles : public test::EditeurFixture {
protected:
    void SetUp() override { demarre(160, 80); }
};

TEST_F(PictureFiles, UndefinedAndTransparentPixelsTakeTheBackgroundOfTheNextNewPicture) {
    // The background is the colour a new picture gets: black at start, white after "nouveau
    // blanc". Pixels a file skips (run-length codes) or leaves transparent (alpha) take it,
    // whether "Ouvrir" or the history reads the file.
    for (const auto& [fichier, reference] : {std::pair{"q/pal8rletrns.bmp", "pal8rletrns.png"},
                                             std::pair{"q/rgba32-1.bmp", "rgba32.png"}}) {
        const std::string chemin = donnees("bmpsuite/") + fichier;
        for (const bool blanc : {false, true}) {
            if (blanc)
                e.controles.bouton_nouveau_blanc.clic();
            else
                e.controles.bouton_nouveau_noir.clic();
            const Couleur fond = blanc ? couleurs::blanc : couleurs::noir;
            ASSERT_EQ(e.feuille.fond, fond);
            const Picture attendue = ouvre(donnees("bmpsuite/reference/") + reference, fond).image;
            for (const bool historique : {false, true}) {
                const Couleur avant = rvb(1, 2, 3);
                e.image.set_brush_colour(avant);
                e.image.fill_rect({0, 0, 160, 80});
                if (historique) {
                    e.historique.dessine_fichier(chemin);
                } else {
                    pf.chemins_ouverture = {chemin};
                    e.controles.bouton_ouvrir.clic();
                }
                Picture lue(127, 64);
                lue.draw(0, 0, e.image);
                EXPECT_EQ(ecart(lue, attendue), "") << fichier << (blanc ? " white" : " black")
                                                    << (historique ? " history" : " Ouvrir");
                // Outside the file's 127 x 64 pixels the picture keeps what it had.
                EXPECT_EQ(test::compte(e.image, avant), 160 * 80 - 127 * 64);
            }
        }
    }
}

class LargeBmp : public test::EditeurFixture {
protected:
    void SetUp() override { demarre(60, 40); }
    std::string message(const std::string& chemin) {
        try {
            lit_image(chemin, couleurs::noir);
        } catch (const Erreur& e) {
            return e.texte();
        }
        return "";
    }
};

TEST_F(LargeBmp, AHeaderThatClaimsTooMuchIsRefusedFromTheHeaderAlone) {
    struct Cas {
        const char* nom;
        std::string entete;
        std::uint64_t taille;
        const char* message;
    };
    const std::string incorrecte = "Image bitmap incorrecte";
    const std::string trop_grande = "Image trop grande (maximum 16384 × 16384)";
    const std::vector<Cas> cas = {
        // 2 GB of file for the 30 GB of pixels its header claims.
        {"enorme.bmp", test::entete_bmp(100000, 100000, 24), std::uint64_t(2) << 30,
         incorrecte.c_str()},
        // Whole, but wider or taller than the readers open.
        {"large.bmp", test::entete_bmp(16385, 16384, 32), 54 + std::uint64_t(16385) * 4 * 16384,
         trop_grande.c_str()},
        {"haute.bmp", test::entete_bmp(1, -16385, 32), 54 + 4 * 16385, trop_grande.c_str()},
        // Compressed: the header is all there is to go by.
        {"rle.bmp", test::entete_bmp(20000, 10, 8, 1), std::uint64_t(1) << 30, trop_grande.c_str()},
    };
    for (const auto& c : cas) {
        test::fichier_creux(dir.fichier(c.nom), c.entete, c.taille);
        const std::uint64_t avant = test::octets_lus_par_le_processus();
        EXPECT_EQ(message(dir.fichier(c.nom)), c.message) << c.nom;
        // The header, the palette's room and the kernel's counter, never the pixels.
        EXPECT_LT(test::octets_lus_par_le_processus() - avant, 4096u) << c.nom;
        // The history refuses it alike and the picture stays as it was.
        ::rename(dir.fichier(c.nom).c_str(), e.historique.fichier(0).c_str());
        e.historique.courant = -1;
        EXPECT_THROW(e.historique.suivante(), Erreur) << c.nom;
        EXPECT_EQ(test::compte(e.image, couleurs::noir), 60 * 40) << c.nom;
    }
}

TEST_F(LargeBmp, RunLengthCodesAreReadNoFurtherThanThePictureCanNeed) {
    // 100 x 100 at 8 bits: whatever the codes, no more than two bytes a pixel. This file
    // holds 16 MB of one-pixel runs that never end their row.
    std::string octets = test::entete_bmp(100, 100, 8, 1);
    test::pose_le(octets, 10, 54 + 1024, 4);
    std::string palette(1024, '\0');
    palette[4 * 7 + 2] = char(0xFF);  // colour 7: red
    octets += palette;
    for (int k = 0; k < (8 << 20); ++k) octets += std::string("\x01\x07", 2);
    test::ecrit_octets(dir.fichier("sans_fin.bmp"), octets);
    const std::uint64_t avant = test::octets_lus_par_le_processus();
    const auto lu = ouvre(dir.fichier("sans_fin.bmp"), couleurs::blanc);
    EXPECT_LT(test::octets_lus_par_le_processus() - avant, 256u * 1024);
    // What the codes define is drawn; the rest of the picture is the background.
    EXPECT_EQ(lu.message, "");
    EXPECT_EQ(test::compte(lu.image, couleurs::rouge), 100);
    EXPECT_EQ(test::compte(lu.image, couleurs::blanc), 100 * 99);
}

TEST_F(LargeBmp, APictureOfTheLargestSizeOpensAndOnlyThePartDrawnIsRead) {
    // 16384 × 16384 at 32 bits, a gigabyte stored from the bottom up: the picture's top rows,
    // the last of the file, hold a pattern; the rest is a hole that reads as zeros.
    constexpr int n = 16384;
    constexpr std::uint64_t pas = std::uint64_t(n) * 4;
    auto attendu = [](int x, int y) { return rvb(x * 4, y * 6, (x ^ y) & 0xFF); };
    std::string fin(static_cast<std::size_t>(pas) * 40, '\0');
    for (int y = 0; y < 40; ++y)  // picture row y is file row n-1-y
        for (int x = 0; x < 64; ++x) {
            const Couleur c = attendu(x, y);
            const std::size_t i = static_cast<std::size_t>((39 - y) * pas) + 4 * std::size_t(x);
            fin[i] = char(bleu_de(c));
            fin[i + 1] = char(vert_de(c));
            fin[i + 2] = char(rouge_de(c));
        }
    const std::string chemin = dir.fichier("geante.bmp");
    test::fichier_creux(chemin, test::entete_bmp(n, n, 32), 54 + pas * n, fin);
    for (bool historique : {false, true}) {
        e.image.set_brush_colour(couleurs::blanc);
        e.image.fill_rect({0, 0, 60, 40});
        const std::uint64_t avant = test::octets_lus_par_le_processus();
        if (historique) {
            e.historique.dessine_fichier(chemin);
        } else {
            pf.chemins_ouverture = {chemin};
            e.controles.bouton_ouvrir.clic();
        }
        EXPECT_LT(test::octets_lus_par_le_processus() - avant, 64u * 1024);
        int faux = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) faux += e.image.pixel(x, y) != attendu(x, y);
        EXPECT_EQ(faux, 0) << (historique ? "history" : "Ouvrir");
    }
}

}  // namespace
}  // namespace velimo
