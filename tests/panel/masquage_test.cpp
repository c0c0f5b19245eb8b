// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "support/editeur_fixture.h"
#include "support/repertoire.h"

namespace velimo {
namespace {

// Drives the tool panel's automatic hiding by ticking the editor's timers by hand, so no test
// waits for real time. Setting `arme` leaves a slide pending, the next slow tick makes it `actif`,
// and fast ticks then move the panel down while the box is ticked. In the 600-pixel window the
// panel rests at 600 - 132 = 468 and is out of sight at 600. The other tests cover what interrupts
// or undoes a slide, the hint's pointer thresholds and the choice of menu colour.
class PanelAutoHide : public test::EditeurFixture {
protected:
    // At least the design width: the panel keeps its design height of 132.
    void SetUp() override { demarre(1400, 600); }
    void arme() { e.masquage.arme = true; }
    // Advances the fast timer only; a pending slide still needs a slow tick before these ticks can
    // move anything.
    void ticks2(int n) {
        for (int i = 0; i < n; ++i) e.controles.minuterie_rapide.tic();
    }
};

TEST_F(PanelAutoHide, ASlideRunsOnePixelPerFastTickUntilOutOfSight) {
    EXPECT_EQ(e.masquage.haut_menu, 468);
    e.controles.case_masquage_auto.set_cochee(true);
    arme();
    e.controles.minuterie_rapide.tic();  // pending only: nothing moves
    EXPECT_EQ(e.controles.minuterie_rapide.intervalle(), 20);
    EXPECT_EQ(e.controles.panneau_outils.top(), 468);
    e.controles.minuterie_lente.tic();
    EXPECT_EQ(e.controles.minuterie_lente.intervalle(), 10000);
    EXPECT_TRUE(e.masquage.actif);
    e.controles.minuterie_rapide.tic();
    EXPECT_EQ(e.controles.panneau_outils.alignement(), Alignement::aucun);
    EXPECT_EQ(e.controles.panneau_outils.top(), 469);
    EXPECT_EQ(e.controles.hauteur_zone_image(), 600);  // the picture area extends under the panel
    // One pixel is already done, so 131 more end at 469 + 131 = 600. Reaching the edge doesn't
    // finish the slide: the next tick clears both flags, which makes 133 ticks for a travel of 132
    // pixels.
    ticks2(131);
    EXPECT_EQ(e.controles.panneau_outils.top(), 600);
    EXPECT_TRUE(e.masquage.actif);
    e.controles.minuterie_rapide.tic();
    EXPECT_FALSE(e.masquage.actif);
    EXPECT_FALSE(e.masquage.arme);
    EXPECT_TRUE(e.controles.panneau_outils.visible());
    EXPECT_EQ(e.controles.panneau_outils.top(), 600);
    // Out of sight, the toggle brings it home without hiding it.
    e.masquage.bascule();
    EXPECT_TRUE(e.controles.panneau_outils.visible());
    EXPECT_EQ(e.controles.panneau_outils.top(), 468);
}

TEST_F(PanelAutoHide, UntickedBoxFreezesThePanelButTheStatesGoOn) {
    arme();
    e.controles.minuterie_lente.tic();
    EXPECT_TRUE(e.masquage.actif);
    ticks2(5);
    // With the box unticked the fast timer slows to 1000 instead of 20, yet the slide stays
    // active, so ticking the box later resumes it without another slow tick.
    EXPECT_EQ(e.controles.minuterie_rapide.intervalle(), 1000);
    EXPECT_EQ(e.controles.panneau_outils.top(), 468);
    e.controles.case_masquage_auto.set_cochee(true);
    ticks2(3);
    EXPECT_EQ(e.controles.panneau_outils.top(), 471);
    e.controles.case_masquage_auto.set_cochee(false);
    ticks2(3);
    EXPECT_EQ(e.controles.panneau_outils.top(), 471);
    // A pointer move over the panel brings it home; the slide stays pending.
    e.masquage.survol(10);
    EXPECT_EQ(e.controles.panneau_outils.top(), 468);
    EXPECT_FALSE(e.masquage.actif);
    // Unlike a finished slide, which clears both flags, this one only falls back to pending, so
    // the next slow tick starts it again from home.
    EXPECT_TRUE(e.masquage.arme);
    e.controles.minuterie_lente.tic();
    EXPECT_TRUE(e.masquage.actif);
}

TEST_F(PanelAutoHide, CancelledMidSlideThenToggled) {
    e.controles.case_masquage_auto.set_cochee(true);
    arme();
    e.controles.minuterie_lente.tic();
    ticks2(10);
    EXPECT_EQ(e.controles.panneau_outils.top(), 478);
    // Cancelling stops the panel where it is, at 468 + 10 = 478, and doesn't send it home.
    e.masquage.desarme();
    ticks2(5);
    EXPECT_EQ(e.controles.panneau_outils.top(), 478);
    e.controles.piege_a_focus.set_texte("abc");
    // At 478 the panel is still partly above the bottom edge at 600, so the toggle hides it; at
    // 600 the same call would bring it home. Hiding also empties the focus trap's text.
    e.masquage.bascule();  // on the screen: hidden
    EXPECT_FALSE(e.controles.panneau_outils.visible());
    EXPECT_EQ(e.controles.piege_a_focus.texte(), "");
    e.masquage.bascule();  // shown at home
    EXPECT_TRUE(e.controles.panneau_outils.visible());
    EXPECT_EQ(e.controles.panneau_outils.top(), 468);
}

TEST_F(PanelAutoHide, TheSlowTimerKeepsItsRhythm) {
    e.controles.minuterie_lente.tic();
    e.controles.minuterie_lente.tic();
    e.masquage.survol(0);
    e.controles.minuterie_lente.tic();
    // The count is one after three slow ticks and a pointer move, so the timer isn't restarted by
    // each of them. Otherwise, frequent pointer moves could keep putting off the slide.
    EXPECT_EQ(e.controles.minuterie_lente.redemarrages(), 1);
    EXPECT_EQ(e.controles.minuterie_lente.intervalle(), 10000);
}

TEST_F(PanelAutoHide, HintSwitchThresholds) {
    struct Cas {
        int largeur;
        std::vector<std::pair<int, bool>> x;
    };
    // The positions of a case run in order on one editor, so the hint must switch off and on
    // again. At width 1920 it is off from 224 to 1615 and on to either side; at 1377 there is no
    // left zone and it comes on at 1345.
    for (const auto& c : std::vector<Cas>{
             {1377, {{0, false}, {1344, false}, {1345, true}}},
             {1920, {{0, true}, {223, true}, {224, false}, {1615, false}, {1616, true}}}}) {
        // Declared before the editor built on it, the platform is destroyed after it.
        test::FakePlatform p;
        p.largeur = c.largeur;
        p.hauteur = 700;
        p.repertoire = dir.chemin();
        Editeur ed(p);
        ed.demarre();
        EXPECT_TRUE(ed.controles.panneau_outils.bulle_active());
        for (auto [x, montre] : c.x) {
            ed.masquage.survol(x);
            EXPECT_EQ(ed.controles.panneau_outils.bulle_active(), montre)
                << c.largeur << " x=" << x;
        }
    }
}

TEST_F(PanelAutoHide, MenuColour) {
    const Couleur bouton = e.controles.bouton_couleur_menu.couleur();
    // Successive answers to the colour request: a cancelled choice, then two colours. The left
    // press must not use one up, or the later expectations would shift.
    pf.couleurs = {std::nullopt, 0x0000AA, 0x00BB00};
    e.masquage.appui_panneau(BoutonSouris::droit);
    EXPECT_EQ(e.controles.panneau_outils.couleur(), 0x4080FFu);
    e.masquage.appui_panneau(BoutonSouris::gauche);  // other buttons do nothing
    e.masquage.appui_panneau(BoutonSouris::droit);
    EXPECT_EQ(e.controles.panneau_outils.couleur(), 0x0000AAu);
    // A right press on the panel recolours the panel alone, while the button's click changes both.
    EXPECT_EQ(e.controles.bouton_couleur_menu.couleur(), bouton);
    e.controles.bouton_couleur_menu.clic();
    EXPECT_EQ(e.controles.panneau_outils.couleur(), 0x00BB00u);
    EXPECT_EQ(e.controles.bouton_couleur_menu.couleur(), 0x00BB00u);
    // Each request starts from the last accepted colour, not the panel's current one: the second
    // still opens on black after the cancelled first, though the panel shows 0x4080FF.
    EXPECT_EQ(pf.couleurs_initiales,
              (std::vector<Couleur>{couleurs::noir, couleurs::noir, 0x0000AA}));
}

TEST_F(PanelAutoHide, ThePointerAtTheBottomEdgeBringsBackAPanelThatSlidOutOfSight) {
    e.controles.case_masquage_auto.set_cochee(true);
    arme();
    e.controles.minuterie_lente.tic();
    ticks2(50);
    // Part-way down: the pointer can reach the panel itself; the edge does nothing yet.
    e.pointeur_en_bas();
    EXPECT_EQ(e.controles.panneau_outils.top(), 518);
    // From 518, 82 ticks reach 600 and the 83rd ends the slide.
    ticks2(83);
    ASSERT_EQ(e.controles.panneau_outils.top(), 600);
    ASSERT_FALSE(e.masquage.actif);
    e.pointeur_en_bas();
    EXPECT_EQ(e.controles.panneau_outils.top(), 468);
    EXPECT_TRUE(e.controles.panneau_outils.visible());
    EXPECT_EQ(e.controles.minuterie_lente.intervalle(), 10000);
    // A panel hidden by the space key stays hidden.
    e.masquage.bascule();
    ASSERT_FALSE(e.controles.panneau_outils.visible());
    // The bottom edge restores a panel that slid away, not one hidden by the toggle, so position
    // and visibility must stay separate states.
    e.pointeur_en_bas();
    EXPECT_FALSE(e.controles.panneau_outils.visible());
}

}  // namespace
}  // namespace velimo
