// SPDX-License-Identifier: GPL-3.0-or-later
// One heavy stroke replayed through the real main window, and the same stroke through the
// engine alone: the share of an event that goes to drawing rather than presenting. The end of
// a stroke through the window, with the history written to a disk, to nothing, or to a slow
// device. The same stroke through the editor with its journal and without.
#pragma once

#include <benchmark/benchmark.h>

#include "base/window_mode.h"

namespace velimo::bench {

// Median-friendly: each iteration is one pointer move of the recorded stroke, processed
// through to the paint of what it touched. Full screen, or in a window half the screen's size
// that shows the picture (the screen's size) at half size, smoothly scaled.
void stroke_in_window(benchmark::State& state, int width, int height,
                      WindowMode mode = WindowMode::full_screen);
// The same moves, drawn by the engine alone.
void stroke_in_engine(benchmark::State& state, int width, int height);

// Manual time: the whole stroke (press, 300 moves, release) through the entry points of two
// editors, one recording the drawing's journal to its file in its history directory, the
// other with the journal off; each event goes to both in turn, the one first alternating, and
// is timed on each, so that the load of a shared machine weighs on both alike. The time is
// the stroke with the journal; the counters median_ms and reference_ms are the median
// strokes with and without it. The history's writers are waited for after each stroke (not
// timed).
void stroke_with_journal(benchmark::State& state, int width, int height);

// Where the history's pictures go in the release rows: the history directory on the disk
// (a temporary directory), nowhere (the BMP bytes made and dropped), or a slow device (the
// file written, then 25 ms for each MiB: 40 MiB/s, a slow memory card or a network home).
enum class Disk { real, dropped, slow };
// Manual time: two windows, the history's pictures going where `disk` says in the first and
// dropped (Disk::dropped) in the second; each iteration draws five strokes of ten moves in
// each window in turn (not timed) and times their release events, processed through to
// their paint. The time is the first window's mean release; the counters median_ms and
// reference_ms are the medians of the iterations' mean releases in each window, the counter
// ratio the reference's over the first's in this repetition.
void window_release(benchmark::State& state, int width, int height, Disk disk);

// Manual time: the gallery of a folder of 100 pictures of 1920 × 1080 (a third each BMP, PNG
// and JPEG), from the box made to its first page's twelve thumbnails shown; the counters
// busy_ms (the longest the window's thread went without turning its event loop meanwhile)
// and thumbnails_mib (the memory the page's thumbnails hold). The reference makes the same
// twelve thumbnails one after the other on this thread, as a gallery without its threads
// would.
void gallery_first_page(benchmark::State& state, bool reference);

}  // namespace velimo::bench
