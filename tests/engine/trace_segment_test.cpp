#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/editeur_fixture.h"
#include "support/pictures.h"

namespace velimo {
namespace {

using test::compte;

class TraceSegment : public test::EditeurFixture {
protected:
    std::set<int> colonnes_allumees(int y) {
        std::set<int> c;
        for (int x = 0; x < e.image.width(); ++x)
            if (e.image.Pixels(x, y) != clBlack) c.insert(x);
        return c;
    }
};

TEST_F(TraceSegment, ClonesAreSpreadAcrossTheScreenWidth) {
    pf.largeur = 800;  // the offsets follow the screen, not the picture
    picture(1920, 12);
    e.RadioGroup_symetrie.set_item_index(4);
    const std::vector<std::pair<int, std::set<int>>> cas = {
        {0, {960}},
        {1, {960}},
        {2, {560, 960, 1360}},
        {3, {760, 960, 1160}},
        {4, {560, 760, 960, 1160, 1360}},
    };
    for (const auto& [n, attendu] : cas) {
        e.nouvelle_image();
        e.Edit6.set_text(std::to_string(n));
        EXPECT_EQ(e.nb_clones, n);
        e.trace_symetrique({960, 2}, {960, 10}, pmCopy, clWhite);
        EXPECT_EQ(colonnes_allumees(5), attendu) << n << " clones";
    }
    e.nouvelle_image();
    e.Edit6.set_text("100");
    e.trace_symetrique({960, 2}, {960, 10}, pmCopy, clWhite);
    std::set<int> cent;
    for (int k = -50; k <= 50; ++k) cent.insert(960 + 8 * k);
    EXPECT_EQ(colonnes_allumees(5), cent);
}

TEST_F(TraceSegment, TheCloneOffsetIsAddedBeforeRounding) {
    pf.largeur = 2;  // two clones: offsets −1, 0, +1
    picture(10, 10);
    e.Edit6.set_text("2");
    e.image.set_pen_colour(clWhite);
    e.xd = e.xf = 2.5;
    e.yd = 1;
    e.yf = 8;
    e.trace_segment();
    EXPECT_EQ(colonnes_allumees(4), (std::set<int>{2, 4}));
}

TEST_F(TraceSegment, DimmingDrawsSixtyOrSeventyPercentOfThePenColour) {
    picture(200, 200);
    e.RadioGroup_symetrie.set_item_index(0);
    e.RadioGroup_type_trace.set_item_index(0);
    e.CheckBox_epaisseur.set_checked(true);
    e.coul_crayon = RGB(200, 100, 50);
    for (int i = 0; i < 5; ++i) e.trace_symetrique({120, 100}, {160, 110}, pmCopy, e.coul_crayon);
    std::set<TColor> vues;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (e.image.Pixels(x, y) != clBlack) vues.insert(e.image.Pixels(x, y));
    EXPECT_EQ(vues, (std::set<TColor>{RGB(120, 60, 30), RGB(140, 70, 35)}));
    EXPECT_EQ(e.crayon_r, 200);

    // With clones and no shadow the copies keep the colour the caller gave.
    e.nouvelle_image();
    e.Edit6.set_text("3");
    e.trace_symetrique({120, 100}, {160, 110}, pmCopy, e.coul_crayon);
    vues.clear();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (e.image.Pixels(x, y) != clBlack) vues.insert(e.image.Pixels(x, y));
    EXPECT_EQ(vues, (std::set<TColor>{RGB(200, 100, 50)}));
}

struct CasOmbre {
    bool ombre_1;
    int largeur;
    std::vector<int> rouges;  // red of pixel (20, 9 + k), last drawn by shadow line k
};

TEST_F(TraceSegment, ShadowsAreGradedLinesStepingDownAndRight) {
    const std::vector<CasOmbre> cas = {
        {true, 4, {255, 143, 64, 16}},
        {false, 4, {0, 181, 255, 180}},
        {true, 1, {255}},
        {false, 1, {0}},
    };
    for (const auto& c : cas) {
        picture(60, 40);
        e.RadioGroup_symetrie.set_item_index(4);
        e.RadioGroup_type_trace.set_item_index(1);
        e.Edit7.set_text(std::to_string(c.largeur));
        (c.ombre_1 ? e.CheckBox_ombre_1 : e.CheckBox_ombre_2).set_checked(true);
        e.image.FillRect({0, 0, 60, 40});
        e.trace_symetrique({10, 10}, {30, 10}, pmCopy, clRed);
        for (int k = 0; k < c.largeur; ++k)
            EXPECT_EQ(e.image.Pixels(20, 9 + k), RGB(c.rouges[k], 0, 0))
                << (c.ombre_1 ? "ombre 1" : "ombre 2") << " W=" << c.largeur << " k=" << k;
        // Each line has width 2 (three rows): the last one ends two rows lower.
        EXPECT_EQ(e.image.Pixels(20, 9 + c.largeur + 1), RGB(c.rouges.back(), 0, 0));
        EXPECT_EQ(e.image.Pixels(20, 9 + c.largeur + 2), clBlack);
        EXPECT_EQ(e.image.pen_width(), 2);
        e.CheckBox_ombre_1.set_checked(false);
        e.CheckBox_ombre_2.set_checked(false);
    }
}

TEST_F(TraceSegment, ShadowBoxesExcludeEachOther) {
    e.CheckBox_ombre_1.set_checked(true);
    e.CheckBox_ombre_2.set_checked(true);
    EXPECT_FALSE(e.CheckBox_ombre_1.checked());
    e.CheckBox_ombre_1.set_checked(true);
    EXPECT_FALSE(e.CheckBox_ombre_2.checked());
    EXPECT_TRUE(e.CheckBox_ombre_1.checked());
}

TEST_F(TraceSegment, PaintModesFillInsteadOfDrawing) {
    picture(100, 100);
    e.RadioGroup_symetrie.set_item_index(4);
    e.RadioGroup_type_trace.set_item_index(0);  // the paint modes go with "crayon"
    e.image.set_brush_colour(clWhite);
    e.image.FillRect({20, 20, 40, 40});
    e.coul_crayon = clGreen;
    e.coul_peinture = clAqua;
    // Clones and shadows never apply to fills.
    e.Edit6.set_text("3");
    e.CheckBox_ombre_1.set_checked(true);
    e.RadioGroup_peindre_dessiner.set_item_index(1);
    e.trace_symetrique({30, 30}, {30, 30}, pmCopy, e.coul_crayon);
    EXPECT_EQ(compte(e.image, clAqua), 400);
    EXPECT_EQ(e.image.brush_colour(), clAqua);
    EXPECT_EQ(e.image.pen_colour(), clAqua);
    // On a pixel of the stroke's own colour nothing happens.
    e.trace_symetrique({30, 30}, {30, 30}, pmCopy, clAqua);
    e.coul_peinture = clRed;
    e.trace_symetrique({30, 30}, {30, 30}, pmCopy, clAqua);
    EXPECT_EQ(compte(e.image, clRed), 0);
    // Outside the picture nothing is filled.
    e.trace_symetrique({-5, 30}, {-5, 30}, pmCopy, e.coul_crayon);
    EXPECT_EQ(compte(e.image, clRed), 0);

    // "peind j'usqu'à": up to the pen colour, through the other colours.
    e.nouvelle_image();
    e.image.set_pen_mode(pmCopy);
    e.image.set_pen_width(1);
    e.image.set_pen_colour(clGreen);
    e.image.MoveTo(50, 0);
    e.image.LineTo(50, 100);
    e.image.set_pixel(10, 10, clWhite);
    e.RadioGroup_peindre_dessiner.set_item_index(2);
    e.trace_symetrique({5, 5}, {5, 5}, pmCopy, e.coul_crayon);
    EXPECT_EQ(compte(e.image, clRed), 50 * 100);
    EXPECT_EQ(compte(e.image, clGreen), 100);
}

TEST_F(TraceSegment, CloneCountFollowsTheUpDown) {
    e.UpDown5.clic(+1);
    EXPECT_EQ(e.Edit6.text(), "2");
    EXPECT_EQ(e.nb_clones, 2);
    e.UpDown5.clic(-1);
    e.UpDown5.clic(-1);
    e.UpDown5.clic(-1);
    EXPECT_EQ(e.Edit6.text(), "0");
    EXPECT_EQ(e.nb_clones, 0);
}

}  // namespace
}  // namespace velimo
