// The editor: the window's state without the window. It holds the control models, the editor
// fields, the picture and the handlers that the view calls for every user action; everything
// the program does happens here, headless, through the Platform.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/colour.h"
#include "engine/controls.h"
#include "engine/pen_mode.h"
#include "engine/picture.h"
#include "engine/platform.h"

namespace velimo {

enum BoutonSouris { mbLeft = 0, mbRight = 1, mbMiddle = 2 };
enum Modificateur { ssShift = 1, ssAlt = 2, ssCtrl = 4 };

// The angle θ of the vector (u, v): cos θ = u/√(u²+v²), sin θ = v/√(u²+v²), 0 for (0, 0).
double angle_vecteur(double u, double v);
// "N %": v over the total in percent, rounded halves to even, at most 100.
std::string texte_progression(long long v, long long total);
// The nearest integer, halves to even, kept within ±2^30 (far beyond any picture). Adding
// and taking off 1.5 × 2^63 rounds in the current mode, to nearest, ties to even, in the
// 64-bit mantissa, without the cost of nearbyintl.
inline int arrondi(long double v) {
    constexpr long double kBorne = 1 << 30;
    constexpr long double kMagique = 0x1.8p63L;
    if (!(v == v)) return 0;
    if (v >= kBorne) return 1 << 30;
    if (v <= -kBorne) return -(1 << 30);
    return static_cast<int>((v + kMagique) - kMagique);
}

class Editeur {
public:
    explicit Editeur(Platform& plateforme);
    Editeur(const Editeur&) = delete;
    Editeur& operator=(const Editeur&) = delete;

    Platform& plateforme;

    // ---- Controls (the window's design) ----
    // Tool panel and its 54 controls.
    Panel Panel1{"Panel1"};
    Panel Panel_new_fond_noir{"Panel_new_fond_noir"}, Panel2{"Panel2"}, Panel9{"Panel9"},
        Panel_crayon{"Panel_crayon"}, Panel_peinture{"Panel_peinture"}, Panel10{"Panel10"},
        Panel3{"Panel3"}, Panel7{"Panel7"}, Panel5{"Panel5"}, Panel6{"Panel6"},
        Panel_stop{"Panel_stop"}, Panel12{"Panel12"}, Panel_quit{"Panel_quit"}, Panel11{"Panel11"},
        Panel13{"Panel13"}, Panel4{"Panel4"};
    Edit Edit1{"Edit1"}, Edit3{"Edit3"}, Edit4{"Edit4"}, Edit5{"Edit5"}, Edit6{"Edit6"},
        Edit7{"Edit7"};
    UpDown UpDown1{"UpDown1"}, UpDown2{"UpDown2"}, UpDown3{"UpDown3"}, UpDown4{"UpDown4"},
        UpDown5{"UpDown5"}, UpDown6{"UpDown6"};
    RadioGroup RadioGroup_peindre_dessiner{"RadioGroup_peindre_dessiner"},
        RadioGroup_couleur_crayon{"RadioGroup_couleur_crayon"},
        RadioGroup_couleur_peinture{"RadioGroup_couleur_peinture"},
        RadioGroup_coul_type{"RadioGroup_coul_type"},
        RadioGroup_type_trace{"RadioGroup_type_trace"}, RadioGroup_symetrie{"RadioGroup_symetrie"};
    CheckBox CheckBox_epaisseur{"CheckBox_epaisseur"}, CheckBox_ombre_1{"CheckBox_ombre_1"},
        CheckBox_ombre_2{"CheckBox_ombre_2"}, CheckBox_spirale{"CheckBox_spirale"},
        CheckBox_panel_disparait_auto{"CheckBox_panel_disparait_auto"};
    ComboBox ComboBox1{"ComboBox1"};
    Edit Edit2{"Edit2"}, Edit_nom_generique{"Edit_nom_generique"};
    Label Label1{"Label1"}, Label2{"Label2"}, Label3{"Label3"}, Label4{"Label4"}, Label7{"Label7"},
        Label_rep{"Label_rep"}, Label_x{"Label_x"}, Label_y{"Label_y"}, Label10{"Label10"},
        Label6{"Label6"}, Label8{"Label8"}, Label9{"Label9"};
    // Help panel.
    Panel Panel8{"Panel8"};
    SpeedButton SpeedButton_exit_help{"SpeedButton_exit_help"};
    Memo Memo1{"Memo1"};
    // Timers of the tool panel's auto-hide.
    Timer Timer1, Timer2;
    ColorDialog ColorDialog1;
    // Runs the shared colour dialog; the chosen colour, or nothing when cancelled.
    std::optional<TColor> choisit_couleur();

