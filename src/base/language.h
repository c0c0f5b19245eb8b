// SPDX-License-Identifier: GPL-3.0-or-later
// The language of the texts the user sees, chosen from the environment the way gettext picks a
// catalogue: LANGUAGE first (a list of languages separated by colons, in order of preference),
// then the messages' locale, the first set of LC_ALL, LC_MESSAGES and LANG (an empty variable
// counts as unset). Two differences from gettext, on purpose: no locale at all and the C and
// POSIX locales (C.UTF-8 included) keep Velimo French, as it always was, and LANGUAGE is then
// ignored as gettext ignores it there; and only the variables are read, so a locale that is
// not installed on the machine still chooses its language.
//
// A language Velimo has no texts for gets English, the language the texts are written in; so
// does a LANGUAGE list none of whose languages has texts.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string_view>

namespace velimo {

// The languages Velimo has texts in, as gettext names catalogues ("fr", "pt_BR").
inline constexpr std::array<std::string_view, 2> text_languages{"fr", "en"};

// An environment variable's value, or nullptr when it is not set.
using Environment = std::function<const char*(const char* name)>;

// The process's own environment.
const char* process_environment(const char* name);

// One of `languages` ("fr" when the locale is C or missing, "en" when none fits): a locale or
// list entry fits a language with its territory ("pt_BR" from "pt_BR.UTF-8"), else one
// without ("fr" from "fr_CA.UTF-8" or "fr_BE@euro").
std::string_view user_language(const Environment& environment = process_environment,
                               std::span<const std::string_view> languages = text_languages);

// `preferred` where Velimo has texts in it (a configuration's choice), else the user's.
std::string_view preferred_language(std::string_view preferred,
                                    const Environment& environment = process_environment,
                                    std::span<const std::string_view> languages = text_languages);

}  // namespace velimo
