#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/editeur_fixture.h"
#include "support/pictures.h"
#include "support/repertoire.h"

namespace velimo {
namespace {

class Coloriage : public test::EditeurFixture {
protected:
    static constexpr TColor A = 0x0A0A0A, B = 0x141414;
    void SetUp() override {
        demarre(400, 300);
        pf.pointeur = {37, 53};  // the new picture put the pointer at the centre
        RandSeed(8);
    }
    // A checkerboard: a surface fill there changes one pixel, so the changed pixels are the
    // sample points.
    void damier() {
        for (int y = 0; y < e.image.height(); ++y)
            for (int x = 0; x < e.image.width(); ++x) e.image.set_pixel(x, y, (x + y) % 2 ? A : B);
    }
    std::vector<std::pair<int, int>> changes() const {
        std::vector<std::pair<int, int>> r;
        for (int y = 0; y < e.image.height(); ++y)
            for (int x = 0; x < e.image.width(); ++x)
                if (e.image.Pixels(x, y) != ((x + y) % 2 ? A : B)) r.push_back({x, y});
        return r;
    }
};

TEST_F(Coloriage, GridSweepSamplesAGridFromThePointer) {
    e.RadioGroup_symetrie.set_item_index(4);
    damier();
    e.coloriage_aleatoire();
    const auto c = changes();
    ASSERT_GE(c.size(), 4u);
    const int pas = c[1].first - c[0].first;
    EXPECT_GE(pas, 100);
    EXPECT_LE(pas, 149);
    std::vector<std::pair<int, int>> attendu;
    for (int y = 53 % pas; y < 300; y += pas)
        for (int x = 37 % pas; x < 400; x += pas) attendu.push_back({x, y});
    EXPECT_EQ(c, attendu);
    EXPECT_EQ(e.Label_x.caption(), "100 %");
    EXPECT_EQ(e.Label_y.caption(), "100 %");
    EXPECT_EQ(e.hist_courant, 0);
    EXPECT_EQ(pf.vidages, 1);
    EXPECT_EQ(pf.curseur, Curseur::crArrow);
    EXPECT_EQ(e.RadioGroup_peindre_dessiner.item_index(), 0);
}

TEST_F(Coloriage, GridPointsOnThePenColourAreSkipped) {
    e.RadioGroup_symetrie.set_item_index(2);
    RandSeed(8);
    const int pas = 100 + Random(50);
    RandSeed(8);
    e.image.set_brush_colour(clBlack);
    e.image.FillRect({0, 0, 400, 300});
    e.image.set_pixel(37 % pas, 53 % pas, e.coul_crayon);
    e.coloriage_aleatoire();
    EXPECT_EQ(e.image.Pixels(37 % pas, 53 % pas), e.coul_crayon);
    EXPECT_NE(e.image.Pixels(37 % pas + 1, 53 % pas), clBlack);  // filled by a later point
}

TEST_F(Coloriage, RowSweepNearTheCentre) {
    e.RadioGroup_symetrie.set_item_index(0);
    e.Edit1.set_text("1");
    damier();
    e.coloriage_aleatoire();
    const int y = 150 - 53 % 25;
    std::vector<std::pair<int, int>> attendu;
    for (int x = 37 % 25; x < 400; x += 25) attendu.push_back({x, y});
    EXPECT_EQ(changes(), attendu);
    EXPECT_EQ(e.Label_y.caption(), "100 %");
    EXPECT_EQ(e.Label_x.caption(), texte_progression(37 % 25 + 25 * 16, 410));
    EXPECT_GE(pf.repeints, 1);
    // The paint colour is the one read back at the last point.
    EXPECT_EQ(e.coul_peinture, e.image.Pixels(387, y));
    // A last point outside the picture reads back no colour: the colour used stays.
    pf.pointeur = {0, 53};
    e.coloriage_aleatoire();
    EXPECT_EQ(e.coul_peinture, e.Panel_peinture.colour());
}

struct CasSelections {
    const char* nom;
    int type, peinture, peindre;  // at the start
    int peindre_apres, peinture_apres, type_apres;
    bool remplit;
};

TEST_F(Coloriage, SelectionsAreSetForTheSweepAndRestoredAfterIt) {
    const std::vector<CasSelections> cas = {
        {"crayon, random paint", 0, 0, 0, 0, 0, 0, true},
        {"crayon, chosen paint", 0, 1, 0, 1, 1, 0, true},
        {"another kind, random paint", 2, 0, 0, 0, 0, 0, false},
        {"peind j'usqu'à", 0, 0, 2, 2, 0, 0, true},
    };
    for (const auto& c : cas) {
        e.RadioGroup_symetrie.set_item_index(4);
        e.RadioGroup_type_trace.set_item_index(c.type);
        e.RadioGroup_couleur_peinture.set_item_index(c.peinture);
        e.RadioGroup_peindre_dessiner.set_item_index(c.peindre);
        e.RadioGroup_type_trace.set_item_index(c.type);
        ASSERT_EQ(e.RadioGroup_peindre_dessiner.item_index(), c.peindre) << c.nom;
        damier();
        e.coloriage_aleatoire();
        EXPECT_EQ(e.RadioGroup_peindre_dessiner.item_index(), c.peindre_apres) << c.nom;
        EXPECT_EQ(e.RadioGroup_couleur_peinture.item_index(), c.peinture_apres) << c.nom;
        EXPECT_EQ(e.RadioGroup_type_trace.item_index(), c.type_apres) << c.nom;
        EXPECT_EQ(changes().empty(), !c.remplit) << c.nom;
    }
}

TEST_F(Coloriage, StopReachesBothSweepsAfterEveryPoint) {
    for (int symetrie : {0, 4}) {
        e.RadioGroup_symetrie.set_item_index(symetrie);
        e.Edit1.set_text("1");
        pf.pendant_balayage = nullptr;
        pf.arrets_traites = 0;
        e.coloriage_aleatoire();
        const int points = pf.arrets_traites;
        ASSERT_GT(points, 3);
        for (int k = 1; k <= points; ++k) {
            int vus = 0;
            pf.arrets_traites = 0;
            pf.vidages = 0;
            const int historique = e.hist_dernier;
            pf.pendant_balayage = [&] {
                if (++vus == k) e.Panel_stop.click();
            };
            e.coloriage_aleatoire();
            EXPECT_EQ(pf.arrets_traites, k) << "symmetry " << symetrie;
            EXPECT_EQ(e.RadioGroup_peindre_dessiner.item_index(), 0);
            EXPECT_EQ(e.hist_dernier, std::min(historique + 1, 9));
            EXPECT_EQ(pf.vidages, 1);
            EXPECT_TRUE(e.arret);
        }
    }
}

TEST(TexteProgression, RoundsHalvesToEvenAndStopsAt100) {
    EXPECT_EQ(texte_progression(25, 410), "6 %");
    EXPECT_EQ(texte_progression(205, 410), "50 %");
    EXPECT_EQ(texte_progression(1, 40), "2 %");
    EXPECT_EQ(texte_progression(3, 40), "8 %");
    EXPECT_EQ(texte_progression(500, 410), "100 %");
}

}  // namespace
}  // namespace velimo
