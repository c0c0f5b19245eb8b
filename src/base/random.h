// SPDX-License-Identifier: GPL-3.0-or-later
// random_below(n): the one process-wide generator, uniform in 0 .. n−1, 0 for n ≤ 0.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace velimo {

int random_below(int n);
// Seeds the generator from the clock (start-up and every melody); the seed used.
std::uint32_t seed_from_clock();
// Seeds the generator with a fixed value (tests, benchmarks).
void set_seed(std::uint32_t seed);
// From now on seed_from_clock() seeds with this value instead of the clock (tests); 0 restores
// the clock.
void replace_clock(std::uint32_t seed);

// Where seed_from_clock() takes its seed: given the clock's (or the replaced clock's) seed, it
// returns the one to use. A replay of the drawing's journal gives the recorded seeds back.
// Empty: the clock's seed as it is.
using SeedSource = std::function<std::uint32_t(std::uint32_t clock_seed)>;

// The generator's whole state with its seed source: a replay runs beside the live drawing on
// a state of its own, so that neither draws the other's numbers.
struct RandomState {
    std::mt19937 generator{5489u};
    SeedSource source;
};
// Puts `s` in place of the process's state and returns the state it replaces.
RandomState exchange_random(RandomState s);

// The generator's state as it is now, as text (a checkpoint of the drawing), and back; the
// way back returns false, changing nothing, when the text is not a generator's state.
std::string random_generator_state();
bool set_random_generator_state(const std::string& text);

}  // namespace velimo
