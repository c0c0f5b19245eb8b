// SPDX-License-Identifier: GPL-3.0-or-later
// velimo --poster N [--journal FILE] OUT: the picture of a drawing's journal (by default the
// last session's, where the program keeps it) drawn N times larger into the picture file OUT,
// without a display. Its failures are reported on the error stream, with status 2 for a name
// that is no picture's and 1 for the rest (a journal missing, damaged or not a regular file, a
// poster too large, OUT not written); OUT is written whole or not at all.
#pragma once

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace velimo {

struct PosterRequest {
    int scale = 1;
    std::optional<std::string> journal;  // nothing: where the program keeps it
    std::string out;
    // On a terminal, the progress is shown once the drawing has taken this long.
    std::chrono::milliseconds progress_after{1000};
};

// The journal the program keeps, for a program in `program_directory`.
std::string default_journal_path(const std::string& program_directory);

// Draws and writes the poster; its status. `terminal`: the error stream is a terminal, where
// a long drawing shows its progress on one line.
int make_poster(const PosterRequest& request, std::string_view language, std::ostream& err,
                bool terminal);

}  // namespace velimo
