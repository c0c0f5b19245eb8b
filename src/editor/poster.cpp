// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing N times larger, from its journal: saved as a poster from "Sauve", printed with
// Ctrl+P.
#include "editor/poster.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "base/error.h"
#include "base/text.h"
#include "editor/replay.h"
#include "formats/picture_files.h"

namespace velimo {

int largest_poster_scale(int width, int height) {
    const std::int64_t side = std::max({width, height, 1});
    return static_cast<int>(
        std::clamp<std::int64_t>(kLargestPosterSide / side, 1, kLargestPosterScale));
}

std::optional<Picture> draw_poster(std::string_view journal, int scale,
                                   const PosterProgress& going) {
    scale = std::clamp(scale, 1, kLargestPosterScale);
    // The copy outlives the replay whose picture draws into it.
    std::unique_ptr<ScaledCopy> copy;
    Replay replay(journal);
    if (scale > 1) {
        copy = std::make_unique<ScaledCopy>(scale);
        replay.draw_also_into(*copy);
    }
    // A few entries at a time: one of them may be a whole sweep or spiral.
    constexpr std::size_t kEntriesAtATime = 32;
    const std::size_t total = replay.entry_count();
    while (!replay.ended()) {
        if (going && !going(replay.entries_replayed(), total)) return std::nullopt;
        replay.advance_by(kEntriesAtATime);
    }
    if (going && !going(total, total)) return std::nullopt;
    if (!copy) return replay.picture();
    return copy->take();
}

namespace {

// The progress box closes before anything else is said, and when a failure unwinds.
struct ProgressBox {
    Platform& platform;
    std::string text;
    bool open = false;
    bool show(std::size_t done, std::size_t total) {
        constexpr std::size_t kSteps = 1000;
        open = true;
        return platform.progress(text,
                                 static_cast<int>(done * kSteps / std::max<std::size_t>(total, 1)),
                                 static_cast<int>(kSteps));
    }
    void close() {
        if (open) platform.end_progress();
        open = false;
    }
    ~ProgressBox() { close(); }
};

Error too_large(const std::string& path, const CopyTooLarge& t) {
    return Error("EPosterError",
                 fill(translate("Cannot save the poster %1: it would be %2 × %3 pixels, more "
                                "than %4 on a side."),
                      {path, std::to_string(t.width), std::to_string(t.height),
                       std::to_string(kLargestPosterSide)}));
}

// The live drawing to print: at a scale of 1 the picture itself, larger its journal drawn
// again, with its progress.
class DrawingToPrint : public Printing {
public:
    DrawingToPrint(const Picture& image, Colour background, const Journal& journal,
                   Platform& platform)
        : image_(image), background_(background), journal_(journal), platform_(platform) {}
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    int largest_scale() const override {
        return largest_poster_scale(image_.width(), image_.height());
    }
    Colour background() const override { return background_; }
    const Picture* picture(int scale) override {
        scale = std::clamp(scale, 1, largest_scale());
        if (scale == 1) return &image_;
        ProgressBox box{platform_, translate("Preparing the picture to print")};
        std::optional<Picture> p = draw_poster(
            journal_.bytes(), scale,
            [&box](std::size_t done, std::size_t total) { return box.show(done, total); });
        box.close();
        if (!p) return nullptr;
        poster_ = std::move(*p);
        return &poster_;
    }

private:
    const Picture& image_;
    Colour background_;
    const Journal& journal_;
    Platform& platform_;
    Picture poster_;
};

}  // namespace

void Posters::save_poster(const std::string& path, int scale) {
    if (!live_) return;
    ProgressBox box{platform_, fill(translate("Saving the poster %1"), {path})};
    std::optional<Picture> poster;
    try {
        poster = draw_poster(journal_.bytes(), scale, [&box](std::size_t done, std::size_t total) {
            return box.show(done, total);
        });
    } catch (const CopyTooLarge& t) {
        box.close();
        throw too_large(path, t);
    }
    if (!poster) {
        box.close();
        platform_.message(fill(translate("The poster %1 was not saved: cancelled."), {path}));
        return;
    }
    write_picture(*poster, path, true);
}

void Posters::print() {
    // The configuration may allow no printing, or a print only so long after the last one:
    // then the strokes in progress end as the dialog would end them, so that the drawing
    // takes the same road (a replay does not know the clock of the run).
    const auto now = std::chrono::steady_clock::now();
    const auto since =
        last_print_ ? now - *last_print_ : std::chrono::steady_clock::duration::max();
    const auto delay = std::chrono::seconds(configuration_.print_delay);
    if (live_ && (!configuration_.print || since < delay)) {
        end_strokes_();
        if (!configuration_.print) return;
        const auto left = std::chrono::ceil<std::chrono::seconds>(delay - since).count();
        // TRANSLATORS: a note that goes by itself; %1 is a number of seconds.
        platform_.note(fill(translate("Wait %1 s before the next print."), {std::to_string(left)}));
        return;
    }
    last_print_ = now;
    // A replay's platform prints nothing; the box ends a stroke in progress there too.
    DrawingToPrint drawing(image_, background_, journal_, platform_);
    platform_.print(drawing);
}

}  // namespace velimo
