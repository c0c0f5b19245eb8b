// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/nombres.h"

#include <cstdint>

#include "engine/erreur.h"

namespace velimo {

std::string coupe_fin(const std::string& s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
}

std::string coupe_debut(const std::string& s) {
    if (s.empty()) return s;
    std::size_t i = 0;
    while (i + 1 < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

std::string coupe_espaces(const std::string& s) {
    return coupe_fin(coupe_debut(s));
}

std::string nettoie_nombre(const std::string& texte, char sep) {
    std::string s = texte;
    const std::size_t point = s.find('.'), virgule = s.find(',');
    if (point != std::string::npos && sep != '.')
        s[point] = sep;
    else if (virgule != std::string::npos && sep != ',')
        s[virgule] = sep;
    s = coupe_espaces(s);
    std::string r;
    r.reserve(s.size());
    for (char c : s) {
        if (c == '*' || c == '+' || c == '-' || c == '/' || (c >= '0' && c <= '9') || c == 'E' ||
            c == sep)
            r += c;
    }
    return r;
}

int lit_entier(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negatif = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negatif = s[i++] == '-';
    if (i >= s.size()) throw erreur_conversion(s);
    std::int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') throw erreur_conversion(s);
        v = v * 10 + (s[i] - '0');
        if (v > std::int64_t(INT32_MAX) + 1) throw erreur_conversion(s);
    }
    if (negatif) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) throw erreur_conversion(s);
    return static_cast<int>(v);
}

std::string en_texte(long long v) {
    return std::to_string(v);
}

}  // namespace velimo
