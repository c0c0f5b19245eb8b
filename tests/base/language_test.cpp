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
        {{{"LANG", "sv_SE.UTF-8"}}, "en"},
        {{{"LANG", "francais"}}, "en"},
        // Spanish, German and Italian, whatever their territory.
        {{{"LANG", "es_ES.UTF-8"}}, "es"},
        {{{"LANG", "es_MX.utf8"}}, "es"},
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LC_MESSAGES", "de_AT@euro"}, {"LANG", "fr_FR.UTF-8"}}, "de"},
        {{{"LANG", "it_IT.UTF-8"}}, "it"},
        {{{"LC_ALL", "it_CH.UTF-8"}, {"LANG", "es_ES.UTF-8"}}, "it"},
        // LC_ALL, then LC_MESSAGES, then LANG; an empty one counts as unset.
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, "en"},
        {{{"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "fr"},
        {{{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, "en"},
        {{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, "fr"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "en_US.UTF-8"}}, "en"},
        // LANGUAGE comes first, in its order, once there is a locale other than C.
        {{{"LANGUAGE", "en"}, {"LANG", "fr_FR.UTF-8"}}, "en"},
        {{{"LANGUAGE", "fr_CA"}, {"LANG", "en_US.UTF-8"}}, "fr"},
        {{{"LANGUAGE", "sv:fr:en"}, {"LANG", "en_US.UTF-8"}}, "fr"},
        {{{"LANGUAGE", "sv:en_GB:fr"}, {"LANG", "fr_FR.UTF-8"}}, "en"},
        {{{"LANGUAGE", "sv:de:fr"}, {"LANG", "fr_FR.UTF-8"}}, "de"},
        {{{"LANGUAGE", "it"}, {"LANG", "de_DE.UTF-8"}}, "it"},
        {{{"LANGUAGE", "es"}, {"LANG", "C"}}, "fr"},
        {{{"LANGUAGE", "::fr"}, {"LANG", "en_US.UTF-8"}}, "fr"},
        {{{"LANGUAGE", ""}, {"LANG", "en_US.UTF-8"}}, "en"},
        {{{"LANGUAGE", "en"}}, "fr"},
        {{{"LANGUAGE", "en"}, {"LANG", "C"}}, "fr"},
        // A list none of whose languages has texts: English, not the locale's language.
        {{{"LANGUAGE", "sv:ja"}, {"LANG", "fr_FR.UTF-8"}}, "en"},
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

// The first language of the list that has texts, whichever the list's languages are.
TEST(UserLanguage, AListTakesTheFirstLanguageThatHasTexts) {
    const std::vector<std::string_view> without_dutch{"fr", "en", "de"};
    const std::vector<std::string_view> with_dutch{"fr", "en", "de", "nl"};
    const std::map<std::string, std::string> environment{{"LANGUAGE", "nl:de"},
                                                         {"LANG", "fr_FR.UTF-8"}};
    EXPECT_EQ(chosen(environment, without_dutch), "de");
    EXPECT_EQ(chosen(environment, with_dutch), "nl");
}

// Portuguese without a territory, or from Portugal, is Brazilian Portuguese when that is the
// only Portuguese there is.
TEST(UserLanguage, PortugueseIsBrazilianPortuguese) {
    const std::vector<std::string_view> languages{"fr", "en", "pt_BR"};
    for (const std::map<std::string, std::string>& environment :
         std::vector<std::map<std::string, std::string>>{
             {{"LANG", "pt"}},
             {{"LANG", "pt_PT.UTF-8"}},
             {{"LANG", "pt_BR.UTF-8"}},
             {{"LANGUAGE", "pt"}, {"LANG", "en_US.UTF-8"}},
             {{"LANGUAGE", "sv:pt_PT:en"}, {"LANG", "en_US.UTF-8"}}})
        EXPECT_EQ(chosen(environment, languages), "pt_BR") << shown(environment);
    EXPECT_EQ(chosen({{"LANG", "pt_PT.UTF-8"}}, std::vector<std::string_view>{"fr", "en"}), "en");
}

// The language configured in Velimo comes first, even in the C locale; one without texts
// leaves the choice to the environment.
TEST(UserLanguage, AConfiguredLanguageComesFirst) {
    const auto environment = [](const std::map<std::string, std::string>& variables) {
        return [variables](const char* name) -> const char* {
            const auto found = variables.find(name);
            return found == variables.end() ? nullptr : found->second.c_str();
        };
    };
    const std::map<std::string, std::string> french{{"LANGUAGE", "fr"}, {"LANG", "fr_FR.UTF-8"}};
    EXPECT_EQ(user_language(environment(french), text_languages, "de"), "de");
    EXPECT_EQ(user_language(environment(french), text_languages, "it_IT"), "it");
    EXPECT_EQ(user_language(environment({{"LANG", "C"}}), text_languages, "es"), "es");
    EXPECT_EQ(user_language(environment({}), text_languages, "en"), "en");
    EXPECT_EQ(user_language(environment(french), text_languages, "sv"), "fr");
    EXPECT_EQ(user_language(environment(french), text_languages, ""), "fr");
    EXPECT_EQ(user_language(environment({{"LANG", "de_DE.UTF-8"}}), text_languages, "x"), "de");
}

}  // namespace
}  // namespace velimo
