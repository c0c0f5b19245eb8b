// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <string>
#include <vector>

#include "base/error.h"
#include "formats/picture_files.h"
#include "support/editor_fixture.h"
#include "support/made_pictures.h"
#include "support/pictures.h"
#include "support/suites.h"

namespace velimo {
namespace {

using test::data;
using test::difference;
using test::open;

// The reference decodes made by tests/data/pngsuite/references.py with an independent decoder:
// a gzip of binary PPM pictures, each after a comment naming its file.
std::map<std::string, Picture> references(const std::string& name) {
    std::string text;
    gzFile f = gzopen(data("pngsuite/" + name).c_str(), "rb");
    if (!f) return {};
    char block[1 << 16];
    for (int n; (n = gzread(f, block, sizeof block)) > 0;) text.append(block, std::size_t(n));
    gzclose(f);
    std::map<std::string, Picture> images;
    std::size_t i = 0;
    auto line = [&] {
        const std::size_t end = text.find('\n', i);
        std::string l = text.substr(i, end - i);
        i = end + 1;
        return l;
    };
    while (i < text.size()) {
        if (line() != "P6") return {};
        const std::string file = line().substr(2);
        int w = 0, h = 0;
        std::sscanf(line().c_str(), "%d %d", &w, &h);
        line();  // 255
        Picture p(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x, i += 3)
                p.line(y)[x] = 0xFF000000u | std::uint32_t(std::uint8_t(text[i])) << 16 |
                               std::uint32_t(std::uint8_t(text[i + 1])) << 8 |
                               std::uint8_t(text[i + 2]);
        images.emplace(file, std::move(p));
    }
    return images;
}

TEST(PngSuite, EveryValidFileEqualsTheIndependentDecodeAndEveryCorruptOneIsRefused) {
    const auto names = test::files("pngsuite/png");
    ASSERT_EQ(names.size(), 175u);
    // Over black, as the issue compares, and over white, so that a transparent pixel cannot
    // pass for a black one.
    for (const auto& [background, file] : {std::pair{colours::black, "references-black.ppm.gz"},
                                           std::pair{colours::white, "references-white.ppm.gz"}}) {
        const auto expected_ones = references(file);
        int valid = 0;
        for (const auto& name : names) {
            const auto value_read = open(data("pngsuite/png/" + name), background);
            if (name[0] == 'x') {
                // The signature's bytes changed (xs*, and the line ends of xcr, xlf): not a
                // PNG; anything else: damaged.
                const bool signature =
                    name[1] == 's' || name.substr(0, 3) == "xcr" || name.substr(0, 3) == "xlf";
                EXPECT_EQ(value_read.message,
                          "Image PNG incorrecte : le fichier " + data("pngsuite/png/" + name) +
                              (signature ? " n'est pas une image PNG." : " est abîmé."))
                    << name;
                continue;
            }
            ++valid;
            const auto a = expected_ones.find(name);
            ASSERT_NE(a, expected_ones.end()) << name;
            EXPECT_EQ(value_read.message, "") << name;
            EXPECT_EQ(difference(value_read.image, a->second), "")
                << name << " over " << std::hex << background;
        }
        EXPECT_EQ(valid, int(expected_ones.size()));
    }
}

class LargePng : public test::EditorFixture {
protected:
    void SetUp() override { start(60, 40); }
};

TEST_F(LargePng, PixelDataBeyondWhatTheHeaderNeedsIsNeverInflated) {
    // 1000 × 1000 gray needs a megabyte of pixel data; each file holds a gigabyte's worth in a
    // megabyte, interlaced or not.
    const std::string zeros(std::size_t(1) << 20, '\0');
    for (const bool interlaced : {false, true}) {
        const std::string bytes = test::repeated_png(1000, 1000, 8, 0, interlaced, zeros, 1024);
        ASSERT_GT(bytes.size(), 500'000u);
        const std::string path = dir.file("bombe.png");
        test::write_bytes(path, bytes);
        for (const Crop crop : {Crop{60, 40}, Crop{1000, 1000}}) {
            const std::uint64_t before = test::bytes_read_by_the_process();
            const auto value_read = test::open(path, colours::white, crop);
            // What the header needs is read and inflated, the rest is not.
            EXPECT_LT(test::bytes_read_by_the_process() - before, bytes.size() / 4) << interlaced;
            EXPECT_EQ(value_read.message, "") << interlaced;
            EXPECT_EQ(value_read.image.width(), crop.width);
            EXPECT_EQ(test::span_count(value_read.image, colours::black), crop.width * crop.height);
        }
    }
    // A skipped chunk may not be a gigabyte either: the file is refused after what a picture
    // of its size could hold.
    std::string ihdr;
    test::put_be32(ihdr, 100);
    test::put_be32(ihdr, 100);
    ihdr += std::string("\x08\0\0\0\0", 5);
    std::string start = std::string("\x89PNG\r\n\x1a\n", 8) + test::png_chunk("IHDR", ihdr);
    test::put_be32(start, 0x7FFFFFFF);
    start += "teXt";
    test::sparse_file(dir.file("texte.png"), start, std::uint64_t(1) << 31);
    const std::uint64_t before = test::bytes_read_by_the_process();
    EXPECT_EQ(test::open(dir.file("texte.png"), colours::black).message,
              "Image PNG incorrecte : le fichier " + dir.file("texte.png") + " est abîmé.");
    EXPECT_LT(test::bytes_read_by_the_process() - before, std::uint64_t(80) << 20);
}

TEST_F(LargePng, PicturesUpToTheLargestSizeOpenAtTheTopLeftAndLargerOnesAreSaidTooLarge) {
    // A photograph's size, 8000 × 6000 RGB: each row is the same gradient, stored as the
    // differences from the pixel on the left (filter 1), so the file stays small.
    std::string row_height(1 + 3 * 8000, '\0');
    row_height[0] = 1;
    row_height[3] = 0x40;
    for (int x = 1; x < 8000; ++x) {
        row_height[1 + 3 * x] = 1;
        row_height[2 + 3 * x] = 3;
    }
    auto expected = [](int x) { return rgb(x & 0xFF, (3 * x) & 0xFF, 0x40); };
    const std::string path = dir.file("photo.png");
    test::write_bytes(path, test::repeated_png(8000, 6000, 8, 2, false, row_height, 6000));
    pf.open_paths = {path};
    e.controls().open_button.click();
    int wrong = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) wrong += e.parts().image.pixel(x, y) != expected(x);
    EXPECT_EQ(wrong, 0);
    // On a screen's worth: every column and row kept is right.
    const auto screen = test::open(path, colours::black, {1920, 1080});
    ASSERT_EQ(screen.message, "");
    ASSERT_EQ(screen.image.width(), 1920);
    ASSERT_EQ(screen.image.height(), 1080);
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x) wrong += screen.image.pixel(x, y) != expected(x);
    EXPECT_EQ(wrong, 0);

    // 16384 × 16384 opens; one more pixel either way is too large, said before anything else.
    const std::string zeros(std::size_t(1) << 20, '\0');
    struct Case {
        std::uint32_t w, h;
        std::string message;
    };
    const std::string too_large = "Image trop grande (maximum 16384 × 16384) : le fichier " + path;
    for (const auto& c : std::vector<Case>{
             {16384, 16384, ""},
             {16385, 1, too_large + " a 16385 × 1 pixels."},
             {1, 16385, too_large + " a 1 × 16385 pixels."},
             {0x7FFFFFFF, 0x7FFFFFFF, too_large + " a 2147483647 × 2147483647 pixels."},
         }) {
        test::write_bytes(path, test::repeated_png(c.w, c.h, 8, 0, false, zeros, 257));
        const auto value_read = test::open(path, colours::white, {60, 40});
        EXPECT_EQ(value_read.message, c.message) << c.w << " x " << c.h;
        if (c.message.empty()) {
            EXPECT_EQ(test::span_count(value_read.image, colours::black), 60 * 40);
        }
    }
}

}  // namespace
}  // namespace velimo
