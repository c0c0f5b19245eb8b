// SPDX-License-Identifier: GPL-3.0-or-later
// One heavy stroke replayed through the real main window, and the same stroke through the
// engine alone: the share of an event that goes to drawing rather than presenting. The end of
// a stroke through the window, with the history written to a disk, to nothing, or to a slow
// device.
#pragma once

#include <benchmark/benchmark.h>

namespace velimo::bench {

// Median-friendly: each iteration is one pointer move of the recorded stroke, processed
// through to the paint of what it touched.
void trait_fenetre(benchmark::State& state, int largeur, int hauteur);
// The same moves, drawn by the engine alone.
void trait_moteur(benchmark::State& state, int largeur, int hauteur);

// Where the history's pictures go in the release rows: the history directory on the disk
// (a temporary directory), nowhere (the BMP bytes made and dropped), or a slow device (the
// file written, then 25 ms for each MiB: 40 MiB/s, a slow memory card or a network home).
enum class Disque { reel, jete, lent };
// Manual time: each iteration draws a stroke of ten moves (not timed), then times its
// release event through the window, processed through to its paint; the counter mediane_ms
// is the median release.
void relachement_fenetre(benchmark::State& state, int largeur, int hauteur, Disque disque);

}  // namespace velimo::bench
