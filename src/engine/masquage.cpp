// The tool panel's auto-hide and colour. A slow timer turns a pending slide into a running
// one; a fast timer moves the panel down one pixel per tick until it is out of sight.
#include "engine/editeur.h"

namespace velimo {

void Editeur::bascule_menu() {
    Edit2.set_text("");
    if (Panel1.visible()) {
        if (Panel1.top() < plateforme.screen_height())
            Panel1.set_visible(false);
        else
            Panel1.set_top(haut_menu);
    } else {
        Panel1.set_visible(true);
        aligne_panneau();
        Panel1.set_top(haut_menu);
    }
    _ws();
}

void Editeur::Timer1Timer() {
    Timer1.set_interval(10000);
    if (masquage_arme) masquage_actif = true;
}

void Editeur::Timer2Timer() {
    if (!CheckBox_panel_disparait_auto.checked()) return;
    Timer2.set_interval(20);
    if (!masquage_actif) return;
    // Released from its docking: the picture area extends under the panel, which now lies
    // over the picture.
    Panel1.set_alignement(Alignement::aucun);
    if (plateforme.screen_height() > Panel1.top())
        Panel1.set_top(Panel1.top() + 1);
    else
        _ws();
}

void Editeur::Panel1MouseMove(int x, int /*y*/) {
    Timer1.set_interval(10000);
    masquage_actif = false;
    Panel1.set_top(haut_menu);
    Panel1.set_show_hint(x < RadioGroup_peindre_dessiner.left() - 50 || x > Panel4.left() + 50);
}

void Editeur::Panel1MouseDown(int bouton, int /*x*/, int /*y*/) {
    if (bouton != mbRight) return;
    if (const auto c = choisit_couleur()) Panel1.set_colour(*c);
}

void Editeur::Panel4Click() {
    if (const auto c = choisit_couleur()) {
        Panel4.set_colour(*c);
        Panel1.set_colour(Panel4.colour());
    }
}

}  // namespace velimo
