// SPDX-License-Identifier: GPL-3.0-or-later
// Picture helpers for tests.
#pragma once

#include <cstdint>
#include <random>

#include "pixels/picture.h"

namespace velimo::test {

inline int span_count(const Picture& p, Colour c) {
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) n += p.pixel(x, y) == c;
    return n;
}

inline int differences(const Picture& a, const Picture& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// A picture of random colours, so that any pixel drawn an odd number of times in PenMode::xor_pen
// shows.
inline Picture random_picture(int w, int h, std::uint32_t seed) {
    Picture p(w, h);
    std::mt19937 g(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.set_pixel(x, y, g() & 0xFFFFFF);
    p.take_dirty();
    return p;
}

}  // namespace velimo::test
