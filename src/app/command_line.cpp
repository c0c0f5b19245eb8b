// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <iostream>

#include "base/language.h"
#include "base/text.h"
#include "base/version.h"

namespace velimo {

std::string help_text(std::string_view language) {
    return translate_in(
        language,
        "Usage: velimo [OPTION]\n"
        "Velimo, a full-screen kaleidoscope drawing toy: every stroke is repeated around\n"
        "a centre, as a rosette, a stained-glass window, a mirror image or in the four\n"
        "quarters of the screen. Without an option, the drawing window opens.\n"
        "\n"
        "Options:\n"
        "  -h, --help     show this help and exit\n"
        "      --version  show the version and exit\n"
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

std::optional<int> read_command_line(int argc, const char* const* argv, std::string_view language,
                                     std::ostream& out, std::ostream& err) {
    const auto prints = [&](const std::string& text) {
        out << text << std::flush;
        if (out) return 0;
        err << translate_in(language, "velimo: write error\n");
        return 1;
    };
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (options && a == "--") {
            options = false;
        } else if (options && (a == "-h" || a == "--help")) {
            return prints(help_text(language));
        } else if (options && a == "--version") {
            return prints(version_text(language));
        } else {
            const bool option = options && a.size() > 1 && a[0] == '-';
            err << fill(option ? translate_in(language,
                                              "velimo: unknown option '%1'\n"
                                              "Try 'velimo --help' for more information.\n")
                               : translate_in(language,
                                              "velimo: unexpected argument '%1'\n"
                                              "Try 'velimo --help' for more information.\n"),
                        {a});
            return 2;
        }
    }
    return std::nullopt;
}

std::optional<int> read_command_line(int argc, const char* const* argv) {
    return read_command_line(argc, argv, user_language(), std::cout, std::cerr);
}

}  // namespace velimo
