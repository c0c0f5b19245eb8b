#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/erreur.h"
#include "storage/bmp.h"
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

}  // namespace
}  // namespace velimo
