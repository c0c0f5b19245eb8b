// The sixteen binary raster operations combining the pen colour P with the pixel D.
#pragma once

#include <cstdint>
#include <type_traits>

namespace velimo {

enum TPenMode : std::uint8_t {
    pmBlack = 0,
    pmWhite = 1,
    pmNop = 2,
    pmNot = 3,
    pmCopy = 4,
    pmNotCopy = 5,
    pmMergePenNot = 6,
    pmMaskPenNot = 7,
    pmMergeNotPen = 8,
    pmMaskNotPen = 9,
    pmMerge = 10,
    pmNotMerge = 11,
    pmMask = 12,
    pmNotMask = 13,
    pmXor = 14,
    pmNotXor = 15,
};

template <int M>
constexpr std::uint32_t rop(std::uint32_t p, std::uint32_t d) {
    std::uint32_t r;
    if constexpr (M == pmBlack)
        r = 0;
    else if constexpr (M == pmWhite)
        r = ~0u;
    else if constexpr (M == pmNop)
        r = d;
    else if constexpr (M == pmNot)
        r = ~d;
    else if constexpr (M == pmCopy)
        r = p;
    else if constexpr (M == pmNotCopy)
        r = ~p;
    else if constexpr (M == pmMergePenNot)
        r = p | ~d;
    else if constexpr (M == pmMaskPenNot)
        r = p & ~d;
    else if constexpr (M == pmMergeNotPen)
        r = ~p | d;
    else if constexpr (M == pmMaskNotPen)
        r = ~p & d;
    else if constexpr (M == pmMerge)
        r = p | d;
    else if constexpr (M == pmNotMerge)
        r = ~(p | d);
    else if constexpr (M == pmMask)
        r = p & d;
    else if constexpr (M == pmNotMask)
        r = ~(p & d);
    else if constexpr (M == pmXor)
        r = p ^ d;
    else
        r = ~(p ^ d);
    return r & 0xFFFFFFu;
}

// Calls f with std::integral_constant<int, mode>, so that loops are compiled once per mode
// and the mode is chosen once per call rather than once per pixel.
template <typename F>
decltype(auto) avec_mode(TPenMode mode, F&& f) {
    switch (mode & 15) {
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
inline std::uint32_t applique_mode(TPenMode mode, std::uint32_t p, std::uint32_t d) {
    return avec_mode(mode, [&](auto m) { return rop<decltype(m)::value>(p, d); });
}

}  // namespace velimo
