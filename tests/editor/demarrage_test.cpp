// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/editeur_fixture.h"
#include "support/pictures.h"
#include "support/repertoire.h"

namespace velimo {
namespace {

class StartUp : public test::EditeurFixture {
protected:
    // The directory must be in place before demarre(), which copies it into repertoire_programme
    // and the directory label. Starting is left to each test so that it can change the screen size
    // first.
    void SetUp() override { pf.repertoire = dir.chemin(); }
};

TEST_F(StartUp, CreationGivesTheStartValues) {
    e.demarre();
    EXPECT_EQ(pf.plein_ecran_appels, 1);
    EXPECT_EQ(e.image.width(), 1920);
    EXPECT_EQ(e.image.height(), 1080);
    // The count equals the full area, so a single pixel of another colour fails it.
    EXPECT_EQ(test::compte(e.image, couleurs::noir), 1920 * 1080);
    EXPECT_EQ(e.rendu.centre.x, 960);
    EXPECT_EQ(e.rendu.centre.y, 540);
    EXPECT_EQ(e.controles.bouton_couleur_crayon.couleur(), couleurs::vert);
    EXPECT_EQ(e.controles.temoin_crayon.couleur(), couleurs::vert);
    EXPECT_EQ(e.controles.bouton_couleur_peinture.couleur(), couleurs::aqua);
    // The tool panel docked at the bottom in the menu colour; its home is its top edge.
    EXPECT_EQ(e.controles.panneau_outils.alignement(), Alignement::bas);
    EXPECT_EQ(e.controles.panneau_outils.couleur(), 0x4080FFu);
    // The panel is 132 high, so docked at the bottom of a 1080 screen its top is 948. The hiding
    // logic's home position and the height left for the picture must agree with that same number.
    EXPECT_EQ(e.controles.panneau_outils.top(), 1080 - 132);
    EXPECT_EQ(e.controles.panneau_outils.width(), 1920);
    EXPECT_EQ(e.masquage.haut_menu, 1080 - 132);
    EXPECT_EQ(e.controles.hauteur_zone_image(), 1080 - 132);
    // The explicit element type lets the addresses of controls of different classes share one list
    // as base pointers. The name is printed on failure, since the loop alone would not tell which
    // control differed.
    for (const Controle* p : std::initializer_list<const Controle*>{
             &e.controles.bouton_quitter, &e.controles.bouton_centre,
             &e.controles.bouton_couleur_menu, &e.controles.bouton_ouvrir,
             &e.controles.bouton_enregistrer, &e.controles.bouton_coloriage,
             &e.controles.bouton_precedente, &e.controles.bouton_suivante, &e.controles.bouton_aide,
             &e.controles.bouton_arret, &e.controles.panneau_aide})
        EXPECT_EQ(p->couleur(), 0xBEE496u) << p->nom();
    EXPECT_EQ(e.controles.bouton_origine_degrade.couleur(), couleurs::rouge);
    // Integer division rounds the centred position down: 1519 / 2 gives 759 here, and 695 / 2
    // gives 347 for the top.
    EXPECT_EQ(e.controles.panneau_aide.left(), (1920 - 401) / 2);
    EXPECT_EQ(e.controles.panneau_aide.top(), (1080 - 385) / 2);
    EXPECT_FALSE(e.controles.panneau_aide.visible());
    EXPECT_EQ(e.controles.invite_centre.libelle(), "");
    for (const GroupeOptions* g : std::initializer_list<const GroupeOptions*>{
             &e.controles.choix_couleur_crayon, &e.controles.choix_couleur_peinture,
             &e.controles.choix_symetrie, &e.controles.choix_trace,
             &e.controles.choix_dessin_peinture, &e.controles.choix_type_couleur})
        EXPECT_EQ(g->index(), 0) << g->nom();
    EXPECT_EQ(e.controles.liste_modes.index(), 0);
    EXPECT_EQ(e.couleurs.mode, PenMode::copy);
    // Index -1 stands for an empty history, and both counter labels spell it out even though the
    // first is hidden at the start.
    EXPECT_EQ(e.historique.courant, -1);
    EXPECT_EQ(e.historique.dernier, -1);
    EXPECT_EQ(e.controles.trace_compteurs_avant.libelle(), "-1/-1");
    EXPECT_EQ(e.controles.trace_compteurs_apres.libelle(), " -> -1/-1");
    EXPECT_FALSE(e.controles.trace_compteurs_avant.visible());
    EXPECT_EQ(e.repertoire_programme, dir.chemin());
    EXPECT_EQ(e.controles.etiquette_repertoire.libelle(), dir.chemin());
    EXPECT_EQ(e.rendu.peintre().nb_clones, 1);
    // Picture columns begin at 0, so -50 keeps the mark out of view to the left.
    EXPECT_EQ(e.courbe.marque.x, -50);
    EXPECT_EQ(e.courbe.sinus[0], 0.0L);
    // The tables advance by pi/362 per entry, so entry 181 is exactly a quarter turn: sine 1,
    // cosine 0 but for long double rounding, hence the tiny upper bound on the cosine.
    EXPECT_EQ(e.courbe.sinus[181], 1.0L);
    EXPECT_EQ(e.courbe.cosinus[0], 1.0L);
    EXPECT_LT(e.courbe.cosinus[181], 1e-18L);
    EXPECT_NEAR(static_cast<double>(e.courbe.sinus[90]), std::sin(90 * 3.141592653589793 / 362),
                1e-15);
}

TEST_F(StartUp, CustomColoursAToP) {
    e.demarre();
    const std::vector<std::string> attendu = {
        "ColorA=4080FF", "ColorB=DAFEE7", "ColorC=D9FAFF", "ColorD=FFE0B3",
        "ColorE=E1EAFD", "ColorF=FDE1EC", "ColorG=FDE1FB", "ColorH=DDF5FF",
        "ColorI=4080FF", "ColorJ=8AF0FF", "ColorK=FFC164", "ColorL=FFC46A",
        "ColorM=ADC6FA", "ColorN=FBC8DC", "ColorO=F9FBB7", "ColorP=B0D8F5"};
    EXPECT_EQ(e.dialogue_couleur.couleurs_perso, attendu);
    // The hexadecimal text is ordered blue, green, red. Entry 3 is ColorD=FFE0B3, which gives red
    // B3 = 179, green E0 = 224 and blue FF = 255.
    EXPECT_EQ(e.dialogue_couleur.valeurs_perso()[3], rvb(179, 224, 255));
    // The dialog opens on the colour chosen last in it.
    pf.couleurs = {0x112233, std::nullopt};
    EXPECT_EQ(e.dialogue_couleur.ouvre(), 0x112233u);
    EXPECT_EQ(e.dialogue_couleur.ouvre(), std::nullopt);
    // The first opening proposes black, the second the colour just chosen. The platform's answers
    // are used in order, the empty one being a cancelled dialog.
    EXPECT_EQ(pf.couleurs_initiales, (std::vector<Couleur>{couleurs::noir, 0x112233}));
    EXPECT_EQ(pf.couleurs_perso.back().size(), 16u);
}

TEST_F(StartUp, ToolPanelContentIsCentredOnTheScreen) {
    // The content is 1377 wide, and what remains of the screen is halved: (1920 - 1377) / 2 = 271,
    // or 0 when it fits exactly.
    for (auto [largeur, decalage] : std::vector<std::pair<int, int>>{{1920, 271}, {1377, 0}}) {
        test::FakePlatform p;
        p.largeur = largeur;
        p.hauteur = 768;
        p.repertoire = dir.chemin();
        Editeur ed(p);
        ed.demarre();
        EXPECT_EQ(ed.controles.bouton_nouveau_noir.left(), 8 + decalage) << largeur;
        EXPECT_EQ(ed.controles.bouton_couleur_menu.left(), 1294 + decalage) << largeur;
        EXPECT_EQ(ed.controles.trace_compteurs_apres.left(), 1302 + decalage) << largeur;
        EXPECT_EQ(ed.controles.liste_modes.left(), 677 + decalage) << largeur;
        EXPECT_EQ(ed.controles.fleches_largeur_ombre.left(), 334 + decalage) << largeur;
        // Only horizontal positions shift. Tops are measured inside the panel and stay the same at
        // both widths.
        EXPECT_EQ(ed.controles.bouton_centre.top(), 22) << largeur;
        EXPECT_EQ(ed.controles.panneau_outils.height(), 132) << largeur;
        EXPECT_EQ(ed.controles.panneau_outils.enfants.size(), 54u);
    }
}

TEST_F(StartUp, OnANarrowerScreenTheToolPanelIsScaledDownWhole) {
    for (int largeur : {1366, 1280, 1024}) {
        test::FakePlatform p;
        p.largeur = largeur;
        p.hauteur = 600;
        p.repertoire = dir.chemin();
        Editeur ed(p);
        ed.demarre();
        // One factor scales positions, sizes and fonts alike. At 1024 it is about 0.744, so the
        // height 132 becomes 98, the panel's top 502 and the font height 21 becomes 16.
        const double k = largeur / 1377.0;
        const auto& c = ed.controles;
        EXPECT_EQ(c.panneau_outils.height(), std::lround(132 * k)) << largeur;
        EXPECT_EQ(c.panneau_outils.top(), 600 - std::lround(132 * k)) << largeur;
        EXPECT_EQ(ed.masquage.haut_menu, c.panneau_outils.top()) << largeur;
        EXPECT_EQ(c.bouton_centre.left(), std::lround(749 * k)) << largeur;
        EXPECT_EQ(c.bouton_centre.width(), std::lround(56 * k)) << largeur;
        EXPECT_EQ(c.champ_petales.police.hauteur, std::lround(21 * k)) << largeur;
        // Left and width are rounded separately, so their sum could pass the edge by a pixel. This
        // checks that every child still lies within the panel.
        for (const Controle* e : c.panneau_outils.enfants) {
            EXPECT_GE(e->left(), 0) << e->nom() << " at " << largeur;
            EXPECT_LE(e->left() + e->width(), largeur) << e->nom() << " at " << largeur;
            EXPECT_LE(e->top() + e->height(), c.panneau_outils.height()) << e->nom();
        }
    }
}

TEST_F(StartUp, OddScreenAndQuitPointer) {
    pf.largeur = 1365;
    pf.hauteur = 767;
    e.demarre();
    // Odd sizes round down: 1365 / 2 = 682 and 767 / 2 = 383. The quit question then puts the
    // pointer 50 to the left of that centre, at 632.
    EXPECT_EQ(e.rendu.centre.x, 682);
    EXPECT_EQ(e.rendu.centre.y, 383);
    e.demande_quitter();
    EXPECT_EQ(pf.pointeur, (Point{632, 383}));
}

TEST_F(StartUp, HelpPanelShownAndHidden) {
    e.demarre();
    e.controles.bouton_aide.clic();
    EXPECT_TRUE(e.controles.panneau_aide.visible());
    e.controles.bouton_aide.clic();
    EXPECT_FALSE(e.controles.panneau_aide.visible());
    e.bascule_aide();
    e.controles.bouton_fermer_aide.clic();
    EXPECT_FALSE(e.controles.panneau_aide.visible());
    EXPECT_EQ(e.controles.texte_aide.lignes.size(), 23u);
    EXPECT_EQ(e.controles.texte_aide.lignes[0], "  Echap ou F1=> sortie");
    // The help says what w and x do: the thickness steps by 4, up with w, down with x.
    EXPECT_EQ(e.controles.texte_aide.lignes[21], "  w,W  => taille crayon + 4");
    EXPECT_EQ(e.controles.texte_aide.lignes[22], "  x,X   => taille crayon - 4");
    // The keys are tried with the panel hidden, so the thickness must change without its field
    // being in view. Each step starts from the previous result: 10, 14, 10, 6.
    e.controles.panneau_outils.set_visible(false);
    e.controles.champ_epaisseur.set_texte("10");
    for (auto [c, apres] :
         std::vector<std::pair<char, std::string>>{{'w', "14"}, {'x', "10"}, {'x', "6"}}) {
        e.caractere_tape(c);
        EXPECT_EQ(e.controles.champ_epaisseur.texte(), apres);
    }
}

TEST_F(StartUp, TheMelodysDiagnosticsGoToStandardOutput) {
    e.demarre();
    // Capture begins after the start, so only what the tone writes is compared.
    testing::internal::CaptureStdout();
    e.musique.son(440, 0, 0.5);  // an empty tone: the one line the synthesiser writes
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: No audio has been created yet.\n");
}

TEST_F(StartUp, ANewScreenSizeLaysEverythingOutForIt) {
    struct Cas {
        int l0, h0, l1, h1;
    };
    // The cases cross the 1377 width below which the panel is scaled, in both directions, and
    // include a move between two scaled widths and a turn to portrait.
    for (const Cas c : {Cas{1920, 1080, 1280, 720}, Cas{1280, 720, 1920, 1080},
                        Cas{1920, 1080, 1080, 1920}, Cas{1366, 768, 1024, 600}}) {
        const std::string quoi = std::to_string(c.l0) + "x" + std::to_string(c.h0) + " -> " +
                                 std::to_string(c.l1) + "x" + std::to_string(c.h1);
        test::FakePlatform p;
        p.largeur = c.l0;
        p.hauteur = c.h0;
        p.repertoire = dir.chemin();
        Editeur ed(p);
        ed.demarre();
        ed.rendu.centre = {10, 20};  // a centre the user chose
        p.largeur = c.l1;
        p.hauteur = c.h1;
        ed.redimensionne(c.l1, c.h1);

        test::FakePlatform q;
        q.largeur = c.l1;
        q.hauteur = c.h1;
        q.repertoire = dir.chemin();
        // An editor started directly at the new size is the reference. Matching it control by
        // control shows that resizing leaves no rounding behind from the earlier scale.
        Editeur neuf(q);
        neuf.demarre();
        const auto& a = ed.controles.panneau_outils;
        const auto& b = neuf.controles.panneau_outils;
        EXPECT_EQ(a.top(), b.top()) << quoi;
        EXPECT_EQ(a.width(), c.l1) << quoi;
        EXPECT_EQ(a.height(), b.height()) << quoi;
        // Children are paired by index, which relies on both editors adding them to the panel in
        // the same order.
        for (std::size_t i = 0; i < a.enfants.size(); ++i) {
            const Controle& x = *a.enfants[i];
            const Controle& y = *b.enfants[i];
            EXPECT_EQ(x.left(), y.left()) << x.nom() << " " << quoi;
            EXPECT_EQ(x.top(), y.top()) << x.nom() << " " << quoi;
            EXPECT_EQ(x.width(), y.width()) << x.nom() << " " << quoi;
            EXPECT_EQ(x.height(), y.height()) << x.nom() << " " << quoi;
            EXPECT_EQ(x.police.hauteur, y.police.hauteur) << x.nom() << " " << quoi;
        }
        EXPECT_EQ(ed.masquage.haut_menu, neuf.masquage.haut_menu) << quoi;
        // The centre set to (10, 20) above is not kept: a new size puts it back in the middle.
        EXPECT_EQ(ed.rendu.centre, (Point{c.l1 / 2, c.h1 / 2})) << quoi;
        EXPECT_EQ(ed.controles.panneau_aide.left(), neuf.controles.panneau_aide.left()) << quoi;
        EXPECT_EQ(ed.controles.panneau_aide.top(), neuf.controles.panneau_aide.top()) << quoi;
        EXPECT_EQ(ed.image.width(), c.l1) << quoi;
        EXPECT_EQ(ed.image.height(), c.h1) << quoi;
        // The quit question's pointer goes to the new middle.
        ed.demande_quitter();
        EXPECT_EQ(p.pointeur, (Point{c.l1 / 2 - 50, c.h1 / 2})) << quoi;
    }
}

TEST_F(StartUp, APanelThatSlidOutOfSightStaysOutOfSightOnANewScreen) {
    pf.largeur = 1920;
    pf.hauteur = 1080;
    e.demarre();
    auto& p = e.controles.panneau_outils;
    p.set_alignement(Alignement::aucun);
    // A top equal to the screen height places the panel just below the last row while visible()
    // stays true. The alignment is released first, as it is no longer docked.
    p.set_top(1080);
    pf.largeur = 1280;
    pf.hauteur = 720;
    e.redimensionne(1280, 720);
    EXPECT_TRUE(p.visible());
    // Out of sight has to be worked out again for the new height, which also leaves all 720 rows
    // to the picture.
    EXPECT_EQ(p.top(), 720);
    EXPECT_EQ(e.controles.hauteur_zone_image(), 720);
    e.masquage.bascule();  // brought home: the new home
    EXPECT_EQ(p.top(), 720 - p.height());
    // The home must have moved as well: the old one, 1080 - 132 = 948, would lie below a 720
    // screen and the panel could not be brought back into view.
    EXPECT_EQ(e.masquage.haut_menu, 720 - p.height());
}

}  // namespace
}  // namespace velimo
