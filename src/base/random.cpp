// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/random.h"

#include <chrono>
#include <random>

namespace velimo {

namespace {
std::mt19937& generator() {
    static std::mt19937 g(5489u);
    return g;
}
}  // namespace

int random_below(int n) {
    if (n <= 0) return 0;
    // Multiply-shift: uniform over 0 .. n−1 up to 2^-32, one draw per call.
    return static_cast<int>((static_cast<std::uint64_t>(generator()()) * std::uint64_t(n)) >> 32);
}

namespace {
std::uint32_t fixed_seed = 0;
}  // namespace

void replace_clock(std::uint32_t seed) {
    fixed_seed = seed;
}

void seed_from_clock() {
    if (fixed_seed != 0) {
        generator().seed(fixed_seed);
        return;
    }
    const auto t = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    generator().seed(static_cast<std::uint32_t>(t ^ (t >> 32)));
}

void set_seed(std::uint32_t seed) {
    generator().seed(seed);
}

}  // namespace velimo
