// SPDX-License-Identifier: GPL-3.0-or-later
// The sixteen binary raster operations combining the pen colour P with the pixel D, on the
// 24 colour bits of pixels held as 0xFFRRGGBB.
#pragma once

#include <cstdint>
#include <type_traits>

namespace velimo {

enum class PenMode : std::uint8_t {
    black = 0,      // 0
    white = 1,      // all bits set
    nop = 2,        // D
    invert = 3,     // not D
    copy = 4,       // P: the normal mode
    not_copy = 5,   // not P
    merge_pen_not,  // P or (not D)
    mask_pen_not,   // P and (not D)
    merge_not_pen,  // (not P) or D
    mask_not_pen,   // (not P) and D
    merge,          // P or D
    not_merge,      // not (P or D)
    mask,           // P and D
    not_mask,       // not (P and D)
    xor_pen,        // P xor D: every rubber band and guide mark
    not_xor_pen,    // not (P xor D)
};

template <int M>
constexpr std::uint32_t rop(std::uint32_t p, std::uint32_t d) {
    constexpr auto mode = static_cast<PenMode>(M);
    std::uint32_t r;
    if constexpr (mode == PenMode::black)
        r = 0;
    else if constexpr (mode == PenMode::white)
        r = ~0u;
    else if constexpr (mode == PenMode::nop)
        r = d;
    else if constexpr (mode == PenMode::invert)
        r = ~d;
    else if constexpr (mode == PenMode::copy)
        r = p;
    else if constexpr (mode == PenMode::not_copy)
        r = ~p;
    else if constexpr (mode == PenMode::merge_pen_not)
        r = p | ~d;
    else if constexpr (mode == PenMode::mask_pen_not)
        r = p & ~d;
    else if constexpr (mode == PenMode::merge_not_pen)
        r = ~p | d;
    else if constexpr (mode == PenMode::mask_not_pen)
        r = ~p & d;
    else if constexpr (mode == PenMode::merge)
        r = p | d;
    else if constexpr (mode == PenMode::not_merge)
        r = ~(p | d);
    else if constexpr (mode == PenMode::mask)
        r = p & d;
    else if constexpr (mode == PenMode::not_mask)
        r = ~(p & d);
    else if constexpr (mode == PenMode::xor_pen)
        r = p ^ d;
    else
        r = ~(p ^ d);
    // On the 24 colour bits; the fourth byte of a pixel stays 255.
    return r | 0xFF000000u;
}

// Calls f with std::integral_constant<int, mode>, so that loops are compiled once per mode
// and the mode is chosen once per call rather than once per pixel.
template <typename F>
decltype(auto) with_mode(PenMode mode, F&& f) {
    switch (static_cast<int>(mode) & 15) {
        case 0:
            return f(std::integral_constant<int, 0>{});
        case 1:
            return f(std::integral_constant<int, 1>{});
        case 2:
            return f(std::integral_constant<int, 2>{});
        case 3:
            return f(std::integral_constant<int, 3>{});
        case 4:
            return f(std::integral_constant<int, 4>{});
        case 5:
            return f(std::integral_constant<int, 5>{});
        case 6:
            return f(std::integral_constant<int, 6>{});
        case 7:
            return f(std::integral_constant<int, 7>{});
        case 8:
            return f(std::integral_constant<int, 8>{});
        case 9:
            return f(std::integral_constant<int, 9>{});
        case 10:
            return f(std::integral_constant<int, 10>{});
        case 11:
            return f(std::integral_constant<int, 11>{});
        case 12:
            return f(std::integral_constant<int, 12>{});
        case 13:
            return f(std::integral_constant<int, 13>{});
        case 14:
            return f(std::integral_constant<int, 14>{});
        default:
            return f(std::integral_constant<int, 15>{});
    }
}

// One pixel through a mode chosen at run time (tests and rare single-pixel paths).
inline std::uint32_t apply_mode(PenMode mode, std::uint32_t p, std::uint32_t d) {
    return with_mode(mode, [&](auto m) { return rop<decltype(m)::value>(p, d); });
}

}  // namespace velimo
