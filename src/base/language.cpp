// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/language.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

namespace velimo {

namespace {

constexpr std::string_view french = "fr";
constexpr std::string_view english = "en";

std::string_view value(const Environment& environment, const char* name) {
    const char* v = environment(name);
    return v ? std::string_view(v) : std::string_view();
}

bool c_locale(std::string_view locale) {
    return locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

// "fr_FR.UTF-8@euro" fits "fr_FR", else "fr".
std::optional<std::string_view> fitting(std::string_view name,
                                        std::span<const std::string_view> languages) {
    const std::string_view with_territory = name.substr(0, name.find_first_of(".@"));
    const std::string_view alone = with_territory.substr(0, with_territory.find('_'));
    for (const std::string_view candidate : {with_territory, alone}) {
        if (candidate.empty()) continue;
        const auto found = std::find(languages.begin(), languages.end(), candidate);
        if (found != languages.end()) return *found;
    }
    return std::nullopt;
}

}  // namespace

const char* process_environment(const char* name) {
    return std::getenv(name);
}

std::string_view user_language(const Environment& environment,
                               std::span<const std::string_view> languages) {
    std::string_view locale = value(environment, "LC_ALL");
    if (locale.empty()) locale = value(environment, "LC_MESSAGES");
    if (locale.empty()) locale = value(environment, "LANG");
    if (c_locale(locale)) return french;

    std::string_view list = value(environment, "LANGUAGE");
    if (!list.empty()) {
        while (!list.empty()) {
            const std::size_t end = std::min(list.find(':'), list.size());
            if (const auto language = fitting(list.substr(0, end), languages)) return *language;
            list.remove_prefix(std::min(end + 1, list.size()));
        }
        return english;
    }
    return fitting(locale, languages).value_or(english);
}

std::string_view preferred_language(std::string_view preferred, const Environment& environment,
                                    std::span<const std::string_view> languages) {
    const auto found = std::find(languages.begin(), languages.end(), preferred);
    return found != languages.end() ? *found : user_language(environment, languages);
}

}  // namespace velimo
