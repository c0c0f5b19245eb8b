// SPDX-License-Identifier: GPL-3.0-or-later
// One heavy stroke replayed through the real main window, and the same stroke through the
// engine alone: the share of an event that goes to drawing rather than presenting.
#pragma once

#include <benchmark/benchmark.h>

namespace velimo::bench {

// Median-friendly: each iteration is one pointer move of the recorded stroke, processed
// through to the paint of what it touched.
void trait_fenetre(benchmark::State& state, int largeur, int hauteur);
// The same moves, drawn by the engine alone.
void trait_moteur(benchmark::State& state, int largeur, int hauteur);

}  // namespace velimo::bench
