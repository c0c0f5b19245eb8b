// SPDX-License-Identifier: GPL-3.0-or-later
// Rounding to the nearest integer, halves to even, as every conversion of a coordinate or a
// colour component to an integer is done.
#pragma once

namespace velimo {

// The nearest integer, halves to even, kept within ±2^30 (far beyond any picture). Adding
// and taking off 1.5 × 2^63 rounds in the current mode, to nearest, ties to even, in the
// 64-bit mantissa, without the cost of nearbyintl.
inline int round_half_even(long double v) {
    constexpr long double kBound = 1 << 30;
    constexpr long double kMagic = 0x1.8p63L;
    if (!(v == v)) return 0;
    if (v >= kBound) return 1 << 30;
    if (v <= -kBound) return -(1 << 30);
    return static_cast<int>((v + kMagic) - kMagic);
}

}  // namespace velimo
