#include "engine/editeur.h"

#include <cmath>
#include <cstdint>
#include <iostream>

#include "engine/nombres.h"

namespace velimo {

Editeur::Editeur(Platform& p) : plateforme(p) {
    conception();
}

void Editeur::set_taille_client(int w, int h) {
    if (w == client_w_ && h == client_h_) return;
    client_w_ = w;
    client_h_ = h;
    aligne_panneau();
    FormResize();
}

int Editeur::scrollbox_height() const {
    const bool reserve = Panel1.visible() && Panel1.alignement() == Alignement::bas;
    return reserve ? client_h_ - Panel1.height() : client_h_;
}

void Editeur::aligne_panneau() {
    if (Panel1.alignement() != Alignement::bas) return;
    Panel1.set_bounds(0, client_h_ - Panel1.height(), client_w_, Panel1.height());
}

int Editeur::entier(const Edit& champ) const {
    return StrToInt(nettoie_nombre(champ.text(), plateforme.decimal_separator()));
}

int Editeur::nb_petales() const {
    const std::string t = nettoie_nombre(Edit1.text(), plateforme.decimal_separator());
    int n = t.empty() ? 1 : StrToInt(t);
    if (n == 0) n = 1;
    return n;
}

void Editeur::_ws() {
    masquage_arme = false;
    masquage_actif = false;
}

}  // namespace velimo
