// Start-up and shut-down: the window's creation in its fixed order of steps, its activation,
// the colour dialog's custom colours and the quit question.
#include <cmath>
#include <cstdio>

#include "engine/editeur.h"
#include "engine/hasard.h"
#include "engine/nombres.h"

namespace velimo {

void Editeur::FormCreate() {
    // 1–3: a borderless window covering the screen; its resize makes the first picture.
    plateforme.plein_ecran();
    set_taille_client(plateforme.screen_width(), plateforme.screen_height());
    // 4
    centre_x = plateforme.screen_width() / 2;
    centre_y = plateforme.screen_height() / 2;
    // 5
    en_trace = choix_centre = ligne_en_cours = false;
    coul_crayon = clGreen;
    coul_fond = clBlack;
    coul_peinture = clAqua;
    Panel_peinture.set_colour(coul_peinture);
    Panel_crayon.set_colour(coul_crayon);
    Panel9.set_colour(Panel_crayon.colour());
    // 6
    coul_menu = RGB(255, 128, 64);
    coul_boutons = RGB(150, 228, 190);
    // 7: while the tool panel still has its designed width.
    ModifierLeftDansPanel();
    // 8
    Panel1.set_alignement(Alignement::bas);
    Panel1.set_colour(coul_menu);
    Panel1.set_visible(true);
    aligne_panneau();
    Panel1.repaint();
    // 9
    for (Panel* p : {&Panel_quit, &Panel3, &Panel4, &Panel5, &Panel7, &Panel6, &Panel11, &Panel13,
                     &Panel12, &Panel_stop, &Panel8})
        p->set_colour(coul_boutons);
    // 10
    Panel8.set_top((plateforme.screen_height() - Panel8.height()) / 2);
    Panel8.set_left((plateforme.screen_width() - Panel8.width()) / 2);
    // 11
    Label1.set_caption("");
    // 12
    Randomize();
    // 13: each change of selection runs its click handler.
    RadioGroup_couleur_crayon.set_item_index(0);
    RadioGroup_couleur_peinture.set_item_index(0);
    RadioGroup_symetrie.set_item_index(0);
    RadioGroup_type_trace.set_item_index(0);
    // 14
    coul_crayon_prec = clGreen;
    ComboBox1.set_item_index(0);
    mode_crayon = pmCopy;
    ligne_en_cours = false;
    // 15
    hist_courant = -1;
    hist_dernier = -1;
    Label8.set_caption(compteurs_historique());
    Label9.set_caption(" -> " + compteurs_historique());
    hist_fichier.clear();
    // 16
    rep_programme = plateforme.executable_directory();
    Label_rep.set_caption(rep_programme);
    // 17
    Panel1.set_visible(!CheckBox_panel_disparait_auto.checked());
    aligne_panneau();
    // 18
    haut_menu = Panel1.top();
    masquage_arme = masquage_actif = false;
    // 19
    nb_clones = StrToInt(Edit6.text());
    // 20
    masquage_arme = masquage_actif = false;
    // 21
    nb_points = 0;
    ellipse_suivie = false;
    marque_x = -50;
    marque_y = -50;
    // 22: a quarter turn in 181 equal steps.
    constexpr long double kPi = 3.141592653589793238462643383279502884L;
    for (int i = 0; i <= 181; ++i) {
        const long double x = i * kPi / 2 / 181;
        table_sin[i] = std::sin(x);
        table_cos[i] = std::cos(x);
    }
    // 23
    couleurs_perso();
}

void Editeur::FormActivate() {
    charge_parametres();
    plateforme.donne_focus(Edit2);
}

void Editeur::couleurs_perso() {
    auto texte = [](char lettre, TColor c) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(c));
        return std::string("Color") + lettre + "=" + hex;
    };
    auto& l = ColorDialog1.CustomColors;
    l.push_back(texte('A', Panel1.colour()));
    l.push_back("ColorB=DAFEE7");
    l.push_back("ColorC=D9FAFF");
    l.push_back("ColorD=FFE0B3");
    l.push_back(texte('E', RGB(253, 234, 225)));
    l.push_back(texte('F', RGB(236, 225, 253)));
    l.push_back(texte('G', RGB(251, 225, 253)));
    l.push_back(texte('H', RGB(255, 245, 221)));
    l.push_back(texte('I', RGB(255, 128, 64)));
    l.push_back(texte('J', RGB(255, 240, 138)));
    l.push_back(texte('K', RGB(100, 193, 255)));
    l.push_back(texte('L', RGB(106, 196, 255)));
    l.push_back(texte('M', RGB(250, 198, 173)));
    l.push_back(texte('N', RGB(220, 200, 251)));
    l.push_back(texte('O', RGB(183, 251, 249)));
    l.push_back(texte('P', RGB(245, 216, 176)));
}

std::optional<TColor> Editeur::choisit_couleur() {
    auto c = plateforme.choisir_couleur(ColorDialog1.Color, ColorDialog1.couleurs_perso());
    if (c) ColorDialog1.Color = *c & 0xFFFFFF;
    return c ? std::optional<TColor>(*c & 0xFFFFFF) : std::nullopt;
}

void Editeur::demande_quitter() {
    plateforme.set_pointer({plateforme.screen_width() / 2 - 50, plateforme.screen_height() / 2});
    if (plateforme.question("Quitter ?", "Confirmation")) {
        sauve_parametres();
        plateforme.termine();
    }
}

void Editeur::Panel_quitClick() {
    demande_quitter();
}

void Editeur::ModifierLeftDansPanel() {
    const int decalage = (plateforme.screen_width() - Panel1.width()) / 2;
    for (Controle* c : Panel1.enfants) c->set_left(c->left() + decalage);
}

void Editeur::Panel12Click() {
    Panel8.set_visible(!Panel8.visible());
}

void Editeur::SpeedButton_exit_helpClick() {
    Panel8.set_visible(false);
}

}  // namespace velimo
