// The parameter file: 20 text lines, line n holding parameter n.
#pragma once

#include <string>

namespace velimo {

constexpr int max_parametre = 20;

// Line n (from 1) of the file, in UTF-8 (a line that is not valid UTF-8 is read as
// Windows-1252); empty when the file does not exist or has fewer lines.
std::string lire_ligne(const std::string& chemin, int n);
// Line n, or the default when that line is empty.
std::string lire_parametre(const std::string& chemin, int n, const std::string& defaut);
std::string bool_vers_texte(bool b);
// True exactly for "true" (case-sensitive, no trimming).
bool texte_vers_bool(const std::string& t);
// A line of bytes as UTF-8: unchanged when valid, else read as Windows-1252.
std::string ligne_en_utf8(const std::string& octets);

}  // namespace velimo
