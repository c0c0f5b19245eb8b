// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/editeur_fixture.h"
#include "support/pictures.h"
#include "support/repertoire.h"

namespace velimo {
namespace {

using test::differences;

class CurveTool : public test::EditeurFixture {
protected:
    Picture fond;
    void SetUp() override {
        demarre(200, 160);
        e.controles.choix_trace.choisis(TypeTrace::delie_elliptique);
        e.controles.choix_couleur_crayon.choisis(SourceCouleur::choisie);
        e.couleurs.crayon = couleurs::rouge;
        e.controles.champ_epaisseur.set_texte("3");
        fond = test::picture_aleatoire(200, 160, 21);
        e.image.draw(0, 0, fond);
    }
    // A left click where the pointer went, as a person clicks.
    void point(int x, int y) {
        e.au_deplacement(x, y);
        e.a_l_appui(BoutonSouris::gauche, x, y);
        e.au_relachement(BoutonSouris::gauche, x, y);
    }
    void fin(int x, int y) {
        e.au_deplacement(x, y);
        e.a_l_appui(BoutonSouris::droit, x, y);
        e.au_relachement(BoutonSouris::droit, x, y);
    }
};

TEST_F(CurveTool, TheFirstArcPassesThroughTheFirstAndThirdPointsNotTheSecond) {
    point(40, 120);
    e.au_deplacement(60, 60);
    point(40, 40);
    e.au_deplacement(90, 45);
    point(120, 40);
    EXPECT_EQ(e.image.pixel(40, 120), couleurs::rouge);
    EXPECT_EQ(e.image.pixel(120, 40), couleurs::rouge);
    EXPECT_EQ(e.image.pixel(63, 63), couleurs::rouge);  // the quarter ellipse around (120, 120)
    EXPECT_EQ(e.image.pixel(40, 40), fond.pixel(40, 40));
    EXPECT_EQ(e.courbe.marque.x, 200);  // the reflection of P2 through P3
    EXPECT_EQ(e.courbe.marque.y, 40);
    fin(150, 90);
    // Rubber elements and mark are gone: only the finished arc stays.
    test::FakePlatform p;
    p.largeur = 200;
    p.hauteur = 160;
    p.repertoire = dir.chemin();
    Editeur seul(p);
    seul.demarre();
    seul.image.draw(0, 0, fond);
    seul.courbe.arc({40, 120}, {40, 40}, {120, 40}, PenMode::copy, couleurs::rouge, 3,
                    seul.reglages_trace());
    EXPECT_EQ(differences(e.image, seul.image), 0);
    EXPECT_EQ(e.courbe.marque.x, -50);
    EXPECT_EQ(e.courbe.nb_points, 0);
    EXPECT_EQ(e.historique.dernier, 1);  // at the first press and at the end
}

TEST_F(CurveTool, TheNextArcsRunOnFromTheMark) {
    point(40, 120);
    point(40, 40);
    point(120, 40);
    point(160, 100);
    // The second arc starts at P3 heading for the mark (200, 40); the mark moves on.
    EXPECT_EQ(e.courbe.marque.x, 2 * 160 - 200);
    EXPECT_EQ(e.courbe.marque.y, 2 * 100 - 40);
    EXPECT_EQ(e.image.pixel(160, 100), couleurs::rouge);
    EXPECT_EQ(e.courbe.nb_points, 4);
}

TEST_F(CurveTool, TwoPointsAndARightReleaseLeaveThePictureAsItWas) {
    point(30, 30);
    for (int x = 40; x < 120; x += 7) e.au_deplacement(x, x / 2 + 20);
    point(120, 80);
    for (int x = 120; x > 50; x -= 9) e.au_deplacement(x, 140 - x / 3);
    fin(50, 123);
    EXPECT_EQ(differences(e.image, fond), 0);
    EXPECT_EQ(e.historique.dernier, 1);
    // A right click with no curve only writes a history picture.
    fin(50, 123);
    EXPECT_EQ(e.historique.dernier, 2);
    EXPECT_EQ(differences(e.image, fond), 0);
    // The middle button does nothing at all.
    e.a_l_appui(BoutonSouris::milieu, 60, 60);
    e.au_relachement(BoutonSouris::milieu, 60, 60);
    EXPECT_EQ(e.historique.dernier, 2);
    EXPECT_EQ(e.courbe.nb_points, 0);
}

TEST_F(CurveTool, RubberElementsDrawnTwiceComeOffEvenWithAShadowBox) {
    e.controles.case_ombre_1.set_cochee(true);
    for (int passe = 0; passe < 2; ++passe) {
        e.courbe.droite({10, 150}, {190, 5}, PenMode::xor_pen, 0x345678, 1);
        e.courbe.arc({20, 20}, {150, 30}, {170, 140}, PenMode::xor_pen, 0x345678, 3,
                     e.reglages_trace());
        e.courbe.arc({100, 80}, {100, 10}, {60, 60}, PenMode::xor_pen, 0xABCDEF, 3,
                     e.reglages_trace());
        // Dots i and 181 − i of an arc from a point back to itself coincide.
        e.courbe.arc({50, 50}, {90, 120}, {50, 50}, PenMode::xor_pen, 0xABCDEF, 3,
                     e.reglages_trace());
    }
    EXPECT_EQ(differences(e.image, fond), 0);
    e.courbe.arc({10, 10}, {60, 60}, {60, 60}, PenMode::copy, couleurs::rouge, 5,
                 e.reglages_trace());  // corner on the end: nothing
    EXPECT_EQ(differences(e.image, fond), 0);
}

TEST_F(CurveTool, ShadowedArcsAreDotsInTheShadesNeverTheLine) {
    e.image.set_brush_colour(couleurs::noir);
    e.image.fill_rect({0, 0, 200, 160});
    e.controles.case_ombre_2.set_cochee(true);
    e.controles.champ_largeur_ombre.set_texte("3");  // shades of red: 0, 221, 221
    e.courbe.arc({40, 120}, {40, 40}, {120, 40}, PenMode::copy, couleurs::rouge, 3,
                 e.reglages_trace());
    std::set<Couleur> vues;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) vues.insert(e.image.pixel(x, y));
    EXPECT_EQ(vues, (std::set<Couleur>{couleurs::noir, rvb(221, 0, 0)}));
    EXPECT_EQ(e.image.pen_width(), 3);
    EXPECT_EQ(e.image.pen_colour(), rvb(221, 0, 0));
    // A shadow one pixel wide still leaves its dots.
    e.controles.champ_largeur_ombre.set_texte("1");
    e.image.fill_rect({0, 0, 200, 160});
    e.controles.case_ombre_1.set_cochee(true);
    e.courbe.arc({40, 120}, {40, 40}, {120, 40}, PenMode::copy, couleurs::rouge, 3,
                 e.reglages_trace());
    EXPECT_GT(test::compte(e.image, couleurs::rouge), 100);
}

TEST_F(CurveTool, TheHundredAndFirstPointStartsANewChain) {
    for (int i = 0; i < 100; ++i) point(20 + (i * 37) % 160, 20 + (i * 53) % 120);
    EXPECT_EQ(e.courbe.nb_points, 100);
    const Picture avant = e.image;
    const int mx = e.courbe.marque.x, my = e.courbe.marque.y, historique = e.historique.dernier;
    e.a_l_appui(BoutonSouris::gauche, 77, 66);
    EXPECT_EQ(e.courbe.nb_points, 1);
    EXPECT_EQ(e.courbe.points[1].x, 77);
    EXPECT_EQ(differences(e.image, avant), 0);
    EXPECT_EQ(e.courbe.marque.x, mx);
    EXPECT_EQ(e.courbe.marque.y, my);
    EXPECT_EQ(e.historique.dernier, historique);
}

TEST_F(CurveTool, TheRandomColourAndTheSymmetryDoNotApply) {
    e.controles.choix_couleur_crayon.choisis(SourceCouleur::aleatoire);
    e.controles.choix_symetrie.choisis(Symetrie::rosace);
    point(30, 30);
    point(30, 90);
    point(90, 90);
    fin(90, 90);
    EXPECT_EQ(e.couleurs.crayon, couleurs::rouge);
    EXPECT_EQ(e.rendu.peintre().images_peintes(), 0);
}

TEST_F(CurveTool, TheGuideMarkAndTheRubberArcComeOffAsTheyWentOn) {
    // With "ombre 1" the finished arc leaves the pen on its darkest shade: the mark goes on in
    // that colour and must come off in it, not in the pen colour the rubber arcs set since.
    e.controles.case_ombre_1.set_cochee(true);
    e.controles.champ_largeur_ombre.set_texte("4");
    e.couleurs.crayon = couleurs::vert;
    point(40, 120);
    e.au_deplacement(60, 60);
    point(40, 40);
    e.au_deplacement(90, 45);
    point(120, 40);
    e.au_deplacement(150, 70);
    // A new pen colour between two moves of the rubber arc.
    e.couleurs.crayon = couleurs::rouge;
    e.au_deplacement(150, 90);
    // The brush changed too (a fill in between would do that).
    e.image.set_brush_colour(0x13579B);
    fin(150, 90);
    test::FakePlatform p;
    p.largeur = 200;
    p.hauteur = 160;
    p.repertoire = dir.chemin();
    Editeur seul(p);
    seul.demarre();
    seul.controles.case_ombre_1.set_cochee(true);
    seul.controles.champ_largeur_ombre.set_texte("4");
    seul.image.draw(0, 0, fond);
    seul.courbe.arc({40, 120}, {40, 40}, {120, 40}, PenMode::copy, couleurs::vert, 3,
                    seul.reglages_trace());
    EXPECT_EQ(differences(e.image, seul.image), 0);
    // The picture's pen and brush stay as they were left.
    EXPECT_EQ(e.image.brush_colour(), 0x13579Bu);
}

}  // namespace
}  // namespace velimo
