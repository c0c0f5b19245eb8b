// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard commands. The window sees every key before the focused control: key codes run
// commands, and while the tool panel is out of sight characters choose pen modes and the
// thickness instead of reaching any control. A field the user types into keeps its keys,
// all but Escape, Return and the F-keys; a held key repeats no command that changes the
// picture.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/entrees.h"
#include "engine/platform.h"
#include "panel/controles.h"

namespace velimo {

// Key codes in the virtual-key numbering: letters by their capital, the top row by its digit.
namespace touches {
constexpr std::uint16_t entree = 13, echap = 27, espace = 32, gauche = 37, haut = 38, droite = 39,
                        bas = 40;
constexpr std::uint16_t lettre_c = 67, lettre_e = 69, lettre_k = 75, lettre_m = 77, lettre_p = 80,
                        lettre_z = 90;
// The numeric keypad's digits (with Num Lock on), + and −.
constexpr std::uint16_t pave_0 = 96, pave_3 = 99, pave_5 = 101, pave_plus = 107, pave_moins = 109;
constexpr std::uint16_t f1 = 112, f8 = 119, f9 = 120, f12 = 123, f24 = 135;
}  // namespace touches

class Clavier {
public:
    // What the keys run; the editor wires each to its chain.
    struct Commandes {
        std::function<void()> demande_quitter;
        std::function<void()> bascule_menu;
        std::function<void()> nouvelle_image;
        std::function<void()> peindre_tant_que;
        std::function<void()> choisis_centre;  // as the "Centre" button
        std::function<void()> centre_au_ctrl;  // Ctrl alone: the next click sets the centre
        // Ctrl+Z: the centre choice its Ctrl key armed is withdrawn.
        std::function<void()> annule_centre_au_ctrl;
        std::function<void()> coloriage;
        std::function<void()> musique;
        std::function<void()> bascule_aide;
        std::function<void()> cache_aide;
        std::function<void()> precedente;
        std::function<void()> suivante;
        std::function<void(int ligne)> choisis_mode;  // a line of the pen-mode list, from 0
    };
    // The keys read where the two panels stand and change the thickness field.
    Clavier(Commandes commandes, const Panneau& panneau_outils, const Panneau& panneau_aide,
            Champ& epaisseur, Platform& plateforme);

    // A key went down (again, when held: `repetee`): its command, then the Ctrl rule.
    // Ctrl+Z and Ctrl+Shift+Z step the history back and forth.
    void touche_enfoncee(std::uint16_t code, Modificateurs modificateurs, bool repetee = false);
    // The commands of one key code, in their fixed order; one code may act twice. A held key
    // repeats none of those that change the picture: a new picture, the colouring sweep,
    // the history steps.
    void commande(std::uint16_t code, bool repetee = false);
    // The keys that keep their commands while a field the user types into has the focus:
    // Escape, Return and the F-keys. Every other key goes to the field alone.
    static bool commande_en_saisie(std::uint16_t code);
    // A character (Windows-1252) typed while the tool panel is out of sight chooses a pen mode
    // or steps the thickness, and is swallowed (set to 0).
    void caractere(char& c);
    // A character typed into a number field: the space is swallowed.
    void caractere_champ_nombre(char& c);
    // The thickness field's integer plus delta, at least 1.
    void change_epaisseur(int delta);

private:
    Commandes commandes_;
    const Panneau& outils_;
    const Panneau& aide_;
    Champ& epaisseur_;
    Platform& plateforme_;
};

}  // namespace velimo
