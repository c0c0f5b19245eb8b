// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG pictures: what "Sauve" writes, and what "Ouvrir" reads of files made here by libjpeg in
// every variant it writes, against libjpeg's own decode of the whole file.
#include <gtest/gtest.h>

#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <cstdlib>
#include <string>
#include <vector>

#include "base/error.h"
#include "formats/picture_files.h"
#include "support/editor_fixture.h"
#include "support/made_pictures.h"
#include "support/pictures.h"
#include "support/suites.h"
#include "support/temp_dir.h"

namespace velimo {
namespace {

// A sample of channel c at (x, y): gradients and a texture, so that every block differs.
unsigned sample(int x, int y, int c) {
    return unsigned(x * (3 + c) + y * (5 + 2 * c) + ((x * y) >> 3) * (c + 1)) & 255u;
}

struct Making {
    const char* name;
    int width, height;
    J_COLOR_SPACE input = JCS_RGB;       // JCS_RGB, JCS_GRAYSCALE or JCS_CMYK
    J_COLOR_SPACE stored = JCS_UNKNOWN;  // the file's colours, when not libjpeg's default
    int h = 1, v = 1;                    // the first channel's sampling factors
    bool progressive = false;
    bool arithmetic = false;
    int restart_rows = 0;
    bool adobe = true;  // the Adobe marker, which CMYK files carry
    std::vector<jpeg_scan_info> scans = {};
};

// libjpeg's file of the samples above.
std::string make_jpeg(const Making& m) {
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = JDIMENSION(m.width);
    c.image_height = JDIMENSION(m.height);
    c.in_color_space = m.input;
    c.input_components = m.input == JCS_GRAYSCALE ? 1 : m.input == JCS_CMYK ? 4 : 3;
    jpeg_set_defaults(&c);
    if (m.stored != JCS_UNKNOWN) jpeg_set_colorspace(&c, m.stored);
    jpeg_set_quality(&c, 85, TRUE);
    c.comp_info[0].h_samp_factor = m.h;
    c.comp_info[0].v_samp_factor = m.v;
    for (int k = 1; k < c.num_components; ++k)
        c.comp_info[k].h_samp_factor = c.comp_info[k].v_samp_factor = 1;
    if (m.progressive) jpeg_simple_progression(&c);
    if (!m.scans.empty()) {
        c.scan_info = m.scans.data();
        c.num_scans = int(m.scans.size());
    }
    c.arith_code = m.arithmetic;
    c.restart_in_rows = m.restart_rows;
    c.write_Adobe_marker = m.adobe;
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(std::size_t(m.width) * c.input_components);
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x)
            for (int k = 0; k < c.input_components; ++k)
                row[std::size_t(x) * c.input_components + k] = JSAMPLE(sample(x, y, k));
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string bytes(reinterpret_cast<char*>(out), size);
    std::free(out);
    return bytes;
}

// libjpeg's decode of the whole file, as RGB; CMYK made RGB as the program does: each colour
// times the black's complement, Adobe's files being stored inverted.
Picture libjpeg_decode(const std::string& bytes) {
    jpeg_decompress_struct d{};
    jpeg_error_mgr errors{};
    d.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&d, TRUE);
    const bool cmyk = d.jpeg_color_space == JCS_CMYK || d.jpeg_color_space == JCS_YCCK;
    d.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&d);
    Picture p(int(d.output_width), int(d.output_height));
    std::vector<JSAMPLE> row(std::size_t(d.output_width) * d.output_components);
    for (int y = 0; y < p.height(); ++y) {
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&d, &r, 1);
        for (int x = 0; x < p.width(); ++x) {
            const JSAMPLE* s = row.data() + std::size_t(x) * d.output_components;
            if (!cmyk) {
                p.set_pixel(x, y, rgb(s[0], s[1], s[2]));
                continue;
            }
            const unsigned k = d.saw_Adobe_marker ? s[3] : 255u - s[3];
            auto channel = [&](unsigned ink) {
                return int(((d.saw_Adobe_marker ? ink : 255u - ink) * k + 127) / 255);
            };
            p.set_pixel(x, y, rgb(channel(s[0]), channel(s[1]), channel(s[2])));
        }
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return p;
}

Picture top_left(const Picture& p, int w, int h) {
    Picture part(std::min(w, p.width()), std::min(h, p.height()));
    part.draw(0, 0, p);
    return part;
}

