// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/controles.h"

#include <algorithm>

#include "engine/nombres.h"

namespace velimo {

void Controle::set_bounds(int l, int t, int w, int h) {
    set_left(l);
    set_top(t);
    set_width(w);
    set_height(h);
}

void Champ::set_texte(const std::string& t) {
    if (t == texte_) return;
    texte_ = t;
    notifie();
    if (au_changement) au_changement();
}

void Fleches::set_position(int p) {
    p = std::clamp(p, min, max);
    if (p == position_) return;
    position_ = p;
    notifie();
    if (champ) champ->set_texte(en_texte(position_));
}

void Fleches::pas(int delta) {
    if (avant_changement) avant_changement();
    // The position follows what the field shows, as the field can be set from elsewhere.
    if (champ) {
        try {
            position_ = std::clamp(lit_entier(champ->texte()), min, max);
        } catch (...) {
        }
    }
    set_position(position_ + delta);
}

void GroupeOptions::set_index(int i) {
    const int dernier = static_cast<int>(options.size()) - 1;
    if (i > dernier) i = dernier;
    if (i < -1) i = -1;
    if (i == index_) return;
    index_ = i;
    notifie();
    clic();
}

void CaseACocher::set_cochee(bool c) {
    if (c == cochee_) return;
    cochee_ = c;
    notifie();
    clic();
}

void ListeDeroulante::set_index(int i) {
    const int dernier = static_cast<int>(lignes.size()) - 1;
    if (i > dernier) i = dernier;
    if (i < -1) i = -1;
    change(index_, i);
}

void Minuterie::set_intervalle(int ms) {
    if (ms == intervalle_) return;
    intervalle_ = ms;
    ++redemarrages_;
    if (observateur_) observateur_();
}

}  // namespace velimo
