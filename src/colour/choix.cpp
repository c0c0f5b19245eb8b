// Pen mode and colour choice: the handlers that keep the choices consistent. They call one
// another through the selection-change rule of the control models.
#include "engine/editeur.h"
#include "engine/textes.h"

namespace velimo {

void Editeur::ComboBox1Click() {
    const int i = ComboBox1.item_index();
    if (i >= 0 && i < static_cast<int>(modes_liste.size())) mode_crayon = modes_liste[i].mode;
    image.set_pen_mode(mode_crayon);
    _ws();
}

void Editeur::Panel_crayonClick() {
    if (const auto c = choisit_couleur()) {
        RadioGroup_couleur_crayon.set_item_index(1);
        Panel_crayon.set_colour(*c);
        coul_crayon = Panel_crayon.colour();
        Panel9.set_colour(Panel_crayon.colour());
    }
    RadioGroup_peindre_dessiner.set_item_index(0);
}

void Editeur::Panel_peintureClick() {
    if (const auto c = choisit_couleur()) {
        RadioGroup_couleur_peinture.set_item_index(1);
        Panel_peinture.set_colour(*c);
        coul_peinture = Panel_peinture.colour();
    }
    RadioGroup_peindre_dessiner.set_item_index(1);
}

void Editeur::RadioGroup_couleur_crayonClick() {
    RadioGroup_peindre_dessiner.set_item_index(0);
}

void Editeur::RadioGroup_couleur_peintureClick() {
    RadioGroup_peindre_dessiner.set_item_index(1);
}

void Editeur::RadioGroup_type_traceClick() {
    RadioGroup_peindre_dessiner.set_item_index(0);
    _ws();
}

void Editeur::RadioGroup_symetrieClick() {
    _ws();
}

void Editeur::RadioGroup_peindre_dessinerClick() {
    accorde_peinture();
    _ws();
}

void Editeur::RadioGroup_peindre_dessinerEnter() {
    accorde_peinture();
    _ws();
}

void Editeur::accorde_peinture() {
    switch (RadioGroup_peindre_dessiner.item_index()) {
        case 1:
            RadioGroup_type_trace.set_item_index(0);
            break;
        case 2:
            // The border of this fill is the pen colour: the colour of the last stroke drawn
            // comes back when the pen colour was random.
            if (RadioGroup_couleur_crayon.item_index() == 0) {
                coul_crayon = coul_crayon_prec;
                Panel_crayon.set_colour(coul_crayon);
                Panel9.set_colour(coul_crayon);
            }
            RadioGroup_couleur_crayon.set_item_index(1);
            RadioGroup_peindre_dessiner.set_item_index(2);
            RadioGroup_type_trace.set_item_index(0);
            break;
        default:
            break;
    }
}

}  // namespace velimo
