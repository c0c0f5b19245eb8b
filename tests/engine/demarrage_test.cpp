/*
 * Checks the state the editor has once FormCreate has run: sizes and positions derived from the
 * screen, colours, control defaults, sine tables, custom colours and the help panel. The fixture
 * prepares only the program folder, so a test that needs another screen sets the platform's size
 * first and then calls FormCreate. Positions come from integer divisions, and several cases use
 * odd sizes to pin down the rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/editeur_fixture.h"
#include "support/pictures.h"
#include "support/repertoire.h"

namespace velimo {
namespace {

class Demarrage : public test::EditeurFixture {
protected:
    // FormCreate is left to each test, because the screen size has to be set before it runs.
    void SetUp() override { pf.repertoire = dir.chemin(); }
};

TEST_F(Demarrage, FormCreateGivesTheStartValues) {
    e.FormCreate();
    EXPECT_EQ(pf.plein_ecran_appels, 1);
    EXPECT_EQ(e.image.width(), 1920);
    EXPECT_EQ(e.image.height(), 1080);
    EXPECT_EQ(test::compte(e.image, clBlack), 1920 * 1080);
    EXPECT_EQ(e.centre_x, 960);
    EXPECT_EQ(e.centre_y, 540);
    EXPECT_EQ(e.Panel_crayon.colour(), clGreen);
    EXPECT_EQ(e.Panel9.colour(), clGreen);
    EXPECT_EQ(e.Panel_peinture.colour(), clAqua);
    // The tool panel docked at the bottom in the menu colour; its home is its top edge.
    EXPECT_EQ(e.Panel1.alignement(), Alignement::bas);
    EXPECT_EQ(e.Panel1.colour(), 0x4080FFu);
    // The panel is 132 high, so docked at the bottom its top is 948; haut_menu keeps that value as
    // the place the panel returns to.
    EXPECT_EQ(e.Panel1.top(), 1080 - 132);
    EXPECT_EQ(e.Panel1.width(), 1920);
    EXPECT_EQ(e.haut_menu, 1080 - 132);
    EXPECT_EQ(e.scrollbox_height(), 1080 - 132);
    for (const Panel* p : {&e.Panel_quit, &e.Panel3, &e.Panel4, &e.Panel5, &e.Panel7, &e.Panel6,
                           &e.Panel11, &e.Panel13, &e.Panel12, &e.Panel_stop, &e.Panel8})
        EXPECT_EQ(p->colour(), 0xBEE496u) << p->nom();
    EXPECT_EQ(e.Panel10.colour(), clRed);
    // Centres a 401 by 385 panel with the halves cut off: 1519 / 2 gives 759 and 695 / 2 gives
    // 347.
    EXPECT_EQ(e.Panel8.left(), (1920 - 401) / 2);
    EXPECT_EQ(e.Panel8.top(), (1080 - 385) / 2);
    EXPECT_FALSE(e.Panel8.visible());
    EXPECT_EQ(e.Label1.caption(), "");
    for (const RadioGroup* g :
         {&e.RadioGroup_couleur_crayon, &e.RadioGroup_couleur_peinture, &e.RadioGroup_symetrie,
          &e.RadioGroup_type_trace, &e.RadioGroup_peindre_dessiner, &e.RadioGroup_coul_type})
        EXPECT_EQ(g->item_index(), 0) << g->nom();
    EXPECT_EQ(e.ComboBox1.item_index(), 0);
    EXPECT_EQ(e.mode_crayon, pmCopy);
    // Index 0 is a real history entry, so -1 stands for an empty history, and the labels show it
    // as it is.
    EXPECT_EQ(e.hist_courant, -1);
    EXPECT_EQ(e.hist_dernier, -1);
    EXPECT_EQ(e.Label8.caption(), "-1/-1");
    EXPECT_EQ(e.Label9.caption(), " -> -1/-1");
    EXPECT_FALSE(e.Label8.visible());
    EXPECT_EQ(e.rep_programme, dir.chemin());
    EXPECT_EQ(e.Label_rep.caption(), dir.chemin());
    EXPECT_EQ(e.nb_clones, 1);
    EXPECT_EQ(e.marque_x, -50);
    EXPECT_EQ(e.table_sin[0], 0.0L);
    // Entry i holds the angle i * pi / 362, so 181 is a quarter turn and 90 lies just under 45
    // degrees.
    EXPECT_EQ(e.table_sin[181], 1.0L);
    EXPECT_EQ(e.table_cos[0], 1.0L);
    // The bound requires extended precision: a quarter turn rounded to double has a cosine of
    // about 6e-17, which would fail here.
    EXPECT_LT(e.table_cos[181], 1e-18L);
    EXPECT_NEAR(static_cast<double>(e.table_sin[90]), std::sin(90 * 3.141592653589793 / 362),
                1e-15);
}

TEST_F(Demarrage, CustomColoursAToP) {
    e.FormCreate();
    const std::vector<std::string> attendu = {
        "ColorA=4080FF", "ColorB=DAFEE7", "ColorC=D9FAFF", "ColorD=FFE0B3",
        "ColorE=E1EAFD", "ColorF=FDE1EC", "ColorG=FDE1FB", "ColorH=DDF5FF",
        "ColorI=4080FF", "ColorJ=8AF0FF", "ColorK=FFC164", "ColorL=FFC46A",
        "ColorM=ADC6FA", "ColorN=FBC8DC", "ColorO=F9FBB7", "ColorP=B0D8F5"};
    EXPECT_EQ(e.ColorDialog1.CustomColors, attendu);
    // The hex digits run blue, green, red: ColorD=FFE0B3 is blue 255, green 224, red 179. Reading
    // them as red first would swap the two ends.
    EXPECT_EQ(e.ColorDialog1.couleurs_perso()[3], RGB(179, 224, 255));
    // The dialog opens on the colour chosen last in it.
    pf.couleurs = {0x112233, std::nullopt};
    EXPECT_EQ(e.choisit_couleur(), 0x112233u);
    EXPECT_EQ(e.choisit_couleur(), std::nullopt);
    EXPECT_EQ(pf.couleurs_initiales, (std::vector<TColor>{clBlack, 0x112233}));
    EXPECT_EQ(pf.couleurs_perso.back().size(), 16u);
}

TEST_F(Demarrage, ToolPanelContentIsCentredOnTheScreen) {
    // The shift is (width - 1377) / 2, cut toward zero: 543 / 2 gives 271 and -11 / 2 gives -5,
    // where rounding down would give -6. On narrower screens the content moves left.
    for (auto [largeur, decalage] :
         std::vector<std::pair<int, int>>{{1920, 271}, {1366, -5}, {1377, 0}}) {
        // Each width gets its own platform and editor, so no position is shifted twice.
        test::FakePlatform p;
        p.largeur = largeur;
        p.hauteur = 768;
        p.repertoire = dir.chemin();
        Editeur ed(p);
        ed.FormCreate();
        EXPECT_EQ(ed.Panel_new_fond_noir.left(), 8 + decalage) << largeur;
        EXPECT_EQ(ed.Panel4.left(), 1294 + decalage) << largeur;
        EXPECT_EQ(ed.Label9.left(), 1302 + decalage) << largeur;
        EXPECT_EQ(ed.ComboBox1.left(), 677 + decalage) << largeur;
        EXPECT_EQ(ed.UpDown6.left(), 334 + decalage) << largeur;
        EXPECT_EQ(ed.Panel3.top(), 22) << largeur;
        EXPECT_EQ(ed.Panel1.enfants.size(), 54u);
    }
}

TEST_F(Demarrage, OddScreenAndQuitPointer) {
    pf.largeur = 1365;
    pf.hauteur = 767;
    e.FormCreate();
    EXPECT_EQ(e.centre_x, 682);
    EXPECT_EQ(e.centre_y, 383);
    e.demande_quitter();
    // The pointer goes 50 pixels left of the centre, 682 - 50 = 632, at the centre's height.
    EXPECT_EQ(pf.pointeur, (TPoint{632, 383}));
}

TEST_F(Demarrage, HelpPanelShownAndHidden) {
    e.FormCreate();
    // Clicking the panel itself also proves that its handler is connected, which a direct call to
    // Panel12Click would not show.
    e.Panel12.click();
    EXPECT_TRUE(e.Panel8.visible());
    e.Panel12.click();
    EXPECT_FALSE(e.Panel8.visible());
    // Brings the help up again, so that the exit button has something to hide.
    e.Panel12Click();
    e.SpeedButton_exit_help.click();
    EXPECT_FALSE(e.Panel8.visible());
    EXPECT_EQ(e.Memo1.lignes.size(), 23u);
    EXPECT_EQ(e.Memo1.lignes[0], "  Echap ou F1=> sortie");
    EXPECT_EQ(e.Memo1.lignes[22], "  x,X   => taille crayon + 1");
}

}  // namespace
}  // namespace velimo