// One scan per coefficient band of each channel after the DC scan: a valid progression of
// 1 + 63 × channels scans.
std::vector<jpeg_scan_info> band_scans(int channels) {
    std::vector<jpeg_scan_info> scans;
    jpeg_scan_info dc{};
    dc.comps_in_scan = channels;
    for (int k = 0; k < channels; ++k) dc.component_index[k] = k;
    scans.push_back(dc);
    for (int k = 0; k < channels; ++k)
        for (int band = 1; band < 64; ++band) {
            jpeg_scan_info s{};
            s.comps_in_scan = 1;
            s.component_index[0] = k;
            s.Ss = band;
            s.Se = band;
            scans.push_back(s);
        }
    return scans;
}

class JpegFiles : public test::EditorFixture {
protected:
    void SetUp() override { start(60, 40); }
    std::string message(const std::string& path, Crop crop = {}) {
        return test::open(path, colours::white, crop).message;
    }
};

TEST_F(JpegFiles, EveryVariantReadsAsLibjpegDecodesTheWholeFile) {
    const std::vector<Making> cases = {
        {"ycc444", 97, 61},
        {"ycc420", 97, 61, JCS_RGB, JCS_UNKNOWN, 2, 2},
        {"ycc422", 97, 61, JCS_RGB, JCS_UNKNOWN, 2, 1},
        {"ycc440", 97, 61, JCS_RGB, JCS_UNKNOWN, 1, 2},
        {"ycc411", 97, 61, JCS_RGB, JCS_UNKNOWN, 4, 1},
        {"grey", 97, 61, JCS_GRAYSCALE},
        {"rgb", 97, 61, JCS_RGB, JCS_RGB},
        {"progressive", 97, 61, JCS_RGB, JCS_UNKNOWN, 2, 2, true},
        {"arithmetic", 97, 61, JCS_RGB, JCS_UNKNOWN, 2, 2, false, true},
        {"restarts", 97, 61, JCS_RGB, JCS_UNKNOWN, 2, 2, false, false, 1},
        {"cmyk", 97, 61, JCS_CMYK},
        {"ycck", 97, 61, JCS_CMYK, JCS_YCCK, 2, 2},
        {"cmyk without Adobe's marker", 97, 61, JCS_CMYK, JCS_UNKNOWN, 1, 1, false, false, 0,
         false},
        {"wide", 1000, 9, JCS_RGB, JCS_UNKNOWN, 2, 2},
        {"tall", 5, 700, JCS_RGB, JCS_UNKNOWN, 2, 2, true},
    };
    for (const Making& m : cases) {
        const std::string bytes = make_jpeg(m);
        const std::string path = dir.file("image.jpg");
        test::write_bytes(path, bytes);
        const Picture whole = libjpeg_decode(bytes);
        ASSERT_EQ(whole.width(), m.width) << m.name;
        // Whole, and cut at block edges and beside them, as the picture's size cuts it.
        const int w = m.width, h = m.height;
        for (const Crop crop :
             {Crop{}, Crop{1, 1}, Crop{w - 1, h - 1}, Crop{7, 7}, Crop{8, 8}, Crop{15, 9},
              Crop{16, 16}, Crop{17, 17}, Crop{33, h}, Crop{w, 1}, Crop{w + 10, h + 10}}) {
            const auto value_read = test::open(path, colours::white, crop);
            ASSERT_EQ(value_read.message, "") << m.name;
            EXPECT_EQ(test::difference(value_read.image, top_left(whole, crop.width, crop.height)),
                      "")
                << m.name << " in " << crop.width << " x " << crop.height;
        }
    }
}

