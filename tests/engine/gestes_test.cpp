#include <gtest/gtest.h>

#include <vector>

#include "support/editeur_fixture.h"
#include "support/pictures.h"
#include "support/repertoire.h"

namespace velimo {
namespace {

using test::compte;
using test::differences;

class Gestes : public test::EditeurFixture {
protected:
    Picture fond;
    void SetUp() override {
        demarre(200, 160);
        RandSeed(3);
        e.Edit3.set_text("1");
        // A background of random colours: any pixel left over by a rubber band shows.
        fond = test::picture_aleatoire(200, 160, 9);
        e.image.Draw(0, 0, fond);
    }
    void type(int t) { e.RadioGroup_type_trace.set_item_index(t); }
    void symetrie(int s) { e.RadioGroup_symetrie.set_item_index(s); }
    void clic(int bouton, int x, int y) {
        e.FormMouseDown(bouton, 0, x, y);
        e.FormMouseUp(bouton, 0, x, y);
    }
};

TEST_F(Gestes, APressAndReleaseWithoutMoveDrawsNothingButEndsAStroke) {
    for (int t : {0, 2, 3}) {
        type(t);
        const int avant = e.hist_dernier;
        const TColor couleur = e.coul_crayon;
        clic(mbLeft, 50, 60);
        EXPECT_EQ(differences(e.image, fond), 0) << t;
        EXPECT_EQ(e.hist_dernier, avant + 1) << t;
        EXPECT_EQ(e.coul_crayon_prec, couleur) << t;
        EXPECT_NE(e.coul_crayon, couleur) << t;
        EXPECT_EQ(e.Panel_crayon.colour(), e.coul_crayon);
        EXPECT_EQ(e.Panel9.colour(), e.coul_crayon);
        EXPECT_FALSE(e.en_trace);
    }
}

TEST_F(Gestes, TheRubberBandLeavesNoTraceAndTheFinalLineIsPmCopy) {
    symetrie(0);  // 24 petals
    type(1);
    e.ComboBox1.set_item_index(4);
    e.ComboBox1Click();  // pmXor chosen: the final line ignores it
    e.FormMouseDown(mbLeft, 0, 120, 90);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{125, 95}, {140, 70}, {60, 100}})
        e.FormMouseMove(0, x, y);
    EXPECT_GT(differences(e.image, fond), 0);
    e.FormMouseDown(mbMiddle, 0, 60, 100);  // cancel
    EXPECT_EQ(differences(e.image, fond), 0);
    EXPECT_FALSE(e.ligne_en_cours);
    e.FormMouseDown(mbMiddle, 0, 60, 100);  // nothing left to cancel: nothing drawn
    EXPECT_EQ(differences(e.image, fond), 0);

    symetrie(4);
    e.FormMouseDown(mbLeft, 0, 20, 30);
    e.FormMouseMove(0, 70, 40);
    e.FormMouseMove(0, 90, 50);
    e.FormMouseDown(mbLeft, 0, 90, 50);
    Picture attendu = fond;
    attendu.set_pen_colour(e.coul_crayon);
    attendu.MoveTo(20, 30);
    attendu.LineTo(90, 50);
    EXPECT_EQ(differences(e.image, attendu), 0);
    EXPECT_FALSE(e.ligne_en_cours);
}

TEST_F(Gestes, RightButtonInTheLineKinds) {
    symetrie(4);
    // A chosen pen colour: a release between the two presses would draw a new random one.
    e.RadioGroup_couleur_crayon.set_item_index(1);
    // Kind 1: a right press cancels the band and its release does not toggle the panel.
    type(1);
    e.FormMouseDown(mbLeft, 0, 20, 30);
    e.FormMouseUp(mbLeft, 0, 20, 30);
    e.FormMouseMove(0, 60, 70);
    e.FormMouseDown(mbRight, 0, 60, 70);
    e.FormMouseUp(mbRight, 0, 60, 70);
    EXPECT_EQ(differences(e.image, fond), 0);
    EXPECT_TRUE(e.Panel1.visible());
    // Kind 4: the right button neither cancels nor toggles; the middle one cancels.
    type(4);
    e.FormMouseDown(mbLeft, 0, 20, 30);
    e.FormMouseMove(0, 60, 70);
    e.FormMouseDown(mbRight, 0, 60, 70);
    e.FormMouseUp(mbRight, 0, 60, 70);
    EXPECT_TRUE(e.ligne_en_cours);
    EXPECT_TRUE(e.Panel1.visible());
    e.FormMouseDown(mbMiddle, 0, 60, 70);
    EXPECT_FALSE(e.ligne_en_cours);
    EXPECT_EQ(differences(e.image, fond), 0);
}

TEST_F(Gestes, RightButtonInKindsZeroTwoThreeTogglesThePanel) {
    for (int t : {0, 2, 3}) {
        type(t);
        const int avant = e.hist_dernier;
        e.FormMouseDown(mbRight, 0, 50, 50);
        e.FormMouseMove(0, 80, 90);
        e.FormMouseUp(mbRight, 0, 80, 90);
        EXPECT_EQ(differences(e.image, fond), 0) << t;
        EXPECT_EQ(e.hist_dernier, avant + 1);
        EXPECT_FALSE(e.Panel1.visible()) << t;
        EXPECT_FALSE(e.masquage_arme);
        e.bascule_menu();
    }
}