    // The window's client area; the picture area fills it above a docked tool panel.
    int client_width() const { return client_w_; }
    int client_height() const { return client_h_; }
    void set_taille_client(int w, int h);
    int scrollbox_width() const { return client_w_; }
    int scrollbox_height() const;
    // Docks the tool panel at the bottom when it is aligned there.
    void aligne_panneau();

    // ---- The picture (Image1's bitmap) ----
    Picture image;

    // ---- Editor fields ----
    bool en_trace = false;
    bool ellipse_suivie = false;
    TColor coul_crayon = clGreen;
    TColor coul_crayon_prec = clGreen;
    int crayon_r = 0, crayon_v = 0, crayon_b = 0;
    TColor coul_peinture = clAqua;
    TColor coul_fond = clBlack;
    bool ligne_en_cours = false;
    TPoint point_debut, point_fin, ancien_debut, ancienne_fin;
    std::array<int, 101> pts_x{}, pts_y{};  // index 1..100
    int nb_points = 0;
    int marque_x = -50, marque_y = -50;
    int style_brosse_sauve = bsSolid;
    int style_crayon_sauve = psSolid;
    int largeur_sauvee = 1;
    int centre_x = 0, centre_y = 0;
    int souris_x = 0, souris_y = 0;
    bool choix_centre = false;
    TPenMode mode_crayon = pmCopy;
    bool masquage_arme = false;
    bool masquage_actif = false;

    // ---- Module globals ----
    TColor coul_boutons = RGB(150, 228, 190);
    TColor coul_menu = RGB(255, 128, 64);
    int hist_courant = -1;
    int hist_dernier = -1;
    std::string hist_fichier;
    std::string rep_programme;
    int haut_menu = 0;
    int nb_clones = 1;
    std::array<long double, 182> table_sin{}, table_cos{};
    bool arret = false;

    // ---- Working values of one trace_symetrique call, read by trace_segment ----
    double xd = 0, yd = 0, xf = 0, yf = 0;
    TColor couleur = 0;
    // Images handed to trace_segment since start-up (the cost unit of a stroke).
    std::int64_t images_tracees = 0;

    // ---- Making pictures ----
    void nouvelle_image();
    void FormResize();
    void sauve_styles();
    void restaure_styles();
    void efface_avec_fond(TColor c);
    void Panel_new_fond_noirClick();
    void Panel2Click();
    void SpeedButton2Click();

    // ---- Reading numbers ----
    // nettoie_nombre with the user's decimal separator, then StrToInt.
    int entier(const Edit& champ) const;
    int nb_petales() const;

    // ---- Symmetric renderer and segment painter ----
    void trace_symetrique(TPoint debut, TPoint fin, TPenMode mode, TColor couleur_trait);
    void trace_segment();
    void UpDown5Changing(bool& permis);
    void Edit6Change();
    void CheckBox_ombre_1Click();
    void CheckBox_ombre_2Click();

    // ---- Stroke gestures ----
    bool mode_peinture() const;
    void FormMouseDown(int bouton, int shift, int x, int y);
    void FormMouseMove(int shift, int x, int y);
    void FormMouseUp(int bouton, int shift, int x, int y);
    void Panel3Click();

