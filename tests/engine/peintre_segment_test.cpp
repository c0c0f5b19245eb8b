// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/editeur_fixture.h"
#include "support/pictures.h"

namespace velimo {
namespace {

using test::compte;

class SegmentPainter : public test::EditeurFixture {
protected:
    std::set<int> colonnes_allumees(int y) {
        std::set<int> c;
        for (int x = 0; x < e.image.width(); ++x)
            if (e.image.pixel(x, y) != couleurs::noir) c.insert(x);
        return c;
    }
};

TEST_F(SegmentPainter, ClonesAreSpreadAcrossTheScreenWidth) {
    pf.largeur = 800;  // the offsets follow the screen, not the picture
    picture(1920, 12);
    e.controles.choix_symetrie.choisis(Symetrie::unique);
    const std::vector<std::pair<int, std::set<int>>> cas = {
        {0, {960}},
        {1, {960}},
        {2, {560, 960, 1360}},
        {3, {760, 960, 1160}},
        {4, {560, 760, 960, 1160, 1360}},
    };
    for (const auto& [n, attendu] : cas) {
        e.nouvelle_image();
        e.controles.champ_clones.set_texte(std::to_string(n));
        EXPECT_EQ(e.rendu.peintre().nb_clones, n);
        e.trace({960, 2}, {960, 10}, PenMode::copy, couleurs::blanc);
        EXPECT_EQ(colonnes_allumees(5), attendu) << n << " clones";
    }
    e.nouvelle_image();
    e.controles.champ_clones.set_texte("100");
    e.trace({960, 2}, {960, 10}, PenMode::copy, couleurs::blanc);
    std::set<int> cent;
    for (int k = -50; k <= 50; ++k) cent.insert(960 + 8 * k);
    EXPECT_EQ(colonnes_allumees(5), cent);
}

TEST_F(SegmentPainter, TheCloneOffsetIsAddedBeforeRounding) {
    pf.largeur = 2;  // two clones: offsets −1, 0, +1
    picture(10, 10);
    e.controles.champ_clones.set_texte("2");
    e.image.set_pen_colour(couleurs::blanc);
    const ReglagesTrace r = e.reglages_trace();
    PeintreSegment& peintre = e.rendu.peintre();
    peintre.commence(r);
    Couleur c = couleurs::blanc;
    peintre.peint({2.5, 1, 2.5, 8}, c);
    EXPECT_EQ(colonnes_allumees(4), (std::set<int>{2, 4}));
}

TEST_F(SegmentPainter, DimmingDrawsSixtyOrSeventyPercentOfThePenColour) {
    picture(200, 200);
    e.controles.choix_symetrie.choisis(Symetrie::rosace);
    e.controles.choix_trace.choisis(TypeTrace::crayon);
    e.controles.case_epaisseur_aleatoire.set_cochee(true);
    e.couleurs.crayon = rvb(200, 100, 50);
    for (int i = 0; i < 5; ++i) e.trace({120, 100}, {160, 110}, PenMode::copy, e.couleurs.crayon);
    std::set<Couleur> vues;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (e.image.pixel(x, y) != couleurs::noir) vues.insert(e.image.pixel(x, y));
    EXPECT_EQ(vues, (std::set<Couleur>{rvb(120, 60, 30), rvb(140, 70, 35)}));

    // With clones and no shadow the copies keep the colour the caller gave.
    e.nouvelle_image();
    e.controles.champ_clones.set_texte("3");
    e.trace({120, 100}, {160, 110}, PenMode::copy, e.couleurs.crayon);
    vues.clear();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (e.image.pixel(x, y) != couleurs::noir) vues.insert(e.image.pixel(x, y));
    EXPECT_EQ(vues, (std::set<Couleur>{rvb(200, 100, 50)}));
}

struct CasOmbre {
    bool ombre_1;
    int largeur;
    std::vector<int> rouges;  // red of pixel (20, 9 + k), last drawn by shadow line k
};

TEST_F(SegmentPainter, ShadowsAreGradedLinesStepingDownAndRight) {
    const std::vector<CasOmbre> cas = {
        {true, 4, {255, 143, 64, 16}},
        {false, 4, {0, 181, 255, 180}},
        {true, 1, {255}},
        {false, 1, {0}},
    };
    for (const auto& c : cas) {
        picture(60, 40);
        e.controles.choix_symetrie.choisis(Symetrie::unique);
        e.controles.choix_trace.choisis(TypeTrace::lignes);
        e.controles.champ_largeur_ombre.set_texte(std::to_string(c.largeur));
        (c.ombre_1 ? e.controles.case_ombre_1 : e.controles.case_ombre_2).set_cochee(true);
        e.image.fill_rect({0, 0, 60, 40});
        e.trace({10, 10}, {30, 10}, PenMode::copy, couleurs::rouge);
        for (int k = 0; k < c.largeur; ++k)
            EXPECT_EQ(e.image.pixel(20, 9 + k), rvb(c.rouges[k], 0, 0))
                << (c.ombre_1 ? "ombre 1" : "ombre 2") << " W=" << c.largeur << " k=" << k;
        // Each line has width 2 (three rows): the last one ends two rows lower.
        EXPECT_EQ(e.image.pixel(20, 9 + c.largeur + 1), rvb(c.rouges.back(), 0, 0));
        EXPECT_EQ(e.image.pixel(20, 9 + c.largeur + 2), couleurs::noir);
        EXPECT_EQ(e.image.pen_width(), 2);
        e.controles.case_ombre_1.set_cochee(false);
        e.controles.case_ombre_2.set_cochee(false);
    }
}

TEST_F(SegmentPainter, ShadowBoxesExcludeEachOther) {
    e.controles.case_ombre_1.set_cochee(true);
    e.controles.case_ombre_2.set_cochee(true);
    EXPECT_FALSE(e.controles.case_ombre_1.cochee());
    e.controles.case_ombre_1.set_cochee(true);
    EXPECT_FALSE(e.controles.case_ombre_2.cochee());
    EXPECT_TRUE(e.controles.case_ombre_1.cochee());
}

TEST_F(SegmentPainter, PaintModesFillInsteadOfDrawing) {
    picture(100, 100);
    e.controles.choix_symetrie.choisis(Symetrie::unique);
    e.controles.choix_trace.choisis(TypeTrace::crayon);  // the paint modes go with "crayon"
    e.image.set_brush_colour(couleurs::blanc);
    e.image.fill_rect({20, 20, 40, 40});
    e.couleurs.crayon = couleurs::vert;
    e.couleurs.peinture = couleurs::aqua;
    // Clones and shadows never apply to fills.
    e.controles.champ_clones.set_texte("3");
    e.controles.case_ombre_1.set_cochee(true);
    e.controles.choix_dessin_peinture.choisis(DessinPeinture::peindre_tant_que);
    e.trace({30, 30}, {30, 30}, PenMode::copy, e.couleurs.crayon);
    EXPECT_EQ(compte(e.image, couleurs::aqua), 400);
    EXPECT_EQ(e.image.brush_colour(), couleurs::aqua);
    EXPECT_EQ(e.image.pen_colour(), couleurs::aqua);
    // On a pixel of the stroke's own colour nothing happens.
    e.trace({30, 30}, {30, 30}, PenMode::copy, couleurs::aqua);
    e.couleurs.peinture = couleurs::rouge;
    e.trace({30, 30}, {30, 30}, PenMode::copy, couleurs::aqua);
    EXPECT_EQ(compte(e.image, couleurs::rouge), 0);
    // Outside the picture nothing is filled.
    e.trace({-5, 30}, {-5, 30}, PenMode::copy, e.couleurs.crayon);
    EXPECT_EQ(compte(e.image, couleurs::rouge), 0);

    // "peind j'usqu'à": up to the pen colour, through the other colours.
    e.nouvelle_image();
    e.image.set_pen_mode(PenMode::copy);
    e.image.set_pen_width(1);
    e.image.set_pen_colour(couleurs::vert);
    e.image.move_to(50, 0);
    e.image.line_to(50, 100);
    e.image.set_pixel(10, 10, couleurs::blanc);
    e.controles.choix_dessin_peinture.choisis(DessinPeinture::peindre_jusqua);
    e.trace({5, 5}, {5, 5}, PenMode::copy, e.couleurs.crayon);
    EXPECT_EQ(compte(e.image, couleurs::rouge), 50 * 100);
    EXPECT_EQ(compte(e.image, couleurs::vert), 100);
}

TEST_F(SegmentPainter, CloneCountFollowsTheArrows) {
    e.controles.fleches_clones.pas(+1);
    EXPECT_EQ(e.controles.champ_clones.texte(), "2");
    EXPECT_EQ(e.rendu.peintre().nb_clones, 2);
    e.controles.fleches_clones.pas(-1);
    e.controles.fleches_clones.pas(-1);
    e.controles.fleches_clones.pas(-1);
    EXPECT_EQ(e.controles.champ_clones.texte(), "0");
    EXPECT_EQ(e.rendu.peintre().nb_clones, 0);
}

}  // namespace
}  // namespace velimo
