// The window's design: every control with its kind, position, size, texts, ranges, fonts,
// hints and handlers, as laid out at 96 dots per inch.
#include <string>

#include "engine/editeur.h"
#include "engine/textes.h"

namespace velimo {

namespace {

void place(Controle& c, Controle& parent, int l, int t, int w, int h, int tab) {
    c.set_bounds(l, t, w, h);
    c.tab_order = tab;
    c.parent = &parent;
}

void bouton(Panel& p, Panel& parent, const std::string& caption, int l, int t, int w, int h,
            int tab, TColor couleur, TColor texte = clWindowText) {
    place(p, parent, l, t, w, h, tab);
    p.set_caption(caption);
    p.set_colour(couleur);
    p.couleur_texte = texte;
    parent.enfants.push_back(&p);
}

void toujours(Controle& c, const std::string& hint) {
    c.hint = hint;
    c.set_show_hint(true);
}

void champ(Edit& e, UpDown& u, Panel& parent, int l, int t, int w, int h, int tab, TColor texte,
           bool lecture_seule, int ul, int ut, int uw, int uh, int utab, int min, int max,
           int position) {
    place(e, parent, l, t, w, h, tab);
    e.police.hauteur = 21;
    e.police.couleur = texte;
    e.bordure = false;
    e.lecture_seule = lecture_seule;
    e.set_colour(clWhite);
    place(u, parent, ul, ut, uw, uh, utab);
    u.min = min;
    u.max = max;
    u.associe = &e;
    u.set_position(position);
    e.set_text(std::to_string(position));
    parent.enfants.push_back(&e);
    parent.enfants.push_back(&u);
}

void groupe(RadioGroup& g, Panel& parent, int l, int t, int w, int h, int tab,
            const std::string& caption, std::vector<std::string> items, int selection) {
    place(g, parent, l, t, w, h, tab);
    g.set_caption(caption);
    g.items = std::move(items);
    g.set_item_index(selection);
    parent.enfants.push_back(&g);
}

void case_a_cocher(CheckBox& c, Panel& parent, int l, int t, int w, int h, int tab,
                   const std::string& caption) {
    place(c, parent, l, t, w, h, tab);
    c.set_caption(caption);
    parent.enfants.push_back(&c);
}

void etiquette(Label& e, Panel& parent, int l, int t, int w, int h, const std::string& caption) {
    place(e, parent, l, t, w, h, -1);
    e.set_caption(caption);
    parent.enfants.push_back(&e);
}

}  // namespace

void Editeur::conception() {
    Panel1.set_bounds(0, 397, 1377, 132);
    Panel1.set_colour(clGray);
    Panel1.bouton = false;
    Panel1.tab_order = 1;
    toujours(Panel1, "click droit pour changer la couleur  du menu ");

    // Buttons.
    bouton(Panel_new_fond_noir, Panel1, "New", 8, 6, 49, 25, 4, clBlack, clWhite);
    bouton(Panel2, Panel1, "New", 64, 6, 49, 25, 5, clWhite, clBlack);
    bouton(Panel9, Panel1, "<", 99, 91, 19, 18, 28, clSilver);
    bouton(Panel_crayon, Panel1, "crayon", 184, 58, 84, 18, 12, clSilver);
    bouton(Panel_peinture, Panel1, "peinture", 272, 58, 97, 17, 17, clSilver);
    bouton(Panel10, Panel1, "", 448, 66, 19, 18, 29, clRed);
    toujours(Panel10, "couleur d'origine du dégradé");
    bouton(Panel3, Panel1, "Centre", 749, 22, 56, 29, 11, clSilver, clBlack);
    toujours(Panel3, "choisir le centre (C)");
    bouton(Panel7, Panel1, "Sauve", 824, 22, 44, 29, 6, clSilver, clBlack);
    bouton(Panel5, Panel1, "Ouvrir", 871, 22, 44, 29, 13, clSilver, clBlack);
    bouton(Panel6, Panel1, "K", 918, 22, 47, 29, 14, clSilver, clBlack);
    toujours(Panel6, "coloriage aléatoire");
    bouton(Panel_stop, Panel1, "stop", 971, 22, 48, 29, 40, clSilver);
    bouton(Panel12, Panel1, "Aide", 1119, 22, 31, 28, 30, clSilver);
    bouton(Panel_quit, Panel1, "Quit", 1156, 22, 48, 29, 2, clSilver);
    bouton(Panel11, Panel1, "F8 <=", 1171, 101, 56, 25, 31, clSilver);
    toujours(Panel11, "Ctrl + Z");
    bouton(Panel13, Panel1, "F9 =>", 1234, 101, 45, 24, 32, clSilver);
    toujours(Panel13, "Ctrl +Maj + Z");
    bouton(Panel4, Panel1, "coul menu", 1294, 101, 67, 25, 27, clSilver);
    toujours(Panel4, "modifie le fond de la palette d'outils");

    // Number fields with their up-downs.
    champ(Edit1, UpDown1, Panel1, 676, 20, 34, 32, 0, clWindowText, true, 710, 20, 31, 32, 1, 0,
          100, 24);
    champ(Edit3, UpDown2, Panel1, 177, 82, 34, 24, 15, clMaroon, true, 211, 82, 24, 24, 16, 1, 100,
          1);
    champ(Edit4, UpDown3, Panel1, 751, 91, 27, 32, 20, clMaroon, true, 778, 91, 18, 32, 21, 1, 100,
          20);
    champ(Edit5, UpDown4, Panel1, 914, 90, 57, 29, 22, clMaroon, false, 971, 90, 18, 29, 23, 10,
          1000, 975);
    champ(Edit6, UpDown5, Panel1, 130, 45, 26, 25, 33, clWindowText, true, 156, 45, 16, 25, 34, 0,
          100, 1);
    champ(Edit7, UpDown6, Panel1, 307, 82, 27, 23, 36, clWindowText, true, 334, 82, 16, 23, 37, 1,
          100, 12);
    toujours(Edit7, "largeur de l'ombre");

    // Choices.
    groupe(RadioGroup_peindre_dessiner, Panel1, 3, 32, 97, 77, 9, "",
           {"dessiner", "peind tant que", "peind j'usqu'à"}, 0);
    groupe(RadioGroup_couleur_crayon, Panel1, 181, 8, 87, 47, 8, "Couleur  crayon",
           {"aléatoire", "choisie"}, 1);
    groupe(RadioGroup_couleur_peinture, Panel1, 272, 8, 97, 47, 18, "Couleur peinture",
           {"aléatoire", "choisie"}, 1);
    groupe(RadioGroup_coul_type, Panel1, 376, 8, 73, 105, 25, "Coul_type",
           {"normale", "vive", "dégradé", "gris"}, 0);
    groupe(RadioGroup_type_trace, Panel1, 471, 8, 98, 111, 7, "",
           {"crayon", "lignes", "éventail", "points", "losanges", "délié elliptique"}, 1);
    groupe(RadioGroup_symetrie, Panel1, 572, 8, 97, 111, 10, "Symétrie",
           {"rosace", "vitrail", "miroir vertical", "4 quarts", "unique"}, 3);
    case_a_cocher(CheckBox_epaisseur, Panel1, 144, 106, 61, 17, 19, "aléatoire");
    CheckBox_epaisseur.police.couleur = clMaroon;
    toujours(CheckBox_epaisseur, "épaisseur variable des tracés");
    case_a_cocher(CheckBox_ombre_1, Panel1, 240, 83, 65, 17, 35, "ombre 1");
    toujours(CheckBox_ombre_1, "ombre dégradée => valeur");
    case_a_cocher(CheckBox_ombre_2, Panel1, 241, 101, 65, 17, 38, "ombre 2");
    toujours(CheckBox_ombre_2, "ombre dégradée => valeur");
    case_a_cocher(CheckBox_spirale, Panel1, 671, 92, 73, 17, 24, "Spirale");
    CheckBox_spirale.police = Police{15, true, clMaroon};
    case_a_cocher(CheckBox_panel_disparait_auto, Panel1, 1053, 83, 180, 17, 39,
                  "Menu disparait automatiquement");
    place(ComboBox1, Panel1, 677, 55, 684, 21, 26);
    for (const auto& m : modes_liste) ComboBox1.items.emplace_back(m.texte);
    ComboBox1.lignes_visibles = 16;
    ComboBox1.set_colour(clWhite);
    toujours(ComboBox1, "Choix du mode de tracé parmi 16   (1..90qsdfgh)  sans menu)");
    Panel1.enfants.push_back(&ComboBox1);

    // Text fields.
    place(Edit2, Panel1, 1052, 104, 77, 21, 3);
    Edit2.set_text("piège à focus");
    Edit2.set_colour(clWhite);
    Panel1.enfants.push_back(&Edit2);
    place(Edit_nom_generique, Panel1, 1224, 24, 121, 21, 41);
    Edit_nom_generique.set_text("image.bmp");
    Edit_nom_generique.set_colour(clWhite);
    Edit_nom_generique.hint = "nom générique des images  ";
    Edit_nom_generique.suit_panneau = true;
    Panel1.enfants.push_back(&Edit_nom_generique);

    // Labels.
    etiquette(Label1, Panel1, 744, 3, 77, 13, "Clique au centre");
    etiquette(Label2, Panel1, 672, 3, 64, 13, "nb de pétales");
    etiquette(Label3, Panel1, 129, 86, 45, 13, "épaisseur");
    Label3.police.couleur = clMaroon;
    etiquette(Label4, Panel1, 801, 86, 101, 29, "tour(s) f =");
    Label4.police = Police{25, false, clMaroon};
    etiquette(Label7, Panel1, 133, 27, 31, 13, "clones");
    etiquette(Label_rep, Panel1, 880, 4, 44, 13, "répertoire");
    Label_rep.hint = "répertoire de la dernière images enregistrée ";
    Label_rep.suit_panneau = true;
    etiquette(Label_x, Panel1, 1026, 32, 7, 13, "X");
    etiquette(Label_y, Panel1, 1068, 32, 7, 13, "Y");
    etiquette(Label10, Panel1, 9, 114, 56, 13, "Velimo v2.0");
    Label10.police.couleur = clPurple;
    etiquette(Label6, Panel1, 1238, 78, 32, 13, "Label6");
    etiquette(Label8, Panel1, 1245, 6, 41, 16, "Label8");
    Label8.police.hauteur = 13;
    etiquette(Label9, Panel1, 1302, 5, 41, 16, "Label9");
    Label9.police.hauteur = 13;
    for (Label* l : {&Label6, &Label8, &Label9}) l->set_visible(false);

    // Help panel.
    Panel8.set_bounds(640, 8, 401, 385);
    Panel8.set_visible(false);
    Panel8.bouton = false;
    Panel8.tab_order = 2;
    SpeedButton_exit_help.set_bounds(367, 6, 23, 22);
    SpeedButton_exit_help.set_caption("X");
    SpeedButton_exit_help.police = Police{16, true, clWindowText};
    SpeedButton_exit_help.parent = &Panel8;
    Memo1.set_bounds(8, 34, 385, 337);
    Memo1.tab_order = 0;
    Memo1.set_colour(clWhite);
    Memo1.parent = &Panel8;
    for (auto l : texte_aide) Memo1.lignes.emplace_back(l);
    Panel8.enfants = {&SpeedButton_exit_help, &Memo1};

    // Handlers, attached once the design values are in place.
    Panel_new_fond_noir.on_click = [this] { Panel_new_fond_noirClick(); };
    Panel2.on_click = [this] { Panel2Click(); };
    UpDown5.on_changing = [this](bool& permis) { UpDown5Changing(permis); };
    Edit6.on_change = [this] { Edit6Change(); };
    CheckBox_ombre_1.on_click = [this] { CheckBox_ombre_1Click(); };
    CheckBox_ombre_2.on_click = [this] { CheckBox_ombre_2Click(); };
    Panel12.on_click = [this] { Panel12Click(); };
    SpeedButton_exit_help.on_click = [this] { SpeedButton_exit_helpClick(); };
    Panel_quit.on_click = [this] { Panel_quitClick(); };
    Panel10.on_click = [this] { Panel10Click(); };
    Panel11.on_click = [this] { Panel11Click(); };
    Panel13.on_click = [this] { Panel13Click(); };
    Panel4.on_click = [this] { Panel4Click(); };
    Panel1.on_mouse_move = [this](int x, int y) { Panel1MouseMove(x, y); };
    Panel1.on_mouse_down = [this](int b, int x, int y) { Panel1MouseDown(b, x, y); };
    Panel3.on_click = [this] { Panel3Click(); };
    Panel_crayon.on_click = [this] { Panel_crayonClick(); };
    Panel_peinture.on_click = [this] { Panel_peintureClick(); };
    Panel6.on_click = [this] { Panel6Click(); };
    Panel_stop.on_click = [this] { Panel_stopClick(); };
    Panel7.on_click = [this] { Panel7Click(); };
    Panel5.on_click = [this] { Panel5Click(); };
    ComboBox1.on_click = [this] { ComboBox1Click(); };
    RadioGroup_couleur_crayon.on_click = [this] { RadioGroup_couleur_crayonClick(); };
    RadioGroup_couleur_peinture.on_click = [this] { RadioGroup_couleur_peintureClick(); };
    RadioGroup_peindre_dessiner.on_click = [this] { RadioGroup_peindre_dessinerClick(); };
    RadioGroup_peindre_dessiner.on_enter = [this] { RadioGroup_peindre_dessinerEnter(); };
    RadioGroup_type_trace.on_click = [this] { RadioGroup_type_traceClick(); };
    RadioGroup_symetrie.on_click = [this] { RadioGroup_symetrieClick(); };
    for (Edit* champ : {&Edit1, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7}) {
        champ->on_key_press = [this](char& c) { Edit1KeyPress(c); };
        champ->on_key_down = [this](int& touche, int shift) { Edit1KeyDown(touche, shift); };
    }
    Timer1.on_timer = [this] { Timer1Timer(); };
    Timer2.on_timer = [this] { Timer2Timer(); };
}

}  // namespace velimo
