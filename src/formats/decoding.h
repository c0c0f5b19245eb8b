// SPDX-License-Identifier: GPL-3.0-or-later
// What the picture readers share: the largest picture they open, the part of it they keep,
// and how a sample becomes one of the picture's 8-bit channels.
//
// A sample of n bits is scaled to 8 bits by rounding v × 255 / (2ⁿ − 1) to the nearest
// integer, whatever n is (1 to 32 bits): white stays white, and a 5-bit 31 reads 255, not
// 248. A sample with an alpha (coverage) a of the same maximum m is drawn over the background
// colour b: round((255·c·a + b·m·(m − a)) / m²), exactly, in integers. With m odd there is
// never a tie to break. Every pixel a file leaves undefined (skipped by a compressed bitmap,
// a colour index beyond the palette) is the background colour.
#pragma once

#include <algorithm>
#include <cstdint>

#include "base/colour.h"
#include "pixels/picture.h"

namespace velimo {

// The largest picture the readers open, in pixels each way; a larger one raises
// "Image trop grande (maximum 16384 × 16384)".
constexpr int kMaxSide = 16384;

// The part of a file's picture a reader keeps: its top-left corner, at most this size (the
// picture it is drawn on, clipped as drawing clips). What lies beyond is not kept, and is not
// decoded at all where the format allows skipping it.
struct Crop {
    int width = kMaxSide;
    int height = kMaxSide;
};

// A sample of `bits` bits (1 to 32) as 8 bits, rounded to nearest.
constexpr std::uint32_t to_8_bits(std::uint32_t v, int bits) {
    const std::uint64_t m = (std::uint64_t(1) << bits) - 1;
    return static_cast<std::uint32_t>((std::uint64_t(v) * 510 + m) / (2 * m));
}

// A sample c of coverage a (both 0 to m, m ≤ 65535) over the background sample b (0 to 255),
// as 8 bits, rounded to nearest.
constexpr std::uint32_t over_background(std::uint32_t c, std::uint32_t a, std::uint32_t b,
                                        std::uint32_t m) {
    const std::uint64_t mm = std::uint64_t(m) * m;
    const std::uint64_t n = 255 * std::uint64_t(c) * a + std::uint64_t(b) * m * (m - a);
    return static_cast<std::uint32_t>((2 * n + mm) / (2 * mm));
}

// A pixel as the picture holds it (0xFFRRGGBB) from 8-bit channels.
constexpr std::uint32_t pixel_rgb(std::uint32_t r, std::uint32_t v, std::uint32_t b) {
    return 0xFF000000u | (r << 16) | (v << 8) | b;
}

// 8-bit channels r, v, b of coverage a (0 to 255) over the background pixel `background`.
constexpr std::uint32_t pixel_over_background(std::uint32_t r, std::uint32_t v, std::uint32_t b,
                                              std::uint32_t a, std::uint32_t background) {
    if (a == 255) return pixel_rgb(r, v, b);
    if (a == 0) return background;
    return pixel_rgb(over_background(r, a, (background >> 16) & 0xFF, 255),
                     over_background(v, a, (background >> 8) & 0xFF, 255),
                     over_background(b, a, background & 0xFF, 255));
}

// The picture a reader fills: the part of a w × h file that the frame keeps, every pixel the
// background colour until the file defines it.
inline Picture cropped_picture(std::int64_t w, std::int64_t h, Crop crop, Colour background) {
    const std::int64_t l = std::clamp<std::int64_t>(w, 0, std::max(crop.width, 0));
    const std::int64_t t = std::clamp<std::int64_t>(h, 0, std::max(crop.height, 0));
    return Picture(static_cast<int>(l), static_cast<int>(t), background);
}

}  // namespace velimo
