// Stroke gestures: the pointer's presses, moves and releases over the picture turned into
// strokes, with the bookkeeping that ends every stroke.
#include "engine/editeur.h"

namespace velimo {

bool Editeur::mode_peinture() const {
    return RadioGroup_peindre_dessiner.item_index() > 0;
}

void Editeur::FormMouseDown(int bouton, int shift, int x, int y) {
    if (choix_centre) {
        centre_x = x;
        centre_y = y;
        return;
    }
    const int type = RadioGroup_type_trace.item_index();
    if (type == 5) {
        _FormMouseDown_ellipse(bouton, shift, x, y);
        return;
    }
    if (bouton == mbRight && type != 1) return;
    en_trace = true;
    point_debut = {x, y};
    if (type == 1 || type == 4) {
        if (bouton != mbLeft) {
            // Cancel: the rubber band comes off the picture, when there is one.
            if (ligne_en_cours) trace_symetrique(ancien_debut, ancienne_fin, pmXor, coul_crayon);
            ligne_en_cours = false;
            point_fin = {x, y};
            point_debut = {x, y};
        } else if (!ligne_en_cours) {
            ligne_en_cours = true;
            point_fin = point_debut;
            image.set_pen_width(entier(Edit3));
        } else {
            // The final line, always in pmCopy, over the last rubber band.
            trace_symetrique(ancien_debut, point_debut, pmCopy, coul_crayon);
            ligne_en_cours = false;
        }
    } else if (type == 0 || type == 2 || type == 3) {
        point_fin = point_debut;
        if (mode_peinture()) trace_symetrique(point_fin, point_fin, mode_crayon, coul_crayon);
    }
}

void Editeur::FormMouseMove(int shift, int x, int y) {
    const int type = RadioGroup_type_trace.item_index();
    if (type == 5) {
        _FormMouseMove_ellipse(shift, x, y);
        return;
    }
    souris_x = x;
    souris_y = y;
    if (choix_centre || mode_peinture()) return;
    if ((type == 1 || type == 4) && ligne_en_cours) {
        trace_symetrique(point_debut, point_fin, pmXor, coul_crayon);
        point_fin = {x, y};
        trace_symetrique(point_debut, point_fin, pmXor, coul_crayon);
        ancien_debut = point_debut;
        ancienne_fin = point_fin;
        return;
    }
    if (!en_trace) return;
    point_fin = {x, y};
    switch (type) {
        case 0:
            trace_symetrique(point_debut, point_fin, mode_crayon, coul_crayon);
            point_debut = point_fin;
            break;
        case 2:
            trace_symetrique(point_debut, point_fin, mode_crayon, coul_crayon);
            break;
        case 3:
            // One dot at the pointer, not repeated, with the pen and brush the canvas holds.
            image.set_pen_mode(mode_crayon);
            image.Ellipse(point_fin.x - 2, point_fin.y - 2, point_fin.x + 2, point_fin.y + 2);
            break;
        default:
            break;
    }
}

void Editeur::FormMouseUp(int bouton, int shift, int x, int y) {
    const int type = RadioGroup_type_trace.item_index();
    if (type == 5) {
        _FormMouseUp_ellipse(bouton, shift, x, y);
        return;
    }
    wb();
    en_trace = false;
    choix_centre = false;
    plateforme.set_cursor(Curseur::crArrow);
    Label1.set_caption("");
    if (bouton == mbRight && type != 1 && type != 4) bascule_menu();
    if (!mode_peinture() && RadioGroup_couleur_crayon.item_index() == 0) {
        coul_crayon_prec = coul_crayon;
        coul_crayon = coul_aleatoire();
        Panel_crayon.set_colour(coul_crayon);
        Panel9.set_colour(Panel_crayon.colour());
    }
    if (mode_peinture() && RadioGroup_couleur_peinture.item_index() == 0) {
        coul_peinture = coul_aleatoire();
        Panel_peinture.set_colour(coul_peinture);
    }
    if (bouton == mbLeft && Panel1.visible() && Panel1.top() == haut_menu) {
        masquage_arme = true;
        masquage_actif = false;
    }
}

void Editeur::Panel3Click() {
    Label1.set_caption("clik au centre");
    choix_centre = true;
    plateforme.set_cursor(Curseur::crCross);
    _ws();
}

}  // namespace velimo
