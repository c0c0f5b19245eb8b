// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace velimo {
namespace {

struct LanguageCase {
    std::map<std::string, std::string> environment;
    std::string expected;
};

std::string shown(const std::map<std::string, std::string>& environment) {
    std::string s;
    for (const auto& [name, value] : environment) s += name + "='" + value + "' ";
    return s.empty() ? "(empty environment)" : s;
}

std::string_view chosen(const std::map<std::string, std::string>& environment,
                        std::span<const std::string_view> languages = text_languages) {
    return user_language(
        [&](const char* name) -> const char* {
            const auto found = environment.find(name);
            return found == environment.end() ? nullptr : found->second.c_str();
        },
        languages);
}

TEST(UserLanguage, FromTheEnvironmentAsGettextReadsIt) {
    const std::vector<LanguageCase> cases = {
        // No locale, and the C and POSIX locales: French, as the program always was.
        {{}, "fr"},
        {{{"LANG", ""}}, "fr"},
        {{{"LANG", "C"}}, "fr"},
        {{{"LANG", "POSIX"}}, "fr"},
        {{{"LANG", "C.UTF-8"}}, "fr"},
        {{{"LC_ALL", "C.utf8"}, {"LANG", "en_US.UTF-8"}}, "fr"},
        // A French locale, whatever its territory, codeset or modifier.
        {{{"LANG", "fr_FR.UTF-8"}}, "fr"},
        {{{"LANG", "fr_CA.utf8"}}, "fr"},
        {{{"LANG", "fr_BE@euro"}}, "fr"},
        {{{"LANG", "fr"}}, "fr"},
        // English, and every language without texts.
        {{{"LANG", "en_US.UTF-8"}}, "en"},
        {{{"LANG", "en_GB"}}, "en"},
        {{{"LANG", "de_DE.UTF-8"}}, "en"},
        {{{"LANG", "francais"}}, "en"},
        // LC_ALL, then LC_MESSAGES, then LANG; an empty one counts as unset.
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, "en"},
        {{{"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "fr"},
        {{{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, "en"},
        {{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, "fr"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "en_US.UTF-8"}}, "en"},
        // LANGUAGE comes first, in its order, once there is a locale other than C.
        {{{"LANGUAGE", "en"}, {"LANG", "fr_FR.UTF-8"}}, "en"},
        {{{"LANGUAGE", "fr_CA"}, {"LANG", "en_US.UTF-8"}}, "fr"},
        {{{"LANGUAGE", "de:fr:en"}, {"LANG", "en_US.UTF-8"}}, "fr"},
        {{{"LANGUAGE", "de:en_GB:fr"}, {"LANG", "fr_FR.UTF-8"}}, "en"},
        {{{"LANGUAGE", "::fr"}, {"LANG", "en_US.UTF-8"}}, "fr"},
        {{{"LANGUAGE", ""}, {"LANG", "en_US.UTF-8"}}, "en"},
        {{{"LANGUAGE", "en"}}, "fr"},
        {{{"LANGUAGE", "en"}, {"LANG", "C"}}, "fr"},
        // A list none of whose languages has texts: English, not the locale's language.
        {{{"LANGUAGE", "de:it"}, {"LANG", "fr_FR.UTF-8"}}, "en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chosen(c.environment), c.expected) << shown(c.environment);
}

TEST(UserLanguage, ALanguageWithATerritoryFitsItsOwnTextsFirst) {
    const std::vector<std::string_view> languages{"fr", "en", "pt_BR", "pt"};
    EXPECT_EQ(chosen({{"LANG", "pt_BR.UTF-8"}}, languages), "pt_BR");
    EXPECT_EQ(chosen({{"LANG", "pt_PT.UTF-8"}}, languages), "pt");
    EXPECT_EQ(chosen({{"LANGUAGE", "pt_BR:fr"}, {"LANG", "fr_FR.UTF-8"}}, languages), "pt_BR");
    EXPECT_EQ(chosen({{"LANG", "es_ES.UTF-8"}}, languages), "en");
}

}  // namespace
}  // namespace velimo
