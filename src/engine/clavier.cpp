// Keyboard commands: the window sees every key before the focused control; key codes run
// commands, and while the tool panel is out of sight characters choose pen modes and
// thickness instead of reaching any control.
#include <algorithm>
#include <cstdint>

#include "engine/editeur.h"
#include "engine/nombres.h"
#include "sound/son.h"

namespace velimo {

namespace {

// The pen mode (1..16, the item of the pen-mode list plus one) of a character given by its
// Windows-1252 code, or 0.
int mode_du_caractere(unsigned char c) {
    switch (c) {
        case '&':
        case '1':
            return 1;
        case '2':
        case 233:
            return 2;  // é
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
        case 232:
            return 7;  // è
        case '8':
        case '_':
            return 8;
        case '9':
        case 231:
            return 9;  // ç
        case '0':
        case 224:
            return 10;  // à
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

void Editeur::FormKeyDown(int touche, int shift) {
    commande_touche(static_cast<std::uint16_t>(touche));
    if (shift == ssCtrl) {
        choix_centre = true;
        plateforme.set_cursor(Curseur::crCross);
        RadioGroup_peindre_dessiner.set_item_index(0);
    }
}

void Editeur::commande_touche(std::uint16_t code) {
    if ((code == 27 || code == 123) && !Panel8.visible()) demande_quitter();
    if (code == 32) bascule_menu();
    if (code == 69 || code == 101) nouvelle_image();
    if (code == 80 || code == 112) RadioGroup_peindre_dessiner.set_item_index(1);
    if (code == 67 || code == 99) Panel3Click();
    if (code == 75 || code == 107) coloriage_aleatoire();
    if (code == 77 || code == 109) musique();
    if (code == 112) Panel12Click();
    if (code == 27) Panel8.set_visible(false);
    if (code == 119 || code == 37) affiche_fic_precedent();
    if (code == 120 || code == 39) affiche_fic_suivant();
}

void Editeur::FormKeyPress(char& caractere) {
    if (Panel1.visible() && Panel1.top() < plateforme.screen_height()) return;
    const unsigned char c = static_cast<unsigned char>(caractere);
    if (const int n = mode_du_caractere(c)) {
        ComboBox1.set_item_index(n - 1);
        ComboBox1Click();
    }
    if (c == 'X' || c == 'x') change_epaisseur(*this, -4);
    if (c == 'W' || c == 'w') change_epaisseur(*this, +4);
    caractere = 0;
}

void change_epaisseur(Editeur& Form1, int delta) {
    const std::int64_t v = std::int64_t(StrToInt(Form1.Edit3.text())) + delta;
    Form1.Edit3.set_text(IntToStr(std::clamp<std::int64_t>(v <= 0 ? 1 : v, 1, INT32_MAX)));
}

void Editeur::Edit1KeyPress(char& caractere) {
    if (caractere == ' ') caractere = 0;
}

void Editeur::Edit1KeyDown(int& /*touche*/, int /*shift*/) {}

void Editeur::musique() {
    velimo::musique(plateforme.audio(), *sortie_standard);
}

}  // namespace velimo
