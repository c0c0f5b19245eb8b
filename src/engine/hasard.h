// SPDX-License-Identifier: GPL-3.0-or-later
// hasard(n): the one process-wide generator, uniform in 0 .. n−1, 0 for n ≤ 0.
#pragma once

#include <cstdint>

namespace velimo {

int hasard(int n);
// Seeds the generator from the clock (start-up and every melody).
void graine_horloge();
// Seeds the generator with a fixed value (tests, benchmarks).
void fixe_graine(std::uint32_t graine);
// From now on graine_horloge() seeds with this value instead of the clock (tests); 0 restores
// the clock.
void remplace_horloge(std::uint32_t graine);

}  // namespace velimo