TEST_F(Gestes, FanSegmentsAllStartAtThePressPoint) {
    symetrie(4);
    type(2);
    e.FormMouseDown(mbLeft, 0, 100, 80);
    Picture attendu = fond;
    attendu.set_pen_colour(e.coul_crayon);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{150, 80}, {120, 20}, {40, 140}}) {
        e.FormMouseMove(0, x, y);
        attendu.MoveTo(100, 80);
        attendu.LineTo(x, y);
    }
    EXPECT_EQ(differences(e.image, attendu), 0);
}

TEST_F(Gestes, PointsPutOneUnrepeatedDotPerMoveWithTheCanvasPen) {
    symetrie(0);
    type(3);
    e.image.set_pen_colour(clWhite);
    e.image.set_brush_colour(clRed);
    e.image.set_pen_width(1);
    e.FormMouseDown(mbLeft, 0, 30, 30);
    e.FormMouseMove(0, 40, 40);
    e.FormMouseMove(0, 60, 40);
    Picture attendu = fond;
    attendu.set_pen_colour(clWhite);
    attendu.set_brush_colour(clRed);
    attendu.Ellipse(38, 38, 42, 42);
    attendu.Ellipse(58, 38, 62, 42);
    EXPECT_EQ(differences(e.image, attendu), 0);
    EXPECT_EQ(e.images_tracees, 0);
}

TEST_F(Gestes, PaintModesFillAtThePressAndItsImagesAndMovesDrawNothing) {
    e.image.set_brush_colour(clBlack);
    e.image.FillRect({0, 0, 200, 160});
    symetrie(3);  // four quarters around (100, 80)
    type(0);
    e.RadioGroup_peindre_dessiner.set_item_index(1);
    e.coul_peinture = clAqua;
    e.image.set_pen_colour(clWhite);
    e.image.MoveTo(0, 40);  // a white line splits the picture into bands
    e.image.LineTo(200, 40);
    e.FormMouseDown(mbLeft, 0, 10, 10);
    // The four images: (10,10) and (190,10) in the top band, (190,150), (10,150) below.
    EXPECT_EQ(e.image.Pixels(10, 10), clAqua);
    EXPECT_EQ(e.image.Pixels(10, 150), clAqua);
    EXPECT_EQ(compte(e.image, clAqua), 200 * 160 - 200);
    const Picture apres = e.image;
    e.FormMouseMove(0, 30, 30);
    e.FormMouseMove(0, 60, 30);
    EXPECT_EQ(differences(e.image, apres), 0);
    // The release draws the next random paint colour.
    e.FormMouseUp(mbLeft, 0, 60, 30);
    EXPECT_NE(e.coul_peinture, clAqua);
    EXPECT_EQ(e.Panel_peinture.colour(), e.coul_peinture);
}

TEST_F(Gestes, CentrePick) {
    type(0);
    e.masquage_arme = true;
    e.Panel3.click();
    EXPECT_EQ(e.Label1.caption(), "clik au centre");
    EXPECT_EQ(pf.curseur, Curseur::crCross);
    EXPECT_FALSE(e.masquage_arme);
    e.FormMouseDown(mbLeft, 0, 33, 44);
    e.FormMouseMove(0, 50, 60);
    EXPECT_EQ(e.centre_x, 33);
    EXPECT_EQ(e.centre_y, 44);
    EXPECT_EQ(differences(e.image, fond), 0);
    e.FormMouseUp(mbLeft, 0, 50, 60);
    EXPECT_FALSE(e.choix_centre);
    EXPECT_EQ(e.Label1.caption(), "");
    EXPECT_EQ(pf.curseur, Curseur::crArrow);
    // In the curve kind the release goes to the curve tool: the pick stays pending.
    type(5);
    e.Panel3Click();
    clic(mbLeft, 70, 80);
    EXPECT_TRUE(e.choix_centre);
    EXPECT_EQ(e.Label1.caption(), "clik au centre");
    e.FormMouseDown(mbLeft, 0, 71, 81);
    EXPECT_EQ(e.centre_x, 71);
    EXPECT_EQ(e.nb_points, 0);
}

TEST_F(Gestes, ALeftReleaseWithThePanelAtHomeArmsTheAutoHide) {
    type(0);
    clic(mbMiddle, 10, 10);
    EXPECT_FALSE(e.masquage_arme);
    clic(mbLeft, 10, 10);
    EXPECT_TRUE(e.masquage_arme);
    e._ws();
    e.Panel1.set_alignement(Alignement::aucun);
    e.Panel1.set_top(e.haut_menu + 5);
    clic(mbLeft, 10, 10);
    EXPECT_FALSE(e.masquage_arme);
    e.Panel1.set_top(e.haut_menu);
    e.Panel1.set_visible(false);
    clic(mbLeft, 10, 10);
    EXPECT_FALSE(e.masquage_arme);
}

TEST_F(Gestes, FreehandFollowsThePointer) {
    symetrie(4);
    type(0);
    e.FormMouseDown(mbLeft, 0, 10, 10);
    e.FormMouseMove(0, 30, 10);
    e.FormMouseMove(0, 30, 50);
    Picture attendu = fond;
    attendu.set_pen_colour(e.coul_crayon);
    attendu.MoveTo(10, 10);
    attendu.LineTo(30, 10);
    attendu.LineTo(30, 50);
    EXPECT_EQ(differences(e.image, attendu), 0);
    EXPECT_EQ(e.point_debut, (TPoint{30, 50}));
    EXPECT_EQ(e.souris_x, 30);
}

}  // namespace
}  // namespace velimo
