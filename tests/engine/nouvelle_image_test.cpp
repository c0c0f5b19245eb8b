#include <gtest/gtest.h>

#include "support/editeur_fixture.h"
#include "support/pictures.h"

namespace velimo {
namespace {

using test::compte;

class NouvelleImage : public test::EditeurFixture {
protected:
    void SetUp() override {
        pf.largeur = 300;
        pf.hauteur = 200;
        // The tool panel docked at the bottom, as after start-up.
        e.Panel1.set_alignement(Alignement::bas);
        picture(300, 200);
    }
};

TEST_F(NouvelleImage, NewBlackCoversTheWholeWindowAndResetsTheChoices) {
    EXPECT_EQ(e.scrollbox_height(), 200 - 132);
    e.image.set_pen_width(7);
    e.image.set_pen_style(psClear);
    e.image.set_brush_style(bsClear);
    e.RadioGroup_peindre_dessiner.set_item_index(1);
    e.masquage_arme = e.masquage_actif = true;
    pf.pointeur = {3, 4};
    e.coul_fond = clWhite;
    e.Panel_new_fond_noirClick();
    EXPECT_EQ(e.image.width(), 300);
    EXPECT_EQ(e.image.height(), 200);
    EXPECT_EQ(compte(e.image, clBlack), 300 * 200);
    EXPECT_EQ(e.coul_fond, clBlack);
    EXPECT_TRUE(e.Panel1.visible());
    EXPECT_EQ(e.Panel1.top(), 200 - 132);
    EXPECT_EQ(e.RadioGroup_peindre_dessiner.item_index(), 0);
    EXPECT_FALSE(e.masquage_arme);
    EXPECT_FALSE(e.masquage_actif);
    EXPECT_EQ(pf.pointeur, (TPoint{150, 100}));
    // The canvas keeps the styles and width of the old picture; the pen is green, pmCopy.
    EXPECT_EQ(e.image.pen_width(), 7);
    EXPECT_EQ(e.image.pen_style(), psClear);
    EXPECT_EQ(e.image.brush_style(), bsClear);
    EXPECT_EQ(e.image.pen_colour(), clGreen);
    EXPECT_EQ(e.image.pen_mode(), pmCopy);
    EXPECT_EQ(e.image.brush_colour(), clBlack);

    e.Panel2Click();
    EXPECT_EQ(compte(e.image, clWhite), 300 * 200);
    EXPECT_EQ(e.coul_fond, clWhite);
}

TEST_F(NouvelleImage, HiddenPanelAndResize) {
    e.Panel1.set_visible(false);
    e.SpeedButton2Click();
    EXPECT_FALSE(e.Panel1.visible());
    EXPECT_EQ(e.image.height(), 200);
    // A resize makes a new picture of the new size, in the pen colour.
    e.coul_crayon = 0x010203;
    e.image.set_pixel(1, 1, clRed);
    e.set_taille_client(320, 240);
    EXPECT_EQ(e.image.width(), 320);
    EXPECT_EQ(e.image.height(), 240);
    EXPECT_EQ(compte(e.image, clBlack), 320 * 240);
    EXPECT_EQ(e.image.pen_colour(), 0x010203u);
}

}  // namespace
}  // namespace velimo
