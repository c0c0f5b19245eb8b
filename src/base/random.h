// SPDX-License-Identifier: GPL-3.0-or-later
// random_below(n): the one process-wide generator, uniform in 0 .. n−1, 0 for n ≤ 0.
#pragma once

#include <cstdint>

namespace velimo {

int random_below(int n);
// Seeds the generator from the clock (start-up and every melody).
void seed_from_clock();
// Seeds the generator with a fixed value (tests, benchmarks).
void set_seed(std::uint32_t seed);
// From now on seed_from_clock() seeds with this value instead of the clock (tests); 0 restores
// the clock.
void replace_clock(std::uint32_t seed);

}  // namespace velimo
