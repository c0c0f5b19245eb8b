// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/random.h"

#include <chrono>
#include <sstream>
#include <utility>

namespace velimo {

namespace {
RandomState& state() {
    static RandomState s;
    return s;
}
std::uint32_t fixed_seed = 0;
}  // namespace

int random_below(int n) {
    if (n <= 0) return 0;
    // Multiply-shift: uniform over 0 .. n−1 up to 2^-32, one draw per call.
    return static_cast<int>((static_cast<std::uint64_t>(state().generator()) * std::uint64_t(n)) >>
                            32);
}

void replace_clock(std::uint32_t seed) {
    fixed_seed = seed;
}

std::uint32_t seed_from_clock() {
    std::uint32_t seed = fixed_seed;
    if (seed == 0) {
        const auto t = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        seed = static_cast<std::uint32_t>(t ^ (t >> 32));
    }
    if (state().source) seed = state().source(seed);
    state().generator.seed(seed);
    return seed;
}

void set_seed(std::uint32_t seed) {
    state().generator.seed(seed);
}

RandomState exchange_random(RandomState s) {
    return std::exchange(state(), std::move(s));
}

std::string random_generator_state() {
    std::ostringstream out;
    out << state().generator;
    return out.str();
}

bool set_random_generator_state(const std::string& text) {
    // The generator's words, 32 bits each, then its position among them: nothing else.
    constexpr std::size_t kWords = std::mt19937::state_size;
    std::istringstream tokens(text);
    std::size_t count = 0;
    for (std::string t; tokens >> t; ++count) {
        if (t.size() > 10 || t.find_first_not_of("0123456789") != std::string::npos) return false;
        const unsigned long long v = std::stoull(t);
        if (v > (count < kWords ? 0xFFFFFFFFull : kWords)) return false;
    }
    if (count != kWords + 1) return false;
    std::istringstream in(text);
    std::mt19937 g;
    in >> g;
    if (in.fail()) return false;
    state().generator = g;
    return true;
}

}  // namespace velimo
