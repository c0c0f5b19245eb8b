// SPDX-License-Identifier: GPL-3.0-or-later
// Reading integers from the texts of the edit fields.
#pragma once

#include <string>

namespace velimo {

// s without its trailing spaces.
std::string trim_end(const std::string& s);
// s without its leading spaces, except that its last character always stays.
std::string trim_start(const std::string& s);
std::string trim_spaces(const std::string& s);
// The cleaned text of a number field, ready for read_integer; sep is the decimal separator.
std::string clean_number(const std::string& s, char sep);
// A signed 32-bit decimal integer (leading blanks and a sign allowed); anything else raises
// "'%s' n'est pas une valeur entière correcte".
int read_integer(const std::string& s);
std::string to_text(long long v);

}  // namespace velimo
