#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/editeur_fixture.h"
#include "support/repertoire.h"

namespace velimo {
namespace {

class Choix : public test::EditeurFixture {
protected:
    void SetUp() override {
        demarre(200, 150);
        e.coul_crayon = 0x111111;
        e.coul_crayon_prec = 0x222222;
    }
};

struct Cas {
    const char* action;
    std::function<void(Editeur&, test::FakePlatform&)> faire;
    // Expected for kind "crayon" then for kind "lignes": drawing choice, kind, pen colour
    // choice, paint colour choice, pen colour.
    int peindre[2], type[2], crayon[2], peinture[2];
    TColor coul_crayon[2];
    bool peinture_choisie = false;  // the paint colour on "choisie" beforehand
};

TEST_F(Choix, OutcomesOfTheUsersActionsFromDessiner) {
    const TColor c = 0x111111, prec = 0x222222;
    const std::vector<Cas> cas = {
        {"choose peind tant que",
         [](Editeur& e, auto&) { e.RadioGroup_peindre_dessiner.set_item_index(1); },
         {1, 0},
         {0, 0},
         {0, 0},
         {0, 0},
         {c, c}},
        {"choose peind tant que twice",
         [](Editeur& e, auto&) {
             e.RadioGroup_peindre_dessiner.set_item_index(1);
             e.RadioGroup_peindre_dessiner.set_item_index(1);
         },
         {1, 1},
         {0, 0},
         {0, 0},
         {0, 0},
         {c, c}},
        {"choose peind j'usqu'à",
         [](Editeur& e, auto&) { e.RadioGroup_peindre_dessiner.set_item_index(2); },
         {2, 0},
         {0, 0},
         {1, 1},
         {0, 0},
         {prec, prec}},
        {"change the pen colour choice",
         [](Editeur& e, auto&) { e.RadioGroup_couleur_crayon.set_item_index(1); },
         {0, 0},
         {0, 1},
         {1, 1},
         {0, 0},
         {c, c}},
        {"change the paint colour choice",
         [](Editeur& e, auto&) { e.RadioGroup_couleur_peinture.set_item_index(1); },
         {1, 0},
         {0, 0},
         {0, 0},
         {1, 1},
         {c, c}},
        {"choose a stroke kind",
         [](Editeur& e, auto&) {
             e.RadioGroup_type_trace.set_item_index(e.RadioGroup_type_trace.item_index() ? 2 : 1);
         },
         {0, 0},
         {1, 2},
         {0, 0},
         {0, 0},
         {c, c}},
        {"pen colour dialog accepted",
         [](Editeur& e, test::FakePlatform& pf) {
             pf.couleurs = {0x0000FE};
             e.Panel_crayon.click();
         },
         {0, 0},
         {0, 1},
         {1, 1},
         {0, 0},
         {0x0000FE, 0x0000FE}},
        {"pen colour dialog cancelled",
         [](Editeur& e, auto&) { e.Panel_crayon.click(); },
         {0, 0},
         {0, 1},
         {0, 0},
         {0, 0},
         {c, c}},
        {"paint dialog accepted, paint random",
         [](Editeur& e, test::FakePlatform& pf) {
             pf.couleurs = {0x00FE00};
             e.Panel_peinture.click();
         },
         {1, 1},
         {0, 0},
         {0, 0},
         {1, 1},
         {c, c}},
        {"paint dialog accepted, paint chosen",
         [](Editeur& e, test::FakePlatform& pf) {
             pf.couleurs = {0x00FE00};
             e.Panel_peinture.click();
         },
         {1, 0},
         {0, 0},
         {0, 0},
         {1, 1},
         {c, c},
         true},
        {"paint dialog cancelled",
         [](Editeur& e, auto&) { e.Panel_peinture.click(); },
         {1, 0},
         {0, 0},
         {0, 0},
         {0, 0},
         {c, c}},
    };
    for (const auto& k : cas) {
        for (int autre = 0; autre < 2; ++autre) {
            test::FakePlatform p;
            p.repertoire = dir.chemin();
            p.largeur = 40;
            p.hauteur = 30;
            Editeur ed(p);
            ed.FormCreate();
            if (k.peinture_choisie) {
                ed.RadioGroup_couleur_peinture.set_item_index(1);
                ed.RadioGroup_peindre_dessiner.set_item_index(0);
            }
            ed.RadioGroup_type_trace.set_item_index(autre);
            ASSERT_EQ(ed.RadioGroup_peindre_dessiner.item_index(), 0);
            ed.coul_crayon = c;
            ed.coul_crayon_prec = prec;
            ed.Panel_crayon.set_colour(c);
            ed.Panel9.set_colour(c);
            ed.masquage_arme = true;
            k.faire(ed, p);
            const std::string quoi = std::string(k.action) + (autre ? " (lignes)" : " (crayon)");
            EXPECT_EQ(ed.RadioGroup_peindre_dessiner.item_index(), k.peindre[autre]) << quoi;
            EXPECT_EQ(ed.RadioGroup_type_trace.item_index(), k.type[autre]) << quoi;
            EXPECT_EQ(ed.RadioGroup_couleur_crayon.item_index(), k.crayon[autre]) << quoi;
            EXPECT_EQ(ed.RadioGroup_couleur_peinture.item_index(), k.peinture[autre]) << quoi;
            EXPECT_EQ(ed.coul_crayon, k.coul_crayon[autre]) << quoi;
            EXPECT_EQ(ed.Panel_crayon.colour(), ed.coul_crayon) << quoi;
            EXPECT_EQ(ed.Panel9.colour(), ed.coul_crayon) << quoi;
        }
    }
}

TEST_F(Choix, FromThePaintModesWithCrayon) {
    // From "peind tant que".
    e.RadioGroup_peindre_dessiner.set_item_index(1);
    e.RadioGroup_peindre_dessiner.set_item_index(2);
    EXPECT_EQ(e.RadioGroup_peindre_dessiner.item_index(), 2);
    EXPECT_EQ(e.coul_crayon, 0x222222u);
    e.RadioGroup_peindre_dessiner.set_item_index(1);
    EXPECT_EQ(e.RadioGroup_peindre_dessiner.item_index(), 1);
    e.RadioGroup_couleur_peinture.set_item_index(1);
    EXPECT_EQ(e.RadioGroup_peindre_dessiner.item_index(), 1);
    e.RadioGroup_peindre_dessiner.set_item_index(0);
    EXPECT_EQ(e.RadioGroup_peindre_dessiner.item_index(), 0);
    e.RadioGroup_peindre_dessiner.set_item_index(1);
    e.RadioGroup_couleur_crayon.set_item_index(0);
    EXPECT_EQ(e.RadioGroup_peindre_dessiner.item_index(), 0);
    // From "peind j'usqu'à".
    e.RadioGroup_peindre_dessiner.set_item_index(2);
    e.RadioGroup_couleur_peinture.set_item_index(0);
    EXPECT_EQ(e.RadioGroup_peindre_dessiner.item_index(), 1);
    e.RadioGroup_peindre_dessiner.set_item_index(2);
    e.RadioGroup_couleur_crayon.set_item_index(0);
    EXPECT_EQ(e.RadioGroup_peindre_dessiner.item_index(), 0);
    e.RadioGroup_peindre_dessiner.set_item_index(2);
    e.RadioGroup_peindre_dessiner.set_item_index(1);
    EXPECT_EQ(e.RadioGroup_peindre_dessiner.item_index(), 1);
}

TEST_F(Choix, PenModeListAndDisarming) {
    e.ComboBox1.set_item_index(4);  // the list's own setter runs nothing
    EXPECT_EQ(e.mode_crayon, pmCopy);
    e.masquage_arme = true;
    e.ComboBox1.click();
    EXPECT_EQ(e.mode_crayon, pmXor);
    EXPECT_EQ(e.image.pen_mode(), pmXor);
    EXPECT_FALSE(e.masquage_arme);
    e.ComboBox1.set_item_index(13);
    e.ComboBox1Click();
    EXPECT_EQ(e.mode_crayon, pmNotMerge);
    e.ComboBox1.set_item_index(-1);
    e.ComboBox1Click();
    EXPECT_EQ(e.mode_crayon, pmNotMerge);
    // Choosing the item already selected runs no handler.
    e.masquage_arme = true;
    e.RadioGroup_symetrie.set_item_index(0);
    EXPECT_TRUE(e.masquage_arme);
    e.RadioGroup_symetrie.set_item_index(2);
    EXPECT_FALSE(e.masquage_arme);
    // The focus entering the drawing choice brings the other choices in line too.
    e.RadioGroup_type_trace.set_item_index(1);
    e.masquage_arme = true;
    e.RadioGroup_peindre_dessiner.enter();
    EXPECT_FALSE(e.masquage_arme);
}

}  // namespace
}  // namespace velimo
