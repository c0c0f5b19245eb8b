// SPDX-License-Identifier: GPL-3.0-or-later
// Reading integers from the texts of the edit fields.
#pragma once

#include <string>

namespace velimo {

// s without its trailing spaces.
std::string coupe_fin(const std::string& s);
// s without its leading spaces, except that its last character always stays.
std::string coupe_debut(const std::string& s);
std::string coupe_espaces(const std::string& s);
// The cleaned text of a number field, ready for lit_entier; sep is the decimal separator.
std::string nettoie_nombre(const std::string& s, char sep);
// A signed 32-bit decimal integer (leading blanks and a sign allowed); anything else raises
// "'%s' n'est pas une valeur entière correcte".
int lit_entier(const std::string& s);
std::string en_texte(long long v);

}  // namespace velimo
