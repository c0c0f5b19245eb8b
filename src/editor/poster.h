// SPDX-License-Identifier: GPL-3.0-or-later
// Posters: the picture a drawing's journal ends on, drawn again N times larger. The journal is
// replayed as the film replays it, its picture drawn along into a copy N times larger
// (pixels/scaled_copy.h): the replay takes every decision at its own size, so the poster is
// the drawing, each point, pen, shadow, clone spacing and centre N times larger, fills made
// at the same points, pictures from files and the history repeated N × N without smoothing.
// At a scale of 1 it is the picture itself, bit for bit. Memory: the poster, the picture at
// its own size, and the journal.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/platform.h"
#include "editor/journal.h"
#include "pixels/picture.h"
#include "pixels/scaled_copy.h"
#include "storage/configuration.h"

namespace velimo {

constexpr int kLargestPosterScale = ScaledCopy::kLargestScale;
constexpr std::int64_t kLargestPosterSide = ScaledCopy::kLargestSide;

// The largest scale (1 to kLargestPosterScale) at which a picture of this size makes a poster
// no larger than kLargestPosterSide either way.
int largest_poster_scale(int width, int height);

// Called with the entries replayed so far, of how many; false stops the drawing.
using PosterProgress = std::function<bool(std::size_t done, std::size_t total)>;

// The picture `journal` ends on, `scale` times larger (1 to kLargestPosterScale); nothing
// when `going` stopped it. Throws Error (journal_error_kind) when the journal is damaged or
// does not replay, CopyTooLarge when the poster would be larger than kLargestPosterSide.
std::optional<Picture> draw_poster(std::string_view journal, int scale,
                                   const PosterProgress& going = {});

// The part that makes posters of the live drawing: saved from "Sauve", printed with Ctrl+P. It
// owns when the last print dialog opened (the configuration's least delay between prints);
// it reads the journal, the picture, its background colour and the configuration's printing
// rules, and shows its boxes through the platform. `end_strokes` ends the strokes in progress
// where a print the configuration refuses opens no dialog, as the dialog would have ended
// them. A replay's editor saves no poster (`live` false) and prints through its own platform,
// which prints nothing.
class Posters {
public:
    Posters(const Journal& journal, const Picture& image, const Colour& background,
            const Configuration& configuration, Platform& platform, bool live,
            std::function<void()> end_strokes)
        : journal_(journal),
          image_(image),
          background_(background),
          configuration_(configuration),
          platform_(platform),
          live_(live),
          end_strokes_(std::move(end_strokes)) {}

    // The picture drawn again `scale` times larger from the journal, with its progress, saved
    // in the format of the name.
    void save_poster(const std::string& path, int scale);
    // The print dialog, then the picture at the scale the page needs; where the
    // configuration allows no printing, nothing, and a note while its delay runs.
    void print();

private:
    const Journal& journal_;
    const Picture& image_;
    const Colour& background_;
    const Configuration& configuration_;
    Platform& platform_;
    const bool live_;
    std::function<void()> end_strokes_;
    std::optional<std::chrono::steady_clock::time_point> last_print_;
};

}  // namespace velimo
