// SPDX-License-Identifier: GPL-3.0-or-later
// Any text as the content of a number field, cleaned and converted.
#include <cstdint>
#include <string>

#include "engine/erreur.h"
#include "engine/nombres.h"

using namespace velimo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    if (taille == 0) return 0;
    const char sep = donnees[0] & 1 ? ',' : '.';
    const std::string texte(reinterpret_cast<const char*>(donnees + 1), taille - 1);
    const std::string propre = nettoie_nombre(texte, sep);
    if (propre.size() > texte.size()) __builtin_trap();
    for (const std::string& s : {texte, propre}) {
        try {
            const int v = lit_entier(s);
            if (lit_entier(en_texte(v)) != v) __builtin_trap();
        } catch (const Erreur& err) {
            if (std::string(err.texte()) != "'" + s + "' n'est pas une valeur entière correcte")
                __builtin_trap();
        }
    }
    return 0;
}
