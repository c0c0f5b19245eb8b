// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <vector>

#include "app/poster_command.h"
#include "base/language.h"
#include "base/text.h"
#include "base/version.h"

namespace velimo {

std::string help_text(std::string_view language) {
    return translate_in(
        language,
        "Usage: velimo [OPTION]\n"
        "  or:  velimo --poster N [--journal FILE] OUT\n"
        "Velimo, a kaleidoscope drawing toy: every stroke is repeated around a centre,\n"
        "as a rosette, a stained-glass window, a mirror image or in the four quarters\n"
        "of the screen. Without an option, the drawing window opens, full screen or in\n"
        "a window as it was last time (full screen the first time); F11 switches\n"
        "between the two while Velimo runs.\n"
        "\n"
        "Options:\n"
        "      --window        open in a window (the picture shown whole, scaled to fit)\n"
        "      --fullscreen    open full screen\n"
        "      --key=value     a key of the configuration for this run (window, quit,\n"
        "                      pictures, sound, print, print-delay, start, language,\n"
        "                      panel); the manual says which keys a grown-up may lock\n"
        "  -h, --help          show this help and exit\n"
        "      --version       show the version and exit\n"
        "      --poster N      draw the last picture of the drawing's journal N times\n"
        "                      larger (N from 1 to 4: 1 is the picture as it was) into\n"
        "                      the picture file OUT (.png, .bmp, .jpg), without a\n"
        "                      window, and exit\n"
        "      --journal FILE  with --poster: the journal to draw, instead of the last\n"
        "                      session's, which Velimo keeps beside its history\n"
        "\n"
        "Velimo's keys, mouse buttons and files are described in its manual: man velimo\n");
}

std::string version_text(std::string_view language) {
    return std::string("velimo ") + program_version() + "\n" +
           std::string(translate_in(
               language,
               "Copyright (C) 2026 The Velimo authors\n"
               "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
               "This is free software: you are free to change and redistribute it.\n"
               "There is NO WARRANTY, to the extent permitted by law.\n"));
}

namespace {

// An option's value: the next argument, or what follows "=" in the same one.
std::optional<std::string_view> value_of(std::string_view option, int argc, const char* const* argv,
                                         int& i) {
    const std::string_view a = argv[i];
    if (a.size() > option.size() && a[option.size()] == '=') return a.substr(option.size() + 1);
    if (i + 1 >= argc) return std::nullopt;
    return std::string_view(argv[++i]);
}

// "--key=value" for a key of the configuration.
bool configuration_option(std::string_view a) {
    const std::size_t equals = a.find('=');
    if (!a.starts_with("--") || equals == std::string_view::npos) return false;
    const std::string_view key = a.substr(2, equals - 2);
    return std::find(configuration_keys.begin(), configuration_keys.end(), key) !=
           configuration_keys.end();
}

bool is_option(std::string_view a, std::string_view option) {
    return a == option || (a.size() > option.size() && a.substr(0, option.size()) == option &&
                           a[option.size()] == '=');
}

}  // namespace

std::optional<int> read_command_line(int argc, const char* const* argv, std::string_view language,
                                     std::ostream& out, std::ostream& err, bool terminal,
                                     StartChoices* choices) {
    const auto prints = [&](const std::string& text) {
        out << text << std::flush;
        if (out) return 0;
        err << translate_in(language, "velimo: write error\n");
        return 1;
    };
    const auto refuses = [&](const char* text, std::string_view value) {
        err << fill(text, {value});
        return 2;
    };
    bool options = true;
    std::optional<int> scale;
    std::optional<std::string> journal;
    std::vector<std::string_view> names;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (options && a == "--") {
            options = false;
        } else if (options && (a == "-h" || a == "--help")) {
            return prints(help_text(language));
        } else if (options && a == "--version") {
            return prints(version_text(language));
        } else if (options && (a == "--window" || a == "--fullscreen")) {
            if (choices) {
                choices->mode = window_mode_named(a.substr(2));
                choices->options.emplace_back("window", a.substr(2));
            }
        } else if (options && configuration_option(a)) {
            if (choices) {
                const std::size_t equals = a.find('=');
                choices->options.emplace_back(a.substr(2, equals - 2), a.substr(equals + 1));
            }
        } else if (options && (is_option(a, "--poster") || is_option(a, "--journal"))) {
            const bool poster = is_option(a, "--poster");
            const std::string_view option = poster ? "--poster" : "--journal";
            const auto value = value_of(option, argc, argv, i);
            if (!value)
                return refuses(translate_in(language,
                                            "velimo: option '%1' needs a value\n"
                                            "Try 'velimo --help' for more information.\n"),
                               option);
            if (!poster) {
                journal = std::string(*value);
                continue;
            }
            if (*value != "1" && *value != "2" && *value != "3" && *value != "4")
                return refuses(translate_in(language,
                                            "velimo: --poster takes a scale from 1 to 4, not '%1'\n"
                                            "Try 'velimo --help' for more information.\n"),
                               *value);
            scale = (*value)[0] - '0';
        } else if (options && a.size() > 1 && a[0] == '-') {
            return refuses(translate_in(language,
                                        "velimo: unknown option '%1'\n"
                                        "Try 'velimo --help' for more information.\n"),
                           a);
        } else {
            names.push_back(a);
        }
    }
    // The picture's name goes with --poster, and --journal too.
    if (!scale && !names.empty())
        return refuses(translate_in(language,
                                    "velimo: unexpected argument '%1'\n"
                                    "Try 'velimo --help' for more information.\n"),
                       names[0]);
    if (!scale && journal)
        return refuses(translate_in(language,
                                    "velimo: --journal goes with --poster\n"
                                    "Try 'velimo --help' for more information.\n"),
                       "");
    if (!scale) return std::nullopt;
    if (names.empty())
        return refuses(translate_in(language,
                                    "velimo: --poster needs the name of the picture to write\n"
                                    "Try 'velimo --help' for more information.\n"),
                       "");
    if (names.size() > 1)
        return refuses(translate_in(language,
                                    "velimo: unexpected argument '%1'\n"
                                    "Try 'velimo --help' for more information.\n"),
                       names[1]);
    return make_poster({*scale, journal, std::string(names[0])}, language, err, terminal);
}

std::optional<int> read_command_line(int argc, const char* const* argv, StartChoices* choices) {
    return read_command_line(argc, argv, user_language(), std::cout, std::cerr,
                             ::isatty(STDERR_FILENO) == 1, choices);
}

}  // namespace velimo
