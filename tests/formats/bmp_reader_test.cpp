// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "formats/bmp.h"
#include "support/editor_fixture.h"
#include "support/made_pictures.h"
#include "support/pictures.h"
#include "support/suites.h"

namespace velimo {
namespace {

using test::data;
using test::difference;
using test::open;

// Each picture of bmpsuite that has a reference rendering, with that reference: every file of
// g/, and the q/ and b/ files whose reading the suite shows. Where the suite allows several
// readings, the one named is ours.
struct Reference {
    const char* file;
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
// Each with what its message says is wrong, after "the file <path>".
const std::vector<std::pair<const char*, const char*>> kRefused = {
    {"q/pal1huffmsb.bmp", "est une variante d'image BMP que Velimo ne lit pas."},
    {"q/rgb24jpeg.bmp", "est une variante d'image BMP que Velimo ne lit pas."},
    {"q/rgb24png.bmp", "est une variante d'image BMP que Velimo ne lit pas."},
    {"q/rgba64.bmp", "est une variante d'image BMP que Velimo ne lit pas."},
    {"x/ba-bm.bmp", "n'est pas une image BMP."},
    {"b/badbitcount.bmp", "est abîmé."},
    {"b/badheadersize.bmp", "est abîmé."},
    {"b/badwidth.bmp", "est abîmé."},
    {"b/reallybig.bmp", nullptr},  // too large
    {"b/shortfile.bmp", "est tronqué."},
};

// Bad files that still hold a sensible picture and open (the same picture every time: see the
// MALLOC_PERTURB_ test), with what they show.
const std::vector<const char*> kOpen = {
    "b/baddens1.bmp",     "b/baddens2.bmp",       "b/badfilesize.bmp", "b/badbitssize.bmp",
    "b/badplanes.bmp",    "b/badpalettesize.bmp", "b/badrle.bmp",      "b/badrle4.bmp",
    "b/badrle4bis.bmp",   "b/badrle4ter.bmp",     "b/badrlebis.bmp",   "b/badrleter.bmp",
    "b/pal8badindex.bmp", "b/rletopdown.bmp",     "q/rgb24prof2.bmp",
};

TEST(BmpSuite, EveryPictureWithAReferenceEqualsIt) {
    // Over black, as the references are compared, and over white, so that a transparent or
    // undefined pixel cannot pass for a black one.
    for (const Colour background : {colours::black, colours::white}) {
        for (const auto& [file, reference, tolerance] : kReferences) {
            const auto value_read = open(data("bmpsuite/") + file, background);
            const auto expected = open(data("bmpsuite/reference/") + reference, background);
            ASSERT_EQ(expected.message, "") << reference;
            EXPECT_EQ(value_read.message, "") << file;
            EXPECT_EQ(difference(value_read.image, expected.image, tolerance), "")
                << file << " over " << std::hex << background;
        }
    }
}

TEST(BmpSuite, WhatIsRefusedGivesTheMessageAndTheBadFilesThatHoldAPictureOpen) {
    for (const auto& [f, why] : kRefused) {
        const std::string path = data("bmpsuite/") + f;
        const std::string message = open(path, colours::black).message;
        if (why)
            EXPECT_EQ(message, "Image bitmap incorrecte : le fichier " + path + " " + why);
        else
            EXPECT_EQ(
                message.rfind(
                    "Image trop grande (maximum 16384 × 16384) : le fichier " + path + " a ", 0),
                0u)
                << message;
    }
    for (const char* f : kOpen) {
        const auto value_read = open(data("bmpsuite/") + f, colours::black);
        EXPECT_EQ(value_read.message, "") << f;
        EXPECT_EQ(value_read.image.width(), 127) << f;
    }
    // Every file of the suite is in one of the lists.
    std::size_t files = 0;
    for (const char* d : {"g", "q", "b", "x"})
        files += test::files("bmpsuite/" + std::string(d)).size();
    EXPECT_EQ(files, kReferences.size() + kRefused.size() + kOpen.size());
}

class PictureFiles : public test::EditorFixture {
protected:
    void SetUp() override { start(160, 80); }
};

TEST_F(PictureFiles, UndefinedAndTransparentPixelsTakeTheBackgroundOfTheNextNewPicture) {
    // The background is the colour a new picture gets: black at start, white after "nouveau
    // blanc". Pixels a file skips (run-length codes) or leaves transparent (alpha) take it,
    // whether "Ouvrir" or the history reads the file.
    for (const auto& [file, reference] : {std::pair{"q/pal8rletrns.bmp", "pal8rletrns.png"},
                                          std::pair{"q/rgba32-1.bmp", "rgba32.png"}}) {
        const std::string path = data("bmpsuite/") + file;
        for (const bool white : {false, true}) {
            if (white)
                e.controls().new_white_button.click();
            else
                e.controls().new_black_button.click();
            const Colour background = white ? colours::white : colours::black;
            ASSERT_EQ(e.parts().sheet.background, background);
            const Picture expected =
                open(data("bmpsuite/reference/") + reference, background).image;
            for (const bool history : {false, true}) {
                const Colour before = rgb(1, 2, 3);
                e.parts().image.set_brush_colour(before);
                e.parts().image.fill_rect({0, 0, 160, 80});
                if (history) {
                    e.parts().history.draw_file(path);
                } else {
                    pf.open_paths = {path};
                    e.controls().open_button.click();
                }
                Picture read_back(127, 64);
                read_back.draw(0, 0, e.parts().image);
                EXPECT_EQ(difference(read_back, expected), "")
                    << file << (white ? " white" : " black") << (history ? " history" : " Ouvrir");
                // Outside the file's 127 x 64 pixels the picture keeps what it had.
                EXPECT_EQ(test::span_count(e.parts().image, before), 160 * 80 - 127 * 64);
            }
        }
    }
}

class LargeBmp : public test::EditorFixture {
protected:
    void SetUp() override { start(60, 40); }
    std::string message(const std::string& path) {
        try {
            read_picture(path, colours::black);
        } catch (const Error& e) {
            return e.text();
        }
        return "";
    }
};

TEST_F(LargeBmp, AHeaderThatClaimsTooMuchIsRefusedFromTheHeaderAlone) {
    struct Case {
        const char* name;
        std::string header;
        std::uint64_t size;
        const char* message;
    };
    const std::string too_large = "Image trop grande (maximum 16384 × 16384) : le fichier ";
    const std::vector<Case> cases = {
        // 2 GB of file for the 30 GB of pixels its header claims: too large first.
        {"enorme.bmp", test::bmp_header(100000, 100000, 24), std::uint64_t(2) << 30,
         "a 100000 × 100000 pixels."},
        // 60 MB claimed by a header within the limits, in a file of 2 MB: cut short.
        {"courte.bmp", test::bmp_header(5000, 3000, 32), std::uint64_t(2) << 20, "est tronqué."},
        // Whole, but wider or taller than the readers open.
        {"large.bmp", test::bmp_header(16385, 16384, 32), 54 + std::uint64_t(16385) * 4 * 16384,
         "a 16385 × 16384 pixels."},
        {"haute.bmp", test::bmp_header(1, -16385, 32), 54 + 4 * 16385, "a 1 × 16385 pixels."},
        // Compressed: the header is all there is to go by.
        {"rle.bmp", test::bmp_header(20000, 10, 8, 1), std::uint64_t(1) << 30,
         "a 20000 × 10 pixels."},
    };
    for (const auto& c : cases) {
        test::sparse_file(dir.file(c.name), c.header, c.size);
        const std::uint64_t before = test::bytes_read_by_the_process();
        const std::string path = dir.file(c.name);
        const std::string expected =
            c.message[0] == 'a' ? too_large + path + " " + c.message
                                : "Image bitmap incorrecte : le fichier " + path + " " + c.message;
        EXPECT_EQ(message(path), expected) << c.name;
        // The header, the palette's space and the kernel's counter, never the pixels.
        EXPECT_LT(test::bytes_read_by_the_process() - before, 4096u) << c.name;
        // The history refuses it alike and the picture stays as it was.
        ::rename(dir.file(c.name).c_str(), e.parts().history.file(0).c_str());
        e.parts().history.current = -1;
        EXPECT_THROW(e.parts().history.next(), Error) << c.name;
        EXPECT_EQ(test::span_count(e.parts().image, colours::black), 60 * 40) << c.name;
    }
}

TEST_F(LargeBmp, RunLengthCodesAreReadNoFurtherThanThePictureCanNeed) {
    // 100 x 100 at 8 bits: whatever the codes, no more than two bytes a pixel. This file
    // holds 16 MB of one-pixel runs that never end their row.
    std::string bytes = test::bmp_header(100, 100, 8, 1);
    test::put_le(bytes, 10, 54 + 1024, 4);
    std::string palette(1024, '\0');
    palette[4 * 7 + 2] = char(0xFF);  // colour 7: red
    bytes += palette;
    for (int k = 0; k < (8 << 20); ++k) bytes += std::string("\x01\x07", 2);
    test::write_bytes(dir.file("sans_fin.bmp"), bytes);
    const std::uint64_t before = test::bytes_read_by_the_process();
    const auto value_read = open(dir.file("sans_fin.bmp"), colours::white);
    EXPECT_LT(test::bytes_read_by_the_process() - before, 256u * 1024);
    // What the codes define is drawn; the rest of the picture is the background.
    EXPECT_EQ(value_read.message, "");
    EXPECT_EQ(test::span_count(value_read.image, colours::red), 100);
    EXPECT_EQ(test::span_count(value_read.image, colours::white), 100 * 99);
}

TEST_F(LargeBmp, APictureOfTheLargestSizeOpensAndOnlyThePartDrawnIsRead) {
    // 16384 × 16384 at 32 bits, a gigabyte stored from the bottom up: the picture's top rows,
    // the last of the file, hold a pattern; the rest is a hole that reads as zeros.
    constexpr int n = 16384;
    constexpr std::uint64_t step = std::uint64_t(n) * 4;
    auto expected = [](int x, int y) { return rgb(x * 4, y * 6, (x ^ y) & 0xFF); };
    std::string end(static_cast<std::size_t>(step) * 40, '\0');
    for (int y = 0; y < 40; ++y)  // picture row y is file row n-1-y
        for (int x = 0; x < 64; ++x) {
            const Colour c = expected(x, y);
            const std::size_t i = static_cast<std::size_t>((39 - y) * step) + 4 * std::size_t(x);
            end[i] = char(blue_of(c));
            end[i + 1] = char(green_of(c));
            end[i + 2] = char(red_of(c));
        }
    const std::string path = dir.file("geante.bmp");
    test::sparse_file(path, test::bmp_header(n, n, 32), 54 + step * n, end);
    for (bool history : {false, true}) {
        e.parts().image.set_brush_colour(colours::white);
        e.parts().image.fill_rect({0, 0, 60, 40});
        const std::uint64_t before = test::bytes_read_by_the_process();
        if (history) {
            e.parts().history.draw_file(path);
        } else {
            pf.open_paths = {path};
            e.controls().open_button.click();
        }
        EXPECT_LT(test::bytes_read_by_the_process() - before, 64u * 1024);
        int wrong = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) wrong += e.parts().image.pixel(x, y) != expected(x, y);
        EXPECT_EQ(wrong, 0) << (history ? "history" : "Ouvrir");
    }
}

}  // namespace
}  // namespace velimo
