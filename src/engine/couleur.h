// SPDX-License-Identifier: GPL-3.0-or-later
// Colour values as the program stores them: $00BBGGRR, red in the low byte, top byte 0. This is
// the order of the settings file and of every colour rule; the picture keeps its pixels in
// its own order and converts where a colour crosses it.
#pragma once

#include <cstdint>

namespace velimo {

using Couleur = std::uint32_t;

constexpr Couleur rvb(int r, int v, int b) {
    return static_cast<Couleur>((r & 0xFF) | ((v & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int rouge_de(Couleur c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int vert_de(Couleur c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int bleu_de(Couleur c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

// The named colours of the window's design.
namespace couleurs {
constexpr Couleur noir = 0x000000;
constexpr Couleur blanc = 0xFFFFFF;
constexpr Couleur vert = 0x008000;
constexpr Couleur aqua = 0xFFFF00;
constexpr Couleur rouge = 0x0000FF;
constexpr Couleur olive = 0x008080;
constexpr Couleur argent = 0xC0C0C0;
constexpr Couleur gris = 0x808080;
constexpr Couleur marron = 0x000080;
constexpr Couleur pourpre = 0x800080;
constexpr Couleur marine = 0x800000;
constexpr Couleur texte_fenetre = 0x000000;
}  // namespace couleurs

// What a pixel read outside the picture yields: equal to no colour.
constexpr Couleur couleur_invalide = 0xFFFFFFFF;

}  // namespace velimo
