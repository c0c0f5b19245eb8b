// SPDX-License-Identifier: GPL-3.0-or-later
// Posters: the picture a drawing's journal ends on, drawn again N times larger. The journal is
// replayed as the film replays it, its picture drawn along into a copy N times larger
// (pixels/scaled_copy.h): the replay takes every decision at its own size, so the poster is
// the drawing, each point, pen, shadow, clone spacing and centre N times larger, fills made
// at the same points, pictures from files and the history repeated N × N without smoothing.
// At a scale of 1 it is the picture itself, bit for bit. Memory: the poster, the picture at
// its own size, and the journal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "pixels/picture.h"
#include "pixels/scaled_copy.h"

namespace velimo {

constexpr int kLargestPosterScale = ScaledCopy::kLargestScale;
constexpr std::int64_t kLargestPosterSide = ScaledCopy::kLargestSide;

// The largest scale (1 to kLargestPosterScale) at which a picture of this size makes a poster
// no larger than kLargestPosterSide either way.
int largest_poster_scale(int width, int height);

// Told of the entries replayed so far, of how many; false stops the drawing.
using PosterProgress = std::function<bool(std::size_t done, std::size_t total)>;

// The picture `journal` ends on, `scale` times larger (1 to kLargestPosterScale); nothing
// when `going` stopped it. Throws Error (journal_error_kind) when the journal is damaged or
// does not replay, CopyTooLarge when the poster would be larger than kLargestPosterSide.
std::optional<Picture> draw_poster(std::string_view journal, int scale,
                                   const PosterProgress& going = {});

}  // namespace velimo
