// SPDX-License-Identifier: GPL-3.0-or-later
// Colour values as the program stores them: $00BBGGRR, red in the low byte, top byte 0. This is
// the order of the settings file and of every colour rule; the picture keeps its pixels in
// its own order and converts where a colour crosses it.
#pragma once

#include <cstdint>

namespace velimo {

using Colour = std::uint32_t;

constexpr Colour rgb(int r, int v, int b) {
    return static_cast<Colour>((r & 0xFF) | ((v & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int red_of(Colour c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int green_of(Colour c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int blue_of(Colour c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

// The named colours of the window's design.
namespace colours {
constexpr Colour black = 0x000000;
constexpr Colour white = 0xFFFFFF;
constexpr Colour green = 0x008000;
constexpr Colour aqua = 0xFFFF00;
constexpr Colour red = 0x0000FF;
constexpr Colour olive = 0x008080;
constexpr Colour silver = 0xC0C0C0;
constexpr Colour grey = 0x808080;
constexpr Colour maroon = 0x000080;
constexpr Colour purple = 0x800080;
constexpr Colour navy = 0x800000;
constexpr Colour window_text = 0x000000;
}  // namespace colours

// What a pixel read outside the picture yields: equal to no colour.
constexpr Colour no_colour = 0xFFFFFFFF;

}  // namespace velimo
