// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/clavier.h"

#include <algorithm>

#include "engine/nombres.h"

namespace velimo {

namespace {

// The pen-mode list's line (1..16, the line plus one) of a character given by its
// Windows-1252 code, or 0: the top row of the French layout with or without Shift, and
// Q S D F G H.
int ligne_du_caractere(unsigned char c) {
    switch (c) {
        case '&':
        case '1':
            return 1;
        case '2':
        case 233:  // é
            return 2;
        case '"':
        case '3':
            return 3;
        case '\'':
        case '4':
            return 4;
        case '(':
        case '5':
            return 5;
        case '-':
        case '6':
            return 6;
        case '7':
        case 232:  // è
            return 7;
        case '8':
        case '_':
            return 8;
        case '9':
        case 231:  // ç
            return 9;
        case '0':
        case 224:  // à
            return 10;
        case 'Q':
        case 'q':
            return 11;
        case 'S':
        case 's':
            return 12;
        case 'D':
        case 'd':
            return 13;
        case 'F':
        case 'f':
            return 14;
        case 'G':
        case 'g':
            return 15;
        case 'H':
        case 'h':
            return 16;
        default:
            return 0;
    }
}

}  // namespace

Clavier::Clavier(Commandes commandes, const Panneau& panneau_outils, const Panneau& panneau_aide,
                 Champ& epaisseur, Platform& plateforme)
    : commandes_(std::move(commandes)),
      outils_(panneau_outils),
      aide_(panneau_aide),
      epaisseur_(epaisseur),
      plateforme_(plateforme) {}

void Clavier::touche_enfoncee(std::uint16_t code, Modificateurs modificateurs, bool repetee) {
    if (code == touches::lettre_z && modificateurs.ctrl && !modificateurs.alt) {
        // The history, as the hints of F8 and F9 say; the Ctrl key that came first armed
        // the centre choice, which goes again.
        commandes_.annule_centre_au_ctrl();
        if (repetee) return;
        if (modificateurs.maj)
            commandes_.suivante();
        else
            commandes_.precedente();
        return;
    }
    commande(code, repetee);
    // Ctrl, alone or with any key but Shift and Alt, arms the centre choice.
    if (modificateurs.ctrl_seul()) commandes_.centre_au_ctrl();
}

void Clavier::commande(std::uint16_t code, bool repetee) {
    using namespace touches;
    const bool premiere = !repetee;  // not a held key's repeat
    if ((code == echap || code == f12) && !aide_.visible()) commandes_.demande_quitter();
    if (code == espace) commandes_.bascule_menu();
    if ((code == lettre_e || code == pave_5) && premiere) commandes_.nouvelle_image();
    if (code == lettre_p || code == f1) commandes_.peindre_tant_que();
    if (code == lettre_c || code == pave_3) commandes_.choisis_centre();
    if ((code == lettre_k || code == pave_plus) && premiere) commandes_.coloriage();
    if (code == lettre_m || code == pave_moins) commandes_.musique();
    if (code == f1) commandes_.bascule_aide();
    if (code == echap) commandes_.cache_aide();
    if ((code == f8 || code == gauche) && premiere) commandes_.precedente();
    if ((code == f9 || code == droite) && premiere) commandes_.suivante();
}

bool Clavier::commande_en_saisie(std::uint16_t code) {
    using namespace touches;
    return code == echap || code == entree || (code >= f1 && code <= f24);
}

void Clavier::caractere(char& c) {
    // While the tool panel is on the screen, characters reach the focused control.
    if (outils_.visible() && outils_.top() < plateforme_.screen_logical_height()) return;
    const unsigned char u = static_cast<unsigned char>(c);
    if (const int n = ligne_du_caractere(u)) commandes_.choisis_mode(n - 1);
    if (u == 'X' || u == 'x') change_epaisseur(-4);
    if (u == 'W' || u == 'w') change_epaisseur(+4);
    c = 0;
}

void Clavier::caractere_champ_nombre(char& c) {
    if (c == ' ') c = 0;
}

void Clavier::change_epaisseur(int delta) {
    const std::int64_t v = std::int64_t(lit_entier(epaisseur_.texte())) + delta;
    epaisseur_.set_texte(en_texte(std::clamp<std::int64_t>(v <= 0 ? 1 : v, 1, INT32_MAX)));
}

}  // namespace velimo
