// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration a grown-up sets for a class or a family: `key = value` lines, `#` starting
// a comment line, in the system's file (velimo/velimo.conf in the first directory of
// $XDG_CONFIG_DIRS that holds one, /etc/xdg without the variable) and the user's
// ($XDG_CONFIG_HOME/velimo/velimo.conf, ~/.config without it), and every key also an option
// `--key=value`. The options win over the user's file, which wins over the system's file,
// which wins over the defaults; but the keys the system's file names in `locked = key, key`
// keep the system's value, and a user's file or option that tries to change one is reported.
// An unknown key, a bad value, a line that is not `key = value` and a file that cannot be read
// are reported with their file and line and left out: the program always starts.
//
// This is not the settings file (storage/settings.h), which the program writes itself.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/language.h"
#include "base/panel_mode.h"
#include "base/window_mode.h"

namespace velimo {

struct Configuration {
    // How the window opens; nothing: as it was last time.
    std::optional<WindowMode> window;
    // The user may quit (Escape, F12, "Quitter", the window's closing); without, only
    // Shift+Ctrl+Escape asks.
    bool quit = true;
    // The class's folder ("%u" made the login name), where "Sauve" writes without a dialog
    // and "Ouvrir" opens; empty: the user chooses with the dialogs.
    std::string pictures;
    bool sound = true;
    bool print = true;
    // The least time between two prints, in seconds.
    int print_delay = 0;
    // A new picture at start, the history not taken up.
    bool start_blank = false;
    // The language of the texts; empty: the environment's.
    std::string language;
    // How the tool panel shows its controls at start; and whether the system's file locks it
    // (the panel then shows no switch between words and pictures).
    PanelMode panel = PanelMode::words;
    bool panel_locked = false;

    // What was wrong, each line a report of its own, in the user's language.
    std::vector<std::string> reports;
};

// The configuration's keys, as the files and the options name them.
inline constexpr std::array<std::string_view, 9> configuration_keys{
    "window", "quit", "pictures", "sound", "print", "print-delay", "start", "language", "panel"};

// An option of the command line: its key (without "--") and value.
using ConfigurationOption = std::pair<std::string, std::string>;

// Where the files are, from the environment: the system's (the first that exists, else
// nothing) and the user's (nothing without a home).
std::string system_configuration_file(const Environment& environment);
std::string user_configuration_file(const Environment& environment);

// The configuration from the system's file, the user's file and the options, in that order;
// `login` is what "%u" stands for. `system_file` or `user_file` empty: no such file.
Configuration read_configuration(const std::string& system_file, const std::string& user_file,
                                 const std::vector<ConfigurationOption>& options,
                                 const std::string& login,
                                 std::span<const std::string_view> languages = text_languages);

// The same from the process's environment and the running user's login name.
Configuration read_configuration(const std::vector<ConfigurationOption>& options);

}  // namespace velimo
