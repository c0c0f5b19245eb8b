// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's pixels as a film stores them: 4:2:0 YUV, BT.709, limited range (Y 16 to 235,
// U and V 16 to 240), what every player reads.
//
// Each luma sample is its pixel's; each chroma sample is the mean of its 2 × 2 pixels, so that
// a thin line keeps an even colour whichever row or column it lies on. Values are the exact
// ones rounded to the nearest (within 1/100 of a level). A picture of odd width or height
// gives planes one column or row larger, its last column or row repeated.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velimo {

struct Yuv420Planes {
    std::uint8_t* y;
    int y_stride;
    std::uint8_t* u;
    int u_stride;
    std::uint8_t* v;
    int v_stride;
};

// Converts a width × height picture of 0x??RRGGBB words (the top byte is not read), `stride`
// words from one row to the next, into planes of the even size that holds it.
void rgb32_to_yuv420(const std::uint32_t* pixels, std::ptrdiff_t stride, int width, int height,
                     const Yuv420Planes& out);

}  // namespace velimo
