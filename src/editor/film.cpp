// SPDX-License-Identifier: GPL-3.0-or-later
// The making of the picture, from the journal: replayed on the screen, or saved as a film.
#include "editor/film.h"

#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "base/text.h"
#include "editor/replay.h"
#include "film/film_encoder.h"

namespace velimo {

namespace {

// The replay's picture at the size of the finished one: a picture that had another size then
// (the screen changed since) at its top left, cut, or padded with the background colour.
class Frame {
public:
    Frame(const Replay& r, int width, int height) : r_(r), width_(width), height_(height) {}
    const Picture& picture() {
        const Picture& p = r_.picture();
        if (p.width() == width_ && p.height() == height_) return p;
        framed_ = Picture(width_, height_, r_.background());
        framed_.draw(0, 0, p);
        return framed_;
    }

private:
    const Replay& r_;
    int width_, height_;
    Picture framed_;
};

// The replay on the screen: the making in at most kLongest ms of the platform's clock, sped up
// evenly. Each call draws what the clock's moment brought. Where the drawing falls behind (the
// clock has moved on by more than a frame by the time it caught up), it draws on towards the
// clock without showing each picture, for at most kSlice ms of one call; at kLongest it ends
// on the finished picture, whatever was left to draw.
class ScreenReplay : public Showing {
public:
    static constexpr std::int64_t kLongest = 30000, kSlice = 100, kFrame = 16;
    ScreenReplay(Replay& r, int width, int height, Picture finished, Platform& platform)
        : r_(r), frame_(r, width, height), finished_(std::move(finished)), platform_(platform) {
        shown_ = &frame_.picture();
    }
    bool advance() override {
        const std::int64_t called = platform_.milliseconds();
        if (!begun_) start_ = called;
        begun_ = true;
        const std::int64_t from = called - start_;
        std::int64_t now = from;
        auto clock = [&] {
            now = platform_.milliseconds() - start_;
            return now < kLongest && now - from < kSlice;
        };
        for (;;) {
            if (now >= kLongest) return finish();
            const std::int64_t at = film_time(now);
            r_.advance_to(at, clock);
            if (r_.ended()) {
                shown_ = &frame_.picture();
                return false;
            }
            clock();
            if (now >= kLongest) return finish();
            // Shown: once the slice is over, or when the drawing kept up with the clock.
            if (now - from >= kSlice || now - from < kFrame || film_time(now) <= at) break;
        }
        shown_ = &frame_.picture();
        return true;
    }
    const Picture& picture() const override { return *shown_; }

private:
    std::int64_t film_time(std::int64_t ms) const {
        const std::int64_t length = r_.length();
        return length <= kLongest
                   ? ms
                   : static_cast<std::int64_t>(static_cast<long double>(ms) * length / kLongest);
    }
    bool finish() {
        shown_ = &finished_;
        return false;
    }
    Replay& r_;
    Frame frame_;
    Picture finished_;
    Platform& platform_;
    const Picture* shown_;
    bool begun_ = false;
    std::int64_t start_ = 0;
};

}  // namespace

FilmPlan plan_film(std::int64_t making_ms) {
    FilmPlan p;
    const std::int64_t ms =
        std::clamp<std::int64_t>(making_ms, FilmPlan::kShortestMaking, FilmPlan::kLongestMaking);
    p.making_frames = static_cast<int>(ms * FilmEncoder::kFramesPerSecond / 1000);
    p.held_frames = FilmPlan::kHeldMs * FilmEncoder::kFramesPerSecond / 1000;
    return p;
}

void Films::replay_on_screen() {
    if (!live_) return;
    Replay replay(journal_.bytes());
    ScreenReplay showing(replay, image_.width(), image_.height(), image_.shared(), platform_);
    platform_.show(showing);
}

void Films::save_film(const std::string& path) {
    if (!live_) return;
    Replay replay(journal_.bytes());
    const FilmPlan plan = plan_film(replay.length());
    const int planned = plan.making_frames + plan.held_frames;
    const std::string text = fill(translate("Saving the film %1"), {path});
    // The progress box closes before anything else is said, and when a failure unwinds.
    struct Closing {
        Platform& p;
        bool open = true;
        void close() {
            if (open) p.end_progress();
            open = false;
        }
        ~Closing() { close(); }
    } closing{platform_};
    auto cancelled = [&] {
        closing.close();
        platform_.message(fill(translate("The film %1 was not saved: cancelled."), {path}));
    };
    if (!platform_.progress(text, 0, planned)) {
        cancelled();
        return;
    }
    // The film has the finished picture's size.
    Frame frame(replay, image_.width(), image_.height());
    FilmEncoder film(
        path, image_.width(), image_.height(), planned,
        [this, &text](int written, int total) { return platform_.progress(text, written, total); });
    // The first frame is the picture as it started; the last of the making, the finished
    // picture, which is then held.
    bool going = film.frame(frame.picture());
    const long double length = static_cast<long double>(replay.length());
    for (int k = 1; going && k < plan.making_frames; ++k) {
        const auto at =
            static_cast<std::int64_t>(std::floor(length * k / std::max(1, plan.making_frames - 1)));
        if (k == plan.making_frames - 1)
            replay.to_end();
        else
            replay.advance_to(at);
        going = film.frame(frame.picture());
    }
    if (going) going = film.repeat(plan.held_frames);
    if (!going || !film.finish()) cancelled();
}

}  // namespace velimo
