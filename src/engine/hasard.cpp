// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/hasard.h"

#include <chrono>
#include <random>

namespace velimo {

namespace {
std::mt19937& generateur() {
    static std::mt19937 g(5489u);
    return g;
}
}  // namespace

int hasard(int n) {
    if (n <= 0) return 0;
    // Multiply-shift: uniform over 0 .. n−1 up to 2^-32, one draw per call.
    return static_cast<int>((static_cast<std::uint64_t>(generateur()()) * std::uint64_t(n)) >> 32);
}

namespace {
std::uint32_t graine_fixe = 0;
}  // namespace

void remplace_horloge(std::uint32_t graine) {
    graine_fixe = graine;
}

void graine_horloge() {
    if (graine_fixe != 0) {
        generateur().seed(graine_fixe);
        return;
    }
    const auto t = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    generateur().seed(static_cast<std::uint32_t>(t ^ (t >> 32)));
}

void fixe_graine(std::uint32_t graine) {
    generateur().seed(graine);
}

}  // namespace velimo
