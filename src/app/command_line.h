// SPDX-License-Identifier: GPL-3.0-or-later
// Velimo's command line, read before anything opens a display: -h or --help prints the help,
// --version the version, each then ending the program with status 0; --poster N [--journal
// FILE] OUT draws a poster (app/poster_command.h) and ends with its status; an unknown option,
// a wrong value or any other argument is reported on the error stream with status 2. "--"
// ends the options. The texts are in the user's language (base/language.h): French, or
// English for "en". --window and --fullscreen choose how the drawing window opens (the last
// one given counts). Every key of the configuration is also an option --key=value
// (storage/configuration.h), which the configuration reads and reports on.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/window_mode.h"
#include "storage/configuration.h"

namespace velimo {

// What the command line chose for the drawing window; nothing where it said nothing.
struct StartChoices {
    std::optional<WindowMode> mode;
    // The configuration's keys given as --key=value, in their order (--window and
    // --fullscreen among them, as window=…).
    std::vector<ConfigurationOption> options;
};

// Reads the arguments in order. Nothing when Velimo is to start; otherwise the status the
// program ends with, after the help or the version on `out` (0, or 1 when `out` cannot be
// written), the poster (0, 1 or 2) or the error on `err` (2). `terminal`: `err` is a
// terminal, where a long poster shows its progress. `choices`, when given, receives what the
// command line chose for the window.
std::optional<int> read_command_line(int argc, const char* const* argv, std::string_view language,
                                     std::ostream& out, std::ostream& err, bool terminal = false,
                                     StartChoices* choices = nullptr);

// The same, in the user's language, on the standard output and error streams.
std::optional<int> read_command_line(int argc, const char* const* argv,
                                     StartChoices* choices = nullptr);

// What --help and --version print.
std::string help_text(std::string_view language);
std::string version_text(std::string_view language);

}  // namespace velimo
