// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"
#include "base/language.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace velimo {
namespace {

struct Result {
    std::optional<int> status;
    std::string out, err;
};

Result run(std::vector<const char*> arguments, std::string_view language,
           StartChoices* choices = nullptr) {
    arguments.insert(arguments.begin(), "velimo");
    std::ostringstream out, err;
    Result r;
    r.status = read_command_line(static_cast<int>(arguments.size()), arguments.data(), language,
                                 out, err, false, choices);
    r.out = out.str();
    r.err = err.str();
    return r;
}

struct CommandLineCase {
    std::vector<const char*> arguments;
    std::optional<int> status;
    enum Output { nothing, help, version, error } output;
};

TEST(CommandLine, EachArgumentInOrder) {
    const std::vector<CommandLineCase> cases = {
        {{}, std::nullopt, CommandLineCase::nothing},
        {{"--"}, std::nullopt, CommandLineCase::nothing},
        {{"-h"}, 0, CommandLineCase::help},
        {{"--help"}, 0, CommandLineCase::help},
        {{"--version"}, 0, CommandLineCase::version},
        {{"--help", "--version"}, 0, CommandLineCase::help},
        {{"--version", "--bogus"}, 0, CommandLineCase::version},
        {{"--bogus", "--help"}, 2, CommandLineCase::error},
        {{"--bogus"}, 2, CommandLineCase::error},
        {{"-x"}, 2, CommandLineCase::error},
        {{"-hv"}, 2, CommandLineCase::error},
        {{"--help=yes"}, 2, CommandLineCase::error},
        {{"--hel"}, 2, CommandLineCase::error},
        {{"-V"}, 2, CommandLineCase::error},
        {{"dessin.bmp"}, 2, CommandLineCase::error},
        {{"-"}, 2, CommandLineCase::error},
        {{"--", "--help"}, 2, CommandLineCase::error},
        {{"-platform", "offscreen"}, 2, CommandLineCase::error},
        // A poster: a scale from 1 to 4, the name of its picture, and --journal only with it.
        {{"--poster"}, 2, CommandLineCase::error},
        {{"--poster", "2"}, 2, CommandLineCase::error},
        {{"--poster", "9", "affiche.png"}, 2, CommandLineCase::error},
        {{"--poster=02", "affiche.png"}, 2, CommandLineCase::error},
        {{"--poster", "2", "a.png", "b.png"}, 2, CommandLineCase::error},
        {{"--journal", "j"}, 2, CommandLineCase::error},
        {{"--journal"}, 2, CommandLineCase::error},
        {{"--poster", "2", "affiche.png", "--help"}, 0, CommandLineCase::help},
        {{"--posters", "2", "affiche.png"}, 2, CommandLineCase::error},
    };
    for (const std::string_view language : {"fr", "en"}) {
        for (const auto& c : cases) {
            std::string shown(language);
            for (const char* a : c.arguments) shown += std::string(" ") + a;
            const Result r = run(c.arguments, language);
            EXPECT_EQ(r.status, c.status) << shown;
            EXPECT_EQ(r.out, c.output == CommandLineCase::help      ? help_text(language)
                             : c.output == CommandLineCase::version ? version_text(language)
                                                                    : "")
                << shown;
            EXPECT_EQ(r.err.empty(), c.output != CommandLineCase::error) << shown;
        }
    }
}

// --window and --fullscreen start Velimo in that mode, the last one given counting; alone they
// print nothing; what follows "--", a value or a misspelling is refused as before.
// Every key of the configuration is an option --key=value, handed on in its order with the
// window's own options; another key is an unknown option.
TEST(CommandLine, TheConfigurationsKeysAsOptions) {
    const struct {
        std::vector<const char*> arguments;
        std::optional<int> status;
        std::vector<ConfigurationOption> options;
    } cases[] = {
        {{"--quit=no", "--pictures=/tmp/a b"},
         std::nullopt,
         {{"quit", "no"}, {"pictures", "/tmp/a b"}}},
        {{"--window", "--window=fullscreen", "--print-delay="},
         std::nullopt,
         {{"window", "window"}, {"window", "fullscreen"}, {"print-delay", ""}}},
        {{"--language=en", "--start=blank", "--sound=no", "--print=no"},
         std::nullopt,
         {{"language", "en"}, {"start", "blank"}, {"sound", "no"}, {"print", "no"}}},
        {{"--locked=quit"}, 2, {}},
        {{"--quit"}, 2, {}},
        {{"--volume=3"}, 2, {}},
        {{"--", "--quit=no"}, 2, {}},
    };
    for (const auto& c : cases) {
        StartChoices choices;
        const Result r = run(c.arguments, "en", &choices);
        std::string shown;
        for (const char* a : c.arguments) shown += std::string(" ") + a;
        EXPECT_EQ(r.status, c.status) << shown;
        EXPECT_EQ(choices.options, c.options) << shown;
        EXPECT_EQ(r.err.empty(), !c.status.has_value()) << shown;
    }
}

TEST(CommandLine, TheWindowsModeChosen) {
    const struct {
        std::vector<const char*> arguments;
        std::optional<int> status;
        std::optional<WindowMode> mode;
    } cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{"--window"}, std::nullopt, WindowMode::window},
        {{"--fullscreen"}, std::nullopt, WindowMode::full_screen},
        {{"--window", "--fullscreen"}, std::nullopt, WindowMode::full_screen},
        {{"--fullscreen", "--window"}, std::nullopt, WindowMode::window},
        // The configuration's key: its value is the configuration's to judge.
        {{"--window=yes"}, std::nullopt, std::nullopt},
        {{"--windows"}, 2, std::nullopt},
        {{"--full-screen"}, 2, std::nullopt},
        {{"--", "--window"}, 2, std::nullopt},
        {{"--window", "dessin.bmp"}, 2, WindowMode::window},
    };
    for (const auto& c : cases) {
        StartChoices choices;
        const Result r = run(c.arguments, "en", &choices);
        std::string shown;
        for (const char* a : c.arguments) shown += std::string(" ") + a;
        EXPECT_EQ(r.status, c.status) << shown;
        EXPECT_EQ(choices.mode, c.mode) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_EQ(r.err.empty(), !c.status.has_value()) << shown;
    }
}

