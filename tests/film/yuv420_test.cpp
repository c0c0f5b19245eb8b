// SPDX-License-Identifier: GPL-3.0-or-later
#include "film/yuv420.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace velimo {
namespace {

// The exact values, before rounding.
struct Exact {
    double y, u, v;
};
// Limited range BT.709: luma covers 16 to 235 and chroma 16 to 240. For pure blue, b - luma is
// 0.9278 × 255, and dividing by 2 × 0.9278 × 255 leaves one half, so u = 128 + 112 = 240.
Exact exact(double r, double g, double b) {
    // kg is what the other two weights leave of 1, so a grey has its own value as luma and both
    // chroma values at 128.
    const double kr = 0.2126, kb = 0.0722, kg = 1 - kr - kb;
    const double luma = kr * r + kg * g + kb * b;
    return {16 + 219 * luma / 255, 128 + 224 * (b - luma) / (2 * (1 - kb)) / 255,
            128 + 224 * (r - luma) / (2 * (1 - kr)) / 255};
}

// Planes of a w × h picture (even sizes).
struct Planes {
    int w, h;
    std::vector<std::uint8_t> y, u, v;
    // The chroma planes have half the width and half the height: a 4 × 4 picture has 16 luma
    // values and 4 in each of u and v. w and h are declared first because the plane sizes are
    // computed from them.
    Planes(int w_, int h_)
        : w(w_), h(h_), y(std::size_t(w) * h), u(std::size_t(w / 2) * (h / 2)), v(u.size()) {}
    // Points into the vectors, so the result must not outlive this object.
    Yuv420Planes output() { return {y.data(), w, u.data(), w / 2, v.data(), w / 2}; }
    bool operator==(const Planes&) const = default;
};

std::uint32_t pixel(int r, int g, int b) {
    return 0xFF000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

TEST(Yuv420, EveryColoursLumaIsTheExactValueRounded) {
    // The 16 777 216 colours as a 4096 × 4096 picture; a value within a hundredth of a level
    // of the exact one, so the nearest level but where the exact value is within a hundredth
    // of a half.
    constexpr int kSide = 4096;
    std::vector<std::uint32_t> p(std::size_t(kSide) * kSide);
    // The index is itself the colour, so below i gives back the red, green and blue that were
    // converted.
    for (std::uint32_t i = 0; i < p.size(); ++i) p[i] = i;
    Planes s(kSide, kSide);
    rgb32_to_yuv420(p.data(), kSide, kSide, kSide, s.output());
    int faults = 0;
    // Stops after ten faults, as a wrong coefficient would otherwise report millions.
    for (std::uint32_t i = 0; i < p.size() && faults < 10; ++i) {
        const double y = exact((i >> 16) & 255, (i >> 8) & 255, i & 255).y;
        // Half a level for the rounding and a hundredth for the converter's own arithmetic.
        if (std::abs(s.y[i] - y) > 0.51) {
            ADD_FAILURE() << std::hex << i << std::dec << ": " << int(s.y[i]) << " for " << y;
            ++faults;
        }
    }
}

TEST(Yuv420, ChromaIsTheExactValueOfTheMeanOfFourPixelsRounded) {
    // Every block of the eight extreme colours, and random blocks.
    std::vector<std::array<std::uint32_t, 4>> blocks;
    // k holds four digits in base 8, one colour per pixel: k = 10 is 12 in octal, so pixel 0 has
    // colour 2 (green) and pixel 1 has colour 1 (red).
    for (int k = 0; k < 8 * 8 * 8 * 8; ++k) {
        std::array<std::uint32_t, 4> b;
        for (int j = 0; j < 4; ++j) {
            const int c = (k >> (3 * j)) & 7;
            b[j] = pixel(c & 1 ? 255 : 0, c & 2 ? 255 : 0, c & 4 ? 255 : 0);
        }
        blocks.push_back(b);
    }
    std::mt19937 g(2024);
    // The random top byte stays in, as it must not affect the result.
    auto h = [&] { return static_cast<std::uint32_t>(g()); };
    for (int k = 0; k < 200000; ++k) blocks.push_back({h(), h(), h(), h()});
    // The blocks side by side in a picture two rows high.
    const int w = 2 * static_cast<int>(blocks.size());
    std::vector<std::uint32_t> p(std::size_t(w) * 2);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        // Pixels 0 and 1 of a block lie in the upper row and 2 and 3 below them, w further on, so
        // block k gives chroma sample k.
        p[2 * k] = blocks[k][0];
        p[2 * k + 1] = blocks[k][1];
        p[w + 2 * k] = blocks[k][2];
        p[w + 2 * k + 1] = blocks[k][3];
    }
    Planes s(w, 2);
    rgb32_to_yuv420(p.data(), w, w, 2, s.output());
    int faults = 0;
    for (std::size_t k = 0; k < blocks.size() && faults < 10; ++k) {
        double red = 0, green = 0, blue = 0;
        for (std::uint32_t q : blocks[k]) {
            red += ((q >> 16) & 255) / 4.0;
            green += ((q >> 8) & 255) / 4.0;
            blue += (q & 255) / 4.0;
        }
        const Exact e = exact(red, green, blue);
        if (std::abs(s.u[k] - e.u) > 0.51 || std::abs(s.v[k] - e.v) > 0.51) {
            ADD_FAILURE() << k << ": " << int(s.u[k]) << ", " << int(s.v[k]) << " for " << e.u
                          << ", " << e.v;
            ++faults;
        }
    }
}

TEST(Yuv420, TheLimitedRangeOfEveryPlayer) {
    // Black, white and the primaries as BT.709 has them; the top byte is not read.
    struct Case {
        std::uint32_t pixel;
        int y, u, v;
    };
    // For red, y = 16 + 219 × 0.2126 = 62.6, stored as 63, and u = 128 - 224 × 0.2126 / 1.8556 =
    // 102.3, stored as 102.
    const Case cases[] = {
        {0xFF000000, 16, 128, 128},  {0x00000000, 16, 128, 128}, {0xFFFFFFFF, 235, 128, 128},
        {0x00FFFFFF, 235, 128, 128}, {0xFFFF0000, 63, 102, 240}, {0xFF00FF00, 173, 42, 26},
        {0xFF0000FF, 32, 240, 118},
    };
    for (const Case& c : cases) {
        // Four equal pixels, so their mean is the colour itself.
        const std::uint32_t p[4] = {c.pixel, c.pixel, c.pixel, c.pixel};
        Planes s(2, 2);
        rgb32_to_yuv420(p, 2, 2, 2, s.output());
        EXPECT_EQ(s.y, std::vector<std::uint8_t>(4, std::uint8_t(c.y))) << std::hex << c.pixel;
        EXPECT_EQ(s.u[0], c.u) << std::hex << c.pixel;
        EXPECT_EQ(s.v[0], c.v) << std::hex << c.pixel;
    }
}

TEST(Yuv420, AnOddPictureIsConvertedAsIfItsLastColumnAndRowWereRepeated) {
    std::mt19937 g(7);
    // Covers both sides odd, then the width alone, then the height alone, and a larger picture
    // with whole blocks before the edges.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{2, 3}, std::pair{37, 21}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const int fw = w + w % 2, fh = h + h % 2;
        std::vector<std::uint32_t> p(std::size_t(w) * h), repeated(std::size_t(fw) * fh);
        for (std::uint32_t& q : p) q = g();
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < fw; ++x)
                repeated[std::size_t(y) * fw + x] =
                    p[std::size_t(std::min(y, h - 1)) * w + std::min(x, w - 1)];
        // Both have the rounded-up size: an odd picture still fills its last luma column and row,
        // and 37 × 21 writes planes for 38 × 22.
        Planes odd(fw, fh), even(fw, fh);
        rgb32_to_yuv420(p.data(), w, w, h, odd.output());
        rgb32_to_yuv420(repeated.data(), fw, fw, fh, even.output());
        EXPECT_TRUE(odd == even);
    }
}

TEST(Yuv420, RowsAreReadAtTheirStride) {
    // A 6 × 4 part of a 10-wide picture, against the same pixels packed.
    std::mt19937 g(11);
    std::vector<std::uint32_t> wide(10 * 4), packed(6 * 4);
    for (std::uint32_t& q : wide) q = g();
    // The part starts at column 3 and ends at column 8, with unrelated pixels on both sides:
    // packed[7], at x = 1 and y = 1, is wide[14].
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) packed[y * 6 + x] = wide[y * 10 + x + 3];
    Planes a(6, 4), b(6, 4);
    // The stride counts pixels, not bytes: the next row starts 10 further on although 6 are
    // converted.
    rgb32_to_yuv420(wide.data() + 3, 10, 6, 4, a.output());
    rgb32_to_yuv420(packed.data(), 6, 6, 4, b.output());
    EXPECT_TRUE(a == b);
}

}  // namespace
}  // namespace velimo
