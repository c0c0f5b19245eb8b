// Making a new picture: on every resize of the window, on the two "New" buttons and on the
// keyboard's new-picture command.
#include <utility>

#include "engine/editeur.h"

namespace velimo {

void Editeur::nouvelle_image() {
    // With the tool panel hidden the picture area fills the whole window: the new picture
    // takes that size, so it also covers the area under the panel.
    const bool panneau_visible = Panel1.visible();
    Panel1.set_visible(false);
    const int w = scrollbox_width(), h = scrollbox_height();
    Picture bitmap(w, h);
    sauve_styles();
    image.assign(std::move(bitmap));
    image.set_brush_colour(coul_fond);
    image.FillRect(Rect{0, 0, w, h});
    image.set_pen_colour(clGreen);
    restaure_styles();
    Panel1.set_visible(panneau_visible);
    aligne_panneau();
    RadioGroup_peindre_dessiner.set_item_index(0);
    plateforme.set_pointer({plateforme.screen_width() / 2, plateforme.screen_height() / 2});
}

void Editeur::FormResize() {
    nouvelle_image();
    image.set_pen_colour(coul_crayon);
}

void Editeur::sauve_styles() {
    style_brosse_sauve = image.brush_style();
    style_crayon_sauve = image.pen_style();
    largeur_sauvee = image.pen_width();
}

void Editeur::restaure_styles() {
    image.set_brush_style(style_brosse_sauve);
    image.set_pen_style(style_crayon_sauve);
    image.set_pen_width(largeur_sauvee);
}

void Editeur::efface_avec_fond(TColor c) {
    coul_fond = c;
    nouvelle_image();
}

void Editeur::Panel_new_fond_noirClick() {
    efface_avec_fond(clBlack);
    plateforme.set_pointer({plateforme.screen_width() / 2, plateforme.screen_height() / 2});
    _ws();
}

void Editeur::Panel2Click() {
    efface_avec_fond(clWhite);
    plateforme.set_pointer({plateforme.screen_width() / 2, plateforme.screen_height() / 2});
    _ws();
}

void Editeur::SpeedButton2Click() {
    nouvelle_image();
}

}  // namespace velimo
