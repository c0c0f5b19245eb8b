// SPDX-License-Identifier: GPL-3.0-or-later
// Where the main window was at the end of the last run: its mode, the size of its window (in
// the window's logical pixels, kept in full screen too, for the next switch to a window) and,
// where the window system lets a program place its windows, the position of its frame. A small
// text file of its own beside the undo history, written whole or not at all:
//
//     mode window
//     size 1280 720
//     position 40 60
//
// A file that is missing, unreadable, too long, or a line that is not one of these with sound
// numbers, gives the defaults for what it would have said: full screen, no size, no position.
#pragma once

#include <optional>
#include <string>

#include "base/window_mode.h"

namespace velimo {

struct WindowPlace {
    WindowMode mode = WindowMode::full_screen;
    // 0 × 0: none remembered.
    int width = 0, height = 0;
    bool has_position = false;
    int x = 0, y = 0;
    bool operator==(const WindowPlace&) const = default;
};

// The file's name in the history's directory.
extern const char* const kWindowPlaceFile;

// The largest side and coordinate read; anything beyond is no size or position.
constexpr int kLargestWindowSide = 65536;

WindowPlace read_window_place(const std::string& path);
std::string window_place_text(const WindowPlace& p);
WindowPlace window_place_from_text(const std::string& text);
// False when the file could not be written (the old one then stays as it was).
bool write_window_place(const std::string& path, const WindowPlace& p);

}  // namespace velimo
