// SPDX-License-Identifier: GPL-3.0-or-later
// The making of the picture, played again from the drawing's journal: on the screen (the R
// key), or into a film file saved from "Sauve" (".mp4" or ".webm"), with its progress.
#pragma once

#include <cstdint>
#include <string>

#include "base/platform.h"
#include "editor/journal.h"
#include "pixels/picture.h"

namespace velimo {

// The frames of a film of a making that lasted this long (pauses shortened): 30 a second, the
// making in 8 to 58 seconds, its finished picture held for two more.
struct FilmPlan {
    static constexpr std::int64_t kShortestMaking = 8000, kLongestMaking = 58000, kHeldMs = 2000;
    int making_frames = 0;
    int held_frames = 0;
};
FilmPlan plan_film(std::int64_t making_ms);

// The part that plays the making: it reads the journal and the finished picture (whose size
// the replay and the film take) and shows its boxes through the platform. A replay's editor
// plays nothing (`live` false): a replay does not replay itself.
class Films {
public:
    Films(const Journal& journal, const Picture& image, Platform& platform, bool live)
        : journal_(journal), image_(image), platform_(platform), live_(live) {}

    // The making replayed on the screen.
    void replay_on_screen();
    // The film of the making into the file `path`, with its progress box.
    void save_film(const std::string& path);

private:
    const Journal& journal_;
    const Picture& image_;
    Platform& platform_;
    const bool live_;
};

}  // namespace velimo