    // ---- Curve tool ----
    void trace_droite(int x1, int y1, int x2, int y2, TPenMode mode, TColor c, int largeur);
    void trace_arc(int x1, int y1, int x2, int y2, int x3, int y3, TPenMode mode, TColor c,
                   int largeur);
    void marque_depuis_points();
    void marque_depuis_marque();
    void _FormMouseDown_ellipse(int bouton, int shift, int x, int y);
    void _FormMouseMove_ellipse(int shift, int x, int y);
    void _FormMouseUp_ellipse(int bouton, int shift, int x, int y);

    // ---- Pen mode and colour choice ----
    void ComboBox1Click();
    void Panel_crayonClick();
    void Panel_peintureClick();
    void RadioGroup_couleur_crayonClick();
    void RadioGroup_couleur_peintureClick();
    void RadioGroup_peindre_dessinerClick();
    void RadioGroup_type_traceClick();
    void RadioGroup_symetrieClick();
    void RadioGroup_peindre_dessinerEnter();
    void accorde_peinture();

    // ---- Random colouring sweep ----
    void coloriage_aleatoire();
    void Panel6Click();
    void Panel_stopClick();
    void vide_clavier();

    // ---- Saving and opening pictures ----
    // A file name, free in the directory of Label_rep, derived from the generic name.
    std::string nom_libre(const std::string& generique);
    void Panel7Click();
    void Panel5Click();

    // ---- Keyboard ----
    void FormKeyDown(int touche, int shift);
    void commande_touche(std::uint16_t code);
    // The character (Windows-1252) may be swallowed: set to 0.
    void FormKeyPress(char& caractere);
    void Edit1KeyPress(char& caractere);
    void Edit1KeyDown(int& touche, int shift);
    // The melody, through the platform's audio output.
    void musique();
    // Where the tone synthesiser's diagnostic lines go: the process's standard output.
    std::ostream* sortie_standard;

    // ---- Random colours ----
    TColor coul_aleatoire();
    void Panel10Click();

    // ---- Picture history ----
    std::string fichier_historique(int index) const;
    // The two counters as the hidden labels show them: "hist_courant/hist_dernier".
    std::string compteurs_historique() const;
    void wb();
    void affiche_fic_precedent();
    void affiche_fic_suivant();
    // Draws a BMP file onto the picture at (0, 0) if the file exists.
    void lire_bmp(const std::string& chemin);
    void Panel11Click();
    void Panel13Click();

    // ---- Tool panel auto-hide and menu colour ----
    void _ws();
    // Hides a panel on the screen, recalls one that slid away, shows a hidden one.
    void bascule_menu();
    void Timer1Timer();
    void Timer2Timer();
    void Panel1MouseMove(int x, int y);
    void Panel1MouseDown(int bouton, int x, int y);
    void Panel4Click();

    // ---- Layout and help panel ----
    void ModifierLeftDansPanel();
    void Panel12Click();
    void SpeedButton_exit_helpClick();

    // ---- Start-up and shut-down ----
    void FormCreate();
    void FormActivate();
    void couleurs_perso();
    void demande_quitter();
    void Panel_quitClick();

    // ---- Parameter file ----
    std::string chemin_parametres() const;
    // Makes line n of the 20-line file hold the value; " max_parametre = " for n above 20.
    void ecrire_parametre(const std::string& valeur, const std::string& chemin, int n);
    void sauve_parametres();
    void charge_parametres();

private:
    void conception();
    void point_courbe(int x, int y);
    void dessine_marque();
    void element_elastique(int x, int y);
    std::string chemin_dans_repertoire(const std::string& nom) const;
    void ligne_ombre(int decalage);
    // The shadow width, read once per trace_symetrique call: nothing can change it during one.
    std::optional<int> largeur_ombre_;
    bool dans_trace_ = false;
    int client_w_ = 0, client_h_ = 0;
};

// The thickness field's text as an integer, plus delta, at least 1 (the X and W keys).
void change_epaisseur(Editeur& Form1, int delta);

}  // namespace velimo