TEST_F(JpegFiles, SavedPicturesAreBaselineWithColoursAtFullResolution) {
    // Gradients, and a red line one pixel wide across a black band.
    Picture p(97, 61);
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 97; ++x) p.set_pixel(x, y, rgb(x * 2, y * 4, 255 - x - y));
    for (int x = 0; x < 97; ++x)
        for (int y = 40; y < 61; ++y) p.set_pixel(x, y, y == 50 ? colours::red : colours::black);
    const std::string path = dir.file("dessin.jpg");
    write_picture(p, path, true);
    const std::string bytes = test::contents(path);

    jpeg_decompress_struct d{};
    jpeg_error_mgr errors{};
    d.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    ASSERT_EQ(jpeg_read_header(&d, TRUE), JPEG_HEADER_OK);
    EXPECT_EQ(d.image_width, 97u);
    EXPECT_EQ(d.image_height, 61u);
    EXPECT_FALSE(d.progressive_mode);
    EXPECT_FALSE(d.arith_code);
    EXPECT_EQ(d.jpeg_color_space, JCS_YCbCr);
    ASSERT_EQ(d.num_components, 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(d.comp_info[k].h_samp_factor, 1) << k;
        EXPECT_EQ(d.comp_info[k].v_samp_factor, 1) << k;
    }
    jpeg_destroy_decompress(&d);

    // Read back as libjpeg reads it, and close to the picture.
    const Picture back = read_picture(path, colours::black);
    EXPECT_EQ(test::difference(back, libjpeg_decode(bytes)), "");
    EXPECT_EQ(test::difference(top_left(back, 97, 40), top_left(p, 97, 40), 6), "");
    // The line keeps its colour: red, not the pink or the dark red of halved colours.
    for (int x = 2; x < 95; ++x) {
        const Colour c = back.pixel(x, 50);
        EXPECT_GE(red_of(c), 215) << x;
        EXPECT_LE(green_of(c), 40) << x;
        EXPECT_LE(blue_of(c), 40) << x;
    }
}

TEST_F(JpegFiles, OnlyTheRowsAndColumnsKeptAreDecodedAndRead) {
    // 2000 × 2000 of texture: megabytes of data, of which a 60 × 40 frame needs the start.
    const std::string bytes = make_jpeg({"large", 2000, 2000});
    ASSERT_GT(bytes.size(), 2'000'000u);
    const std::string path = dir.file("grande.jpg");
    test::write_bytes(path, bytes);
    const std::uint64_t before = test::bytes_read_by_the_process();
    pf.open_paths = {path};
    e.controls().open_button.click();
    EXPECT_LT(test::bytes_read_by_the_process() - before, bytes.size() / 20);
    const Picture whole = libjpeg_decode(bytes);
    EXPECT_EQ(test::difference(e.parts().image, top_left(whole, 60, 40)), "");
}

TEST_F(JpegFiles, APictureLargerThanTheReadersOpenIsSaidSoFromItsHeader) {
    const std::string small = make_jpeg({"small", 16, 16});
    std::size_t sof = 0;
    while (!(small[sof] == char(0xFF) && small[sof + 1] == char(0xC0))) ++sof;
    struct Case {
        int w, h;
        std::string why;
    };
    const std::string path = dir.file("grande.jpg");
    for (const auto& c : std::vector<Case>{
             {16385, 16, "a 16385 × 16 pixels."},
             {16, 16385, "a 16 × 16385 pixels."},
             {65535, 65535, "a 65535 × 65535 pixels."},
             // The largest: decoded, until its data ends after a block.
             {16384, 16384, ""},
         }) {
        std::string bytes = small;
        bytes[sof + 5] = char(c.h >> 8);
        bytes[sof + 6] = char(c.h & 0xFF);
        bytes[sof + 7] = char(c.w >> 8);
        bytes[sof + 8] = char(c.w & 0xFF);
        test::write_bytes(path, bytes);
        const std::string expected =
            c.why.empty()
                ? "Image JPEG incorrecte : le fichier " + path + " est tronqué."
                : "Image trop grande (maximum 16384 × 16384) : le fichier " + path + " " + c.why;
        EXPECT_EQ(message(path, {60, 40}), expected) << c.w << " x " << c.h;
    }
}

TEST_F(JpegFiles, AProgressionOfMoreScansThanEncodersMakeIsRefused) {
    // 64 scans for one channel: read; 190 for three: refused before they are all gone over.
    Making grey{"grey", 40, 24, JCS_GRAYSCALE};
    grey.scans = band_scans(1);
    const std::string grey_bytes = make_jpeg(grey);
    const std::string path = dir.file("balayages.jpg");
    test::write_bytes(path, grey_bytes);
    const auto value_read = test::open(path, colours::white);
    EXPECT_EQ(value_read.message, "");
    EXPECT_EQ(test::difference(value_read.image, libjpeg_decode(grey_bytes)), "");

    Making colour{"colour", 40, 24};
    colour.scans = band_scans(3);
    test::write_bytes(path, make_jpeg(colour));
    EXPECT_EQ(message(path), "Image JPEG incorrecte : le fichier " + path +
                                 " est une variante d'image JPEG que Velimo ne lit pas.");
}

}  // namespace
}  // namespace velimo
