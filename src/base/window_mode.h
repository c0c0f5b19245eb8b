// SPDX-License-Identifier: GPL-3.0-or-later
// How the main window shows the picture: covering its screen, or in a window of its own that
// the user moves and resizes. The start-up reads one such value (from the command line, else
// the remembered one); a configuration key can give it by the same names.
#pragma once

#include <optional>
#include <string_view>

namespace velimo {

enum class WindowMode { full_screen, window };

// "fullscreen" and "window", as the command line and the remembered place write them.
constexpr std::string_view window_mode_name(WindowMode m) {
    switch (m) {
        case WindowMode::full_screen:
            return "fullscreen";
        case WindowMode::window:
            return "window";
    }
    return "fullscreen";
}

constexpr std::optional<WindowMode> window_mode_named(std::string_view name) {
    if (name == "fullscreen") return WindowMode::full_screen;
    if (name == "window") return WindowMode::window;
    return std::nullopt;
}

}  // namespace velimo
