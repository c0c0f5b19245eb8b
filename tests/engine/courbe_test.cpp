#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/editeur_fixture.h"
#include "support/pictures.h"
#include "support/repertoire.h"

namespace velimo {
namespace {

using test::differences;

class Courbe : public test::EditeurFixture {
protected:
    Picture fond;
    void SetUp() override {
        demarre(200, 160);
        e.RadioGroup_type_trace.set_item_index(5);
        e.RadioGroup_couleur_crayon.set_item_index(1);
        e.coul_crayon = clRed;
        e.Edit3.set_text("3");
        fond = test::picture_aleatoire(200, 160, 21);
        e.image.Draw(0, 0, fond);
    }
    // A left click where the pointer went, as a person clicks.
    void point(int x, int y) {
        e.FormMouseMove(0, x, y);
        e.FormMouseDown(mbLeft, 0, x, y);
        e.FormMouseUp(mbLeft, 0, x, y);
    }
    void fin(int x, int y) {
        e.FormMouseMove(0, x, y);
        e.FormMouseDown(mbRight, 0, x, y);
        e.FormMouseUp(mbRight, 0, x, y);
    }
};

TEST_F(Courbe, TheFirstArcPassesThroughTheFirstAndThirdPointsNotTheSecond) {
    point(40, 120);
    e.FormMouseMove(0, 60, 60);
    point(40, 40);
    e.FormMouseMove(0, 90, 45);
    point(120, 40);
    EXPECT_EQ(e.image.Pixels(40, 120), clRed);
    EXPECT_EQ(e.image.Pixels(120, 40), clRed);
    EXPECT_EQ(e.image.Pixels(63, 63), clRed);  // the quarter ellipse around (120, 120)
    EXPECT_EQ(e.image.Pixels(40, 40), fond.Pixels(40, 40));
    EXPECT_EQ(e.marque_x, 200);  // the reflection of P2 through P3
    EXPECT_EQ(e.marque_y, 40);
    fin(150, 90);
    // Rubber elements and mark are gone: only the finished arc stays.
    test::FakePlatform p;
    p.largeur = 200;
    p.hauteur = 160;
    p.repertoire = dir.chemin();
    Editeur seul(p);
    seul.FormCreate();
    seul.image.Draw(0, 0, fond);
    seul.trace_arc(40, 120, 40, 40, 120, 40, pmCopy, clRed, 3);
    EXPECT_EQ(differences(e.image, seul.image), 0);
    EXPECT_EQ(e.marque_x, -50);
    EXPECT_EQ(e.nb_points, 0);
    EXPECT_EQ(e.hist_dernier, 1);  // at the first press and at the end
}

TEST_F(Courbe, TheNextArcsRunOnFromTheMark) {
    point(40, 120);
    point(40, 40);
    point(120, 40);
    point(160, 100);
    // The second arc starts at P3 heading for the mark (200, 40); the mark moves on.
    EXPECT_EQ(e.marque_x, 2 * 160 - 200);
    EXPECT_EQ(e.marque_y, 2 * 100 - 40);
    EXPECT_EQ(e.image.Pixels(160, 100), clRed);
    EXPECT_EQ(e.nb_points, 4);
}

TEST_F(Courbe, TwoPointsAndARightReleaseLeaveThePictureAsItWas) {
    point(30, 30);
    for (int x = 40; x < 120; x += 7) e.FormMouseMove(0, x, x / 2 + 20);
    point(120, 80);
    for (int x = 120; x > 50; x -= 9) e.FormMouseMove(0, x, 140 - x / 3);
    fin(50, 123);
    EXPECT_EQ(differences(e.image, fond), 0);
    EXPECT_EQ(e.hist_dernier, 1);
    // A right click with no curve only writes a history picture.
    fin(50, 123);
    EXPECT_EQ(e.hist_dernier, 2);
    EXPECT_EQ(differences(e.image, fond), 0);
    // The middle button does nothing at all.
    e.FormMouseDown(mbMiddle, 0, 60, 60);
    e.FormMouseUp(mbMiddle, 0, 60, 60);
    EXPECT_EQ(e.hist_dernier, 2);
    EXPECT_EQ(e.nb_points, 0);
}

TEST_F(Courbe, RubberElementsDrawnTwiceComeOffEvenWithAShadowBox) {
    e.CheckBox_ombre_1.set_checked(true);
    for (int passe = 0; passe < 2; ++passe) {
        e.trace_droite(10, 150, 190, 5, pmXor, 0x345678, 1);
        e.trace_arc(20, 20, 150, 30, 170, 140, pmXor, 0x345678, 3);
        e.trace_arc(100, 80, 100, 10, 60, 60, pmXor, 0xABCDEF, 3);
        // Dots i and 181 − i of an arc from a point back to itself coincide.
        e.trace_arc(50, 50, 90, 120, 50, 50, pmXor, 0xABCDEF, 3);
    }
    EXPECT_EQ(differences(e.image, fond), 0);
    e.trace_arc(10, 10, 60, 60, 60, 60, pmCopy, clRed, 5);  // corner on the end: nothing
    EXPECT_EQ(differences(e.image, fond), 0);
}

TEST_F(Courbe, ShadowedArcsAreDotsInTheShadesNeverTheLine) {
    e.image.set_brush_colour(clBlack);
    e.image.FillRect({0, 0, 200, 160});
    e.CheckBox_ombre_2.set_checked(true);
    e.Edit7.set_text("3");  // shades of red: 0, 221, 221
    e.trace_arc(40, 120, 40, 40, 120, 40, pmCopy, clRed, 3);
    std::set<TColor> vues;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) vues.insert(e.image.Pixels(x, y));
    EXPECT_EQ(vues, (std::set<TColor>{clBlack, RGB(221, 0, 0)}));
    EXPECT_EQ(e.image.pen_width(), 3);
    EXPECT_EQ(e.image.pen_colour(), RGB(221, 0, 0));
    // A shadow one pixel wide still leaves its dots.
    e.Edit7.set_text("1");
    e.image.FillRect({0, 0, 200, 160});
    e.CheckBox_ombre_1.set_checked(true);
    e.trace_arc(40, 120, 40, 40, 120, 40, pmCopy, clRed, 3);
    EXPECT_GT(test::compte(e.image, clRed), 100);
}

TEST_F(Courbe, TheHundredAndFirstPointStartsANewChain) {
    for (int i = 0; i < 100; ++i) point(20 + (i * 37) % 160, 20 + (i * 53) % 120);
    EXPECT_EQ(e.nb_points, 100);
    const Picture avant = e.image;
    const int mx = e.marque_x, my = e.marque_y, historique = e.hist_dernier;
    e.FormMouseDown(mbLeft, 0, 77, 66);
    EXPECT_EQ(e.nb_points, 1);
    EXPECT_EQ(e.pts_x[1], 77);
    EXPECT_EQ(differences(e.image, avant), 0);
    EXPECT_EQ(e.marque_x, mx);
    EXPECT_EQ(e.marque_y, my);
    EXPECT_EQ(e.hist_dernier, historique);
}

TEST_F(Courbe, TheRandomColourAndTheSymmetryDoNotApply) {
    e.RadioGroup_couleur_crayon.set_item_index(0);
    e.RadioGroup_symetrie.set_item_index(0);
    point(30, 30);
    point(30, 90);
    point(90, 90);
    fin(90, 90);
    EXPECT_EQ(e.coul_crayon, clRed);
    EXPECT_EQ(e.images_tracees, 0);
}

}  // namespace
}  // namespace velimo
