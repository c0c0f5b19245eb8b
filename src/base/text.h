// SPDX-License-Identifier: GPL-3.0-or-later
// The texts the user sees, in the user's language. Every such text is written in the code in
// English, as the catalogue's message id, and shown through `translate`: the catalogue of the
// language `user_language()` chose (po/<language>.po, compiled by msgfmt into
// <language>/LC_MESSAGES/velimo.mo) gives its translation; a text the catalogue lacks, or a
// missing catalogue, gives the English text itself.
//
// The catalogue is read from the program's own data, found beside the program the way its
// other data is: ../share/locale of an installed copy, locale/ beside a build tree's program
// (or one folder up, for the test programs). The lookup does not go through the C library's
// locale: the language is the one `user_language()` chose from the variables, also for the
// C locale (French) and for a locale the machine does not have installed.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace velimo {

// Marks a text for the catalogue where it is written (a table) without translating it; it is
// translated where it is shown.
constexpr const char* marked(const char* english) {
    return english;
}

// The text in the user's language. The pointer stays valid for the whole run.
const char* translate(const char* english);

// The text that goes with a count `n`, in the user's language: the catalogue's form for `n`
// by its Plural-Forms rule (Polish has three, Spanish two, …); without a translation, the
// English `singular` for 1 and `plural` otherwise.
const char* translate_plural(const char* singular, const char* plural, unsigned long n);

// The text in the given language ("fr", "en", …), whatever language the user has: for texts
// whose language the caller chooses (the command line's answers, a test's).
const char* translate_in(std::string_view language, const char* english);
const char* translate_plural_in(std::string_view language, const char* singular, const char* plural,
                                unsigned long n);

// The index of the plural form for `n` by a Plural-Forms rule such as
// "nplurals=2; plural=(n > 1);" (the C expression gettext's catalogues hold), below its
// nplurals; English's rule (n != 1) when `rule` cannot be read.
unsigned long plural_form(std::string_view rule, unsigned long n);

// `text` with %1, %2, … replaced by the values, in a single pass (a value holding "%2" is
// left as it is).
std::string fill(std::string_view text, std::initializer_list<std::string_view> values);

// Chooses the language and where its catalogue is looked for, in order (each directory holds
// <language>/LC_MESSAGES/velimo.mo). Without this call, the first text translated chooses
// `user_language()` and the directories beside the program.
void use_language(std::string_view language, const std::vector<std::string>& directories);
void use_language(std::string_view language);

// The language of the texts: "fr", "en", …
std::string text_language();

// The directories the catalogues are looked for in, beside the running program.
std::vector<std::string> catalogue_directories();

}  // namespace velimo
