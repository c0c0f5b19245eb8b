// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/editeur_fixture.h"
#include "support/pictures.h"

namespace velimo {
namespace {

using test::compte;

class NewPicture : public test::EditeurFixture {
protected:
    void SetUp() override {
        pf.largeur = 300;
        pf.hauteur = 200;
        // The tool panel docked at the bottom, as after start-up.
        e.controles.panneau_outils.set_alignement(Alignement::bas);
        picture(300, 200);
    }
};

TEST_F(NewPicture, NewBlackCoversTheWholeWindowAndResetsTheChoices) {
    EXPECT_EQ(e.controles.hauteur_zone_image(), 200 - 132);
    e.image.set_pen_width(7);
    e.image.set_pen_style(PenStyle::clear);
    e.image.set_brush_style(BrushStyle::clear);
    e.controles.choix_dessin_peinture.choisis(DessinPeinture::peindre_tant_que);
    e.masquage.arme = e.masquage.actif = true;
    pf.pointeur = {3, 4};
    e.feuille.fond = couleurs::blanc;
    e.controles.bouton_nouveau_noir.clic();
    EXPECT_EQ(e.image.width(), 300);
    EXPECT_EQ(e.image.height(), 200);
    EXPECT_EQ(compte(e.image, couleurs::noir), 300 * 200);
    EXPECT_EQ(e.feuille.fond, couleurs::noir);
    EXPECT_TRUE(e.controles.panneau_outils.visible());
    EXPECT_EQ(e.controles.panneau_outils.top(), 200 - 132);
    EXPECT_EQ(e.controles.choix_dessin_peinture.valeur(), DessinPeinture::dessiner);
    EXPECT_FALSE(e.masquage.arme);
    EXPECT_FALSE(e.masquage.actif);
    EXPECT_EQ(pf.pointeur, (Point{150, 100}));
    // The canvas keeps the styles and width of the old picture; the pen is green, PenMode::copy.
    EXPECT_EQ(e.image.pen_width(), 7);
    EXPECT_EQ(e.image.pen_style(), PenStyle::clear);
    EXPECT_EQ(e.image.brush_style(), BrushStyle::clear);
    EXPECT_EQ(e.image.pen_colour(), couleurs::vert);
    EXPECT_EQ(e.image.pen_mode(), PenMode::copy);
    EXPECT_EQ(e.image.brush_colour(), couleurs::noir);

    e.controles.bouton_nouveau_blanc.clic();
    EXPECT_EQ(compte(e.image, couleurs::blanc), 300 * 200);
    EXPECT_EQ(e.feuille.fond, couleurs::blanc);
}

TEST_F(NewPicture, HiddenPanelAndResize) {
    e.controles.panneau_outils.set_visible(false);
    e.nouvelle_image();
    EXPECT_FALSE(e.controles.panneau_outils.visible());
    EXPECT_EQ(e.image.height(), 200);
    // A resize makes a new picture of the new size, in the pen colour.
    e.couleurs.crayon = 0x010203;
    e.image.set_pixel(1, 1, couleurs::rouge);
    e.redimensionne(320, 240);
    EXPECT_EQ(e.image.width(), 320);
    EXPECT_EQ(e.image.height(), 240);
    EXPECT_EQ(compte(e.image, couleurs::noir), 320 * 240);
    EXPECT_EQ(e.image.pen_colour(), 0x010203u);
}

}  // namespace
}  // namespace velimo
