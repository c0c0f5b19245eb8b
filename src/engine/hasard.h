// Random(n): the one process-wide generator, uniform in 0 .. n−1, 0 for n ≤ 0.
#pragma once

#include <cstdint>

namespace velimo {

int Random(int n);
// Seeds the generator from the clock (start-up and every melody).
void Randomize();
// Seeds the generator with a fixed value (tests, benchmarks).
void RandSeed(std::uint32_t graine);
// From now on Randomize() seeds with this value instead of the clock (tests); 0 restores
// the clock.
void fixe_graine_horloge(std::uint32_t graine);

}  // namespace velimo
