// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/dialogue_couleur.h"

#include <cstdio>

namespace velimo {

std::optional<Couleur> DialogueCouleur::ouvre() {
    const auto c = plateforme_.choisir_couleur(derniere, valeurs_perso());
    if (!c) return std::nullopt;
    derniere = *c & 0xFFFFFF;
    return derniere;
}

void DialogueCouleur::ajoute_couleurs_perso(Couleur couleur_menu) {
    // The form the dialog reads them in: at least six upper-case hexadecimal digits of the
    // $00BBGGRR value.
    auto texte = [](char lettre, Couleur c) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(c));
        return std::string("Color") + lettre + "=" + hex;
    };
    auto& l = couleurs_perso;
    l.push_back(texte('A', couleur_menu));
    l.push_back("ColorB=DAFEE7");
    l.push_back("ColorC=D9FAFF");
    l.push_back("ColorD=FFE0B3");
    l.push_back(texte('E', rvb(253, 234, 225)));
    l.push_back(texte('F', rvb(236, 225, 253)));
    l.push_back(texte('G', rvb(251, 225, 253)));
    l.push_back(texte('H', rvb(255, 245, 221)));
    l.push_back(texte('I', rvb(255, 128, 64)));
    l.push_back(texte('J', rvb(255, 240, 138)));
    l.push_back(texte('K', rvb(100, 193, 255)));
    l.push_back(texte('L', rvb(106, 196, 255)));
    l.push_back(texte('M', rvb(250, 198, 173)));
    l.push_back(texte('N', rvb(220, 200, 251)));
    l.push_back(texte('O', rvb(183, 251, 249)));
    l.push_back(texte('P', rvb(245, 216, 176)));
}

std::vector<Couleur> DialogueCouleur::valeurs_perso() const {
    std::vector<Couleur> r;
    for (const std::string& t : couleurs_perso) {
        const auto egal = t.find('=');
        Couleur c = couleurs::noir;
        if (egal != std::string::npos) {
            try {
                c = static_cast<Couleur>(std::stoul(t.substr(egal + 1), nullptr, 16)) & 0xFFFFFF;
            } catch (...) {
            }
        }
        r.push_back(c);
    }
    return r;
}

}  // namespace velimo
