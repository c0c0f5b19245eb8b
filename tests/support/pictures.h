// SPDX-License-Identifier: GPL-3.0-or-later
// Picture helpers for tests.
#pragma once

#include <cstdint>
#include <random>

#include "engine/picture.h"

namespace velimo::test {

inline int compte(const Picture& p, Couleur c) {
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
inline Picture picture_aleatoire(int w, int h, std::uint32_t graine) {
    Picture p(w, h);
    std::mt19937 g(graine);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.set_pixel(x, y, g() & 0xFFFFFF);
    p.take_dirty();
    return p;
}

}  // namespace velimo::test
