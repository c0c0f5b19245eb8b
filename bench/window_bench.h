// SPDX-License-Identifier: GPL-3.0-or-later
// One heavy stroke replayed through the real main window, and the same stroke through the
// engine alone: the share of an event that goes to drawing rather than presenting.
#pragma once

#include <benchmark/benchmark.h>

namespace velimo::bench {

// Median-friendly: each iteration is one pointer move of the recorded stroke, processed
// through to the paint of what it touched.
void stroke_in_window(benchmark::State& state, int width, int height);
// The same moves, drawn by the engine alone.
void stroke_in_engine(benchmark::State& state, int width, int height);

}  // namespace velimo::bench