TEST(CommandLine, ErrorsNameTheArgumentInTheUsersLanguage) {
    EXPECT_EQ(run({"--bogus"}, "fr").err,
              "velimo : option inconnue « --bogus »\n"
              "Essayez « velimo --help » pour plus d'informations.\n");
    EXPECT_EQ(run({"dessin.bmp"}, "fr").err,
              "velimo : argument inattendu « dessin.bmp »\n"
              "Essayez « velimo --help » pour plus d'informations.\n");
    EXPECT_EQ(run({"--bogus"}, "en").err,
              "velimo: unknown option '--bogus'\nTry 'velimo --help' for more information.\n");
    EXPECT_EQ(run({"--", "-x"}, "en").err,
              "velimo: unexpected argument '-x'\nTry 'velimo --help' for more information.\n");
    EXPECT_EQ(run({"--poster", "0", "affiche.png"}, "fr").err,
              "velimo : --poster prend une échelle de 1 à 4, et non « 0 »\n"
              "Essayez « velimo --help » pour plus d'informations.\n");
    EXPECT_EQ(run({"--poster=4.5", "affiche.png"}, "en").err,
              "velimo: --poster takes a scale from 1 to 4, not '4.5'\n"
              "Try 'velimo --help' for more information.\n");
    EXPECT_EQ(run({"--journal=j"}, "en").err,
              "velimo: --journal goes with --poster\n"
              "Try 'velimo --help' for more information.\n");
}

TEST(CommandLine, TextsInTheUsersLanguage) {
    EXPECT_TRUE(help_text("fr").starts_with("Utilisation : velimo [OPTION]\n"));
    EXPECT_TRUE(help_text("en").starts_with("Usage: velimo [OPTION]\n"));
    EXPECT_TRUE(version_text("fr").starts_with("velimo " VELIMO_VERSION "\n"));
    EXPECT_TRUE(version_text("en").starts_with("velimo " VELIMO_VERSION "\n"));
    EXPECT_NE(version_text("fr"), version_text("en"));
    EXPECT_TRUE(help_text("es").starts_with("Uso: velimo [OPCIÓN]\n"));
    EXPECT_TRUE(help_text("de").starts_with("Aufruf: velimo [OPTION]\n"));
    EXPECT_TRUE(help_text("it").starts_with("Uso: velimo [OPZIONE]\n"));
    // A language without a catalogue gets English, the language the texts are written in.
    EXPECT_EQ(help_text("sv"), help_text("en"));
    // Lines fit a terminal of 80 columns (counted in characters, not bytes), in every
    // language; and every language but English has its own.
    for (const std::string_view language : text_languages) {
        if (language != "en") {
            EXPECT_NE(help_text(language), help_text("en")) << language;
        }
        std::istringstream lines(help_text(language) + version_text(language));
        for (std::string line; std::getline(lines, line);) {
            std::size_t characters = 0;
            for (const unsigned char c : line) characters += (c & 0xC0) != 0x80;
            EXPECT_LE(characters, 80u) << line;
        }
    }
}

TEST(CommandLine, AnOutputThatCannotBeWrittenEndsWithStatus1) {
    const char* arguments[] = {"velimo", "--help"};
    std::ostringstream out, err;
    out.setstate(std::ios::badbit);
    EXPECT_EQ(read_command_line(2, arguments, "en", out, err), 1);
    EXPECT_EQ(err.str(), "velimo: write error\n");
}

}  // namespace
}  // namespace velimo
