// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "formats/bmp.h"
#include "formats/picture_files.h"
#include "support/pictures.h"

namespace velimo {
namespace {

TEST(Bmp, EveryDepthAndCompressionOfTheSeedCorpusReads) {
    int files = 0;
    for (const auto& f : std::filesystem::directory_iterator(VELIMO_PICTURE_CORPUS)) {
        const std::string path = f.path().string();
        // BMPs as the history reads them, PNGs and JPEGs as "Ouvrir" does.
        const Picture p = read_format(path) == PictureFormat::bmp
                              ? read_bmp(path)
                              : read_picture(path, colours::black);
        EXPECT_EQ(p.width(), 5) << f.path();
        EXPECT_EQ(p.height(), 3) << f.path();
        ++files;
    }
    EXPECT_GE(files, 20);
    // The 24-bit picture stored from the top down reads the right way up: all green.
    const Picture green = read_bmp(std::string(VELIMO_PICTURE_CORPUS) + "/24bit_top_down.bmp");
    EXPECT_EQ(test::span_count(green, rgb(0, 255, 0)), 15);
}

}  // namespace
}  // namespace velimo
