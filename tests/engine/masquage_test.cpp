#include <gtest/gtest.h>

#include <vector>

#include "support/editeur_fixture.h"
#include "support/repertoire.h"

namespace velimo {
namespace {

class Masquage : public test::EditeurFixture {
protected:
    void SetUp() override { demarre(800, 600); }
    void arme() { e.masquage_arme = true; }
    void ticks2(int n) {
        for (int i = 0; i < n; ++i) e.Timer2.tick();
    }
};

TEST_F(Masquage, ASlideRunsOnePixelPerFastTickUntilOutOfSight) {
    EXPECT_EQ(e.haut_menu, 468);
    e.CheckBox_panel_disparait_auto.set_checked(true);
    arme();
    e.Timer2.tick();  // pending only: nothing moves
    EXPECT_EQ(e.Timer2.interval(), 20);
    EXPECT_EQ(e.Panel1.top(), 468);
    e.Timer1.tick();
    EXPECT_EQ(e.Timer1.interval(), 10000);
    EXPECT_TRUE(e.masquage_actif);
    e.Timer2.tick();
    EXPECT_EQ(e.Panel1.alignement(), Alignement::aucun);
    EXPECT_EQ(e.Panel1.top(), 469);
    EXPECT_EQ(e.scrollbox_height(), 600);  // the picture area extends under the panel
    ticks2(131);
    EXPECT_EQ(e.Panel1.top(), 600);
    EXPECT_TRUE(e.masquage_actif);
    e.Timer2.tick();
    EXPECT_FALSE(e.masquage_actif);
    EXPECT_FALSE(e.masquage_arme);
    EXPECT_TRUE(e.Panel1.visible());
    EXPECT_EQ(e.Panel1.top(), 600);
    // Out of sight, the toggle brings it home without hiding it.
    e.bascule_menu();
    EXPECT_TRUE(e.Panel1.visible());
    EXPECT_EQ(e.Panel1.top(), 468);
}

TEST_F(Masquage, UntickedBoxFreezesThePanelButTheStatesGoOn) {
    arme();
    e.Timer1.tick();
    EXPECT_TRUE(e.masquage_actif);
    ticks2(5);
    EXPECT_EQ(e.Timer2.interval(), 1000);
    EXPECT_EQ(e.Panel1.top(), 468);
    e.CheckBox_panel_disparait_auto.set_checked(true);
    ticks2(3);
    EXPECT_EQ(e.Panel1.top(), 471);
    e.CheckBox_panel_disparait_auto.set_checked(false);
    ticks2(3);
    EXPECT_EQ(e.Panel1.top(), 471);
    // A pointer move over the panel brings it home; the slide stays pending.
    e.Panel1MouseMove(10, 10);
    EXPECT_EQ(e.Panel1.top(), 468);
    EXPECT_FALSE(e.masquage_actif);
    EXPECT_TRUE(e.masquage_arme);
    e.Timer1.tick();
    EXPECT_TRUE(e.masquage_actif);
}

TEST_F(Masquage, CancelledMidSlideThenToggled) {
    e.CheckBox_panel_disparait_auto.set_checked(true);
    arme();
    e.Timer1.tick();
    ticks2(10);
    EXPECT_EQ(e.Panel1.top(), 478);
    e._ws();
    ticks2(5);
    EXPECT_EQ(e.Panel1.top(), 478);
    e.Edit2.set_text("abc");
    e.bascule_menu();  // on the screen: hidden
    EXPECT_FALSE(e.Panel1.visible());
    EXPECT_EQ(e.Edit2.text(), "");
    e.bascule_menu();  // shown at home
    EXPECT_TRUE(e.Panel1.visible());
    EXPECT_EQ(e.Panel1.top(), 468);
}

TEST_F(Masquage, TheSlowTimerKeepsItsRhythm) {
    e.Timer1.tick();
    e.Timer1.tick();
    e.Panel1MouseMove(0, 0);
    e.Timer1.tick();
    EXPECT_EQ(e.Timer1.redemarrages(), 1);
    EXPECT_EQ(e.Timer1.interval(), 10000);
}

TEST_F(Masquage, HintSwitchThresholds) {
    struct Cas {
        int largeur;
        std::vector<std::pair<int, bool>> x;
    };
    for (const auto& c : std::vector<Cas>{
             {1377, {{0, false}, {1344, false}, {1345, true}}},
             {1920, {{0, true}, {223, true}, {224, false}, {1615, false}, {1616, true}}}}) {
        test::FakePlatform p;
        p.largeur = c.largeur;
        p.hauteur = 700;
        p.repertoire = dir.chemin();
        Editeur ed(p);
        ed.FormCreate();
        EXPECT_TRUE(ed.Panel1.show_hint());
        for (auto [x, montre] : c.x) {
            ed.Panel1MouseMove(x, 50);
            EXPECT_EQ(ed.Panel1.show_hint(), montre) << c.largeur << " x=" << x;
        }
    }
}

TEST_F(Masquage, MenuColour) {
    const TColor bouton = e.Panel4.colour();
    pf.couleurs = {std::nullopt, 0x0000AA, 0x00BB00};
    e.Panel1MouseDown(mbRight, 5, 5);
    EXPECT_EQ(e.Panel1.colour(), 0x4080FFu);
    e.Panel1MouseDown(mbLeft, 5, 5);  // other buttons do nothing
    e.Panel1MouseDown(mbRight, 5, 5);
    EXPECT_EQ(e.Panel1.colour(), 0x0000AAu);
    EXPECT_EQ(e.Panel4.colour(), bouton);
    e.Panel4.click();
    EXPECT_EQ(e.Panel1.colour(), 0x00BB00u);
    EXPECT_EQ(e.Panel4.colour(), 0x00BB00u);
    EXPECT_EQ(pf.couleurs_initiales, (std::vector<TColor>{clBlack, clBlack, 0x0000AA}));
}

}  // namespace
}  // namespace velimo
