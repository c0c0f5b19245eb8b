// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/erreur.h"
#include "engine/nombres.h"
#include "storage/bmp.h"
#include "support/editeur_fixture.h"
#include "support/pictures.h"
#include "support/repertoire.h"

namespace velimo {
namespace {

using test::compte;
using test::differences;

class StrokeGestures : public test::EditeurFixture {
protected:
    Picture fond;
    void SetUp() override {
        demarre(200, 160);
        fixe_graine(3);
        e.controles.champ_epaisseur.set_texte("1");
        // A background of random colours: any pixel left over by a rubber band shows.
        fond = test::picture_aleatoire(200, 160, 9);
        e.image.draw(0, 0, fond);
    }
    void type(TypeTrace t) { e.controles.choix_trace.choisis(t); }
    void symetrie(Symetrie s) { e.controles.choix_symetrie.choisis(s); }
    void clic(BoutonSouris bouton, int x, int y) {
        e.a_l_appui(bouton, x, y);
        e.au_relachement(bouton, x, y);
    }
};

TEST_F(StrokeGestures, APressAndReleaseWithoutMoveDrawsNothingButEndsAStroke) {
    for (TypeTrace t : {TypeTrace::crayon, TypeTrace::eventail, TypeTrace::points}) {
        type(t);
        const int avant = e.historique.dernier;
        const Couleur couleur = e.couleurs.crayon;
        clic(BoutonSouris::gauche, 50, 60);
        EXPECT_EQ(differences(e.image, fond), 0) << int(t);
        EXPECT_EQ(e.historique.dernier, avant + 1) << int(t);
        EXPECT_EQ(e.couleurs.crayon_precedent, couleur) << int(t);
        EXPECT_NE(e.couleurs.crayon, couleur) << int(t);
        EXPECT_EQ(e.controles.bouton_couleur_crayon.couleur(), e.couleurs.crayon);
        EXPECT_EQ(e.controles.temoin_crayon.couleur(), e.couleurs.crayon);
        EXPECT_FALSE(e.gestes.trait_en_cours);
    }
}

TEST_F(StrokeGestures, TheRubberBandLeavesNoTraceAndTheFinalLineIsPmCopy) {
    symetrie(Symetrie::rosace);  // 24 petals
    type(TypeTrace::lignes);
    e.controles.liste_modes.set_index(4);
    e.controles.liste_modes.clic();  // PenMode::xor_pen chosen: the final line ignores it
    e.a_l_appui(BoutonSouris::gauche, 120, 90);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{125, 95}, {140, 70}, {60, 100}})
        e.au_deplacement(x, y);
    EXPECT_GT(differences(e.image, fond), 0);
    e.a_l_appui(BoutonSouris::milieu, 60, 100);  // cancel
    EXPECT_EQ(differences(e.image, fond), 0);
    EXPECT_FALSE(e.gestes.ligne_en_cours);
    e.a_l_appui(BoutonSouris::milieu, 60, 100);  // nothing left to cancel: nothing drawn
    EXPECT_EQ(differences(e.image, fond), 0);

    symetrie(Symetrie::unique);
    e.a_l_appui(BoutonSouris::gauche, 20, 30);
    e.au_deplacement(70, 40);
    e.au_deplacement(90, 50);
    e.a_l_appui(BoutonSouris::gauche, 90, 50);
    Picture attendu = fond;
    attendu.set_pen_colour(e.couleurs.crayon);
    attendu.move_to(20, 30);
    attendu.line_to(90, 50);
    EXPECT_EQ(differences(e.image, attendu), 0);
    EXPECT_FALSE(e.gestes.ligne_en_cours);
}

TEST_F(StrokeGestures, RightButtonInTheLineKinds) {
    symetrie(Symetrie::unique);
    // A chosen pen colour: a release between the two presses would draw a new random one.
    e.controles.choix_couleur_crayon.choisis(SourceCouleur::choisie);
    // Kind 1: a right press cancels the band and its release does not toggle the panel.
    type(TypeTrace::lignes);
    e.a_l_appui(BoutonSouris::gauche, 20, 30);
    e.au_relachement(BoutonSouris::gauche, 20, 30);
    e.au_deplacement(60, 70);
    e.a_l_appui(BoutonSouris::droit, 60, 70);
    e.au_relachement(BoutonSouris::droit, 60, 70);
    EXPECT_EQ(differences(e.image, fond), 0);
    EXPECT_TRUE(e.controles.panneau_outils.visible());
    // Kind 4: the right button neither cancels nor toggles; the middle one cancels.
    type(TypeTrace::losanges);
    e.a_l_appui(BoutonSouris::gauche, 20, 30);
    e.au_deplacement(60, 70);
    e.a_l_appui(BoutonSouris::droit, 60, 70);
    e.au_relachement(BoutonSouris::droit, 60, 70);
    EXPECT_TRUE(e.gestes.ligne_en_cours);
    EXPECT_TRUE(e.controles.panneau_outils.visible());
    e.a_l_appui(BoutonSouris::milieu, 60, 70);
    EXPECT_FALSE(e.gestes.ligne_en_cours);
    EXPECT_EQ(differences(e.image, fond), 0);
}

TEST_F(StrokeGestures, RightButtonInKindsZeroTwoThreeTogglesThePanel) {
    for (TypeTrace t : {TypeTrace::crayon, TypeTrace::eventail, TypeTrace::points}) {
        type(t);
        const int avant = e.historique.dernier;
        e.a_l_appui(BoutonSouris::droit, 50, 50);
        e.au_deplacement(80, 90);
        e.au_relachement(BoutonSouris::droit, 80, 90);
        EXPECT_EQ(differences(e.image, fond), 0) << int(t);
        EXPECT_EQ(e.historique.dernier, avant + 1);
        EXPECT_FALSE(e.controles.panneau_outils.visible()) << int(t);
        EXPECT_FALSE(e.masquage.arme);
        e.masquage.bascule();
    }
}

TEST_F(StrokeGestures, FanSegmentsAllStartAtThePressPoint) {
    symetrie(Symetrie::unique);
    type(TypeTrace::eventail);
    e.a_l_appui(BoutonSouris::gauche, 100, 80);
    Picture attendu = fond;
    attendu.set_pen_colour(e.couleurs.crayon);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{150, 80}, {120, 20}, {40, 140}}) {
        e.au_deplacement(x, y);
        attendu.move_to(100, 80);
        attendu.line_to(x, y);
    }
    EXPECT_EQ(differences(e.image, attendu), 0);
}

TEST_F(StrokeGestures, PointsPutOneUnrepeatedDotPerMoveWithTheCanvasPen) {
    symetrie(Symetrie::rosace);
    type(TypeTrace::points);
    e.image.set_pen_colour(couleurs::blanc);
    e.image.set_brush_colour(couleurs::rouge);
    e.image.set_pen_width(1);
    e.a_l_appui(BoutonSouris::gauche, 30, 30);
    e.au_deplacement(40, 40);
    e.au_deplacement(60, 40);
    Picture attendu = fond;
    attendu.set_pen_colour(couleurs::blanc);
    attendu.set_brush_colour(couleurs::rouge);
    attendu.ellipse(38, 38, 42, 42);
    attendu.ellipse(58, 38, 62, 42);
    EXPECT_EQ(differences(e.image, attendu), 0);
    EXPECT_EQ(e.rendu.peintre().images_peintes(), 0);
}

TEST_F(StrokeGestures, PaintModesFillAtThePressAndItsImagesAndMovesDrawNothing) {
    e.image.set_brush_colour(couleurs::noir);
    e.image.fill_rect({0, 0, 200, 160});
    symetrie(Symetrie::quatre_quarts);  // four quarters around (100, 80)
    type(TypeTrace::crayon);
    e.controles.choix_dessin_peinture.choisis(DessinPeinture::peindre_tant_que);
    e.couleurs.peinture = couleurs::aqua;
    e.image.set_pen_colour(couleurs::blanc);
    e.image.move_to(0, 40);  // a white line splits the picture into bands
    e.image.line_to(200, 40);
    e.a_l_appui(BoutonSouris::gauche, 10, 10);
    // The four images: (10,10) and (190,10) in the top band, (190,150), (10,150) below.
    EXPECT_EQ(e.image.pixel(10, 10), couleurs::aqua);
    EXPECT_EQ(e.image.pixel(10, 150), couleurs::aqua);
    EXPECT_EQ(compte(e.image, couleurs::aqua), 200 * 160 - 200);
    const Picture apres = e.image;
    e.au_deplacement(30, 30);
    e.au_deplacement(60, 30);
    EXPECT_EQ(differences(e.image, apres), 0);
    // The release draws the next random paint colour.
    e.au_relachement(BoutonSouris::gauche, 60, 30);
    EXPECT_NE(e.couleurs.peinture, couleurs::aqua);
    EXPECT_EQ(e.controles.bouton_couleur_peinture.couleur(), e.couleurs.peinture);
}

TEST_F(StrokeGestures, CentrePick) {
    type(TypeTrace::crayon);
    e.masquage.arme = true;
    e.controles.bouton_centre.clic();
    EXPECT_EQ(e.controles.invite_centre.libelle(), "clik au centre");
    EXPECT_EQ(pf.curseur, Curseur::croix);
    EXPECT_FALSE(e.masquage.arme);
    e.a_l_appui(BoutonSouris::gauche, 33, 44);
    e.au_deplacement(50, 60);
    EXPECT_EQ(e.rendu.centre.x, 33);
    EXPECT_EQ(e.rendu.centre.y, 44);
    EXPECT_EQ(differences(e.image, fond), 0);
    e.au_relachement(BoutonSouris::gauche, 50, 60);
    EXPECT_FALSE(e.gestes.choix_centre);
    EXPECT_EQ(e.controles.invite_centre.libelle(), "");
    EXPECT_EQ(pf.curseur, Curseur::fleche);
    // In the curve kind the release goes to the curve tool: the pick stays pending.
    type(TypeTrace::delie_elliptique);
    e.arme_choix_centre();
    clic(BoutonSouris::gauche, 70, 80);
    EXPECT_TRUE(e.gestes.choix_centre);
    EXPECT_EQ(e.controles.invite_centre.libelle(), "clik au centre");
    e.a_l_appui(BoutonSouris::gauche, 71, 81);
    EXPECT_EQ(e.rendu.centre.x, 71);
    EXPECT_EQ(e.courbe.nb_points, 0);
}

TEST_F(StrokeGestures, ALeftReleaseWithThePanelAtHomeArmsTheAutoHide) {
    type(TypeTrace::crayon);
    clic(BoutonSouris::milieu, 10, 10);
    EXPECT_FALSE(e.masquage.arme);
    clic(BoutonSouris::gauche, 10, 10);
    EXPECT_TRUE(e.masquage.arme);
    e.masquage.desarme();
    e.controles.panneau_outils.set_alignement(Alignement::aucun);
    e.controles.panneau_outils.set_top(e.masquage.haut_menu + 5);
    clic(BoutonSouris::gauche, 10, 10);
    EXPECT_FALSE(e.masquage.arme);
    e.controles.panneau_outils.set_top(e.masquage.haut_menu);
    e.controles.panneau_outils.set_visible(false);
    clic(BoutonSouris::gauche, 10, 10);
    EXPECT_FALSE(e.masquage.arme);
}

TEST_F(StrokeGestures, FreehandFollowsThePointer) {
    symetrie(Symetrie::unique);
    type(TypeTrace::crayon);
    e.a_l_appui(BoutonSouris::gauche, 10, 10);
    e.au_deplacement(30, 10);
    e.au_deplacement(30, 50);
    Picture attendu = fond;
    attendu.set_pen_colour(e.couleurs.crayon);
    attendu.move_to(10, 10);
    attendu.line_to(30, 10);
    attendu.line_to(30, 50);
    EXPECT_EQ(differences(e.image, attendu), 0);
    EXPECT_EQ(e.gestes.debut, (Point{30, 50}));
    EXPECT_EQ(e.gestes.souris.x, 30);
}

TEST_F(StrokeGestures, TheCentreMarkShowsOnlyWhileTheCentreIsChosenAndNeverInThePicture) {
    EXPECT_FALSE(e.marque_centre().visible);  // nothing at start
    symetrie(Symetrie::rosace);
    e.controles.champ_petales.set_texte("6");
    e.arme_choix_centre();
    MarqueCentre m = e.marque_centre();
    EXPECT_TRUE(m.visible);
    EXPECT_EQ(m.centre, e.rendu.centre);
    EXPECT_EQ(m.rayons, 6);
    // The axes follow the symmetry.
    const std::vector<std::tuple<Symetrie, int, bool, bool, bool>> axes = {
        {Symetrie::vitrail, 6, true, false, false},
        {Symetrie::miroir_vertical, 0, false, true, false},
        {Symetrie::quatre_quarts, 0, false, true, true},
        {Symetrie::unique, 0, false, false, false}};
    for (auto [s, rayons, miroirs, verticale, horizontale] : axes) {
        symetrie(s);
        e.arme_choix_centre();
        m = e.marque_centre();
        EXPECT_EQ(m.rayons, rayons) << int(s);
        EXPECT_EQ(m.miroirs(), miroirs) << int(s);
        EXPECT_EQ(m.verticale(), verticale) << int(s);
        EXPECT_EQ(m.horizontale(), horizontale) << int(s);
    }
    // The click sets the centre; the release ends the choice and the mark; the history
    // picture is the picture as it was, with no mark in it.
    const Picture avant = e.image;
    e.a_l_appui(BoutonSouris::gauche, 33, 44);
    EXPECT_EQ(e.marque_centre().centre, (Point{33, 44}));
    e.au_relachement(BoutonSouris::gauche, 33, 44);
    EXPECT_FALSE(e.marque_centre().visible);
    EXPECT_EQ(differences(lit_bmp(e.historique.fichier_courant), avant), 0);
    EXPECT_EQ(differences(e.image, avant), 0);
}

// ---- Strokes that end without their release ----

TEST_F(StrokeGestures, AModalBoxEndsTheStrokeItInterrupts) {
    // Escape in the middle of a stroke: "Quitter ?" opens, the button goes up while it is
    // shown (the box takes the release), the answer is no.
    symetrie(Symetrie::unique);
    type(TypeTrace::crayon);
    const int avant = e.historique.dernier;
    e.a_l_appui(BoutonSouris::gauche, 20, 20);
    e.au_deplacement(60, 20);
    const Picture trait = e.image;
    pf.reponses = {false};
    e.touche_enfoncee(27, {});
    ASSERT_EQ(pf.questions.size(), 1u);
    EXPECT_FALSE(e.gestes.trait_en_cours);
    // The stroke's history picture, written as its release would have.
    EXPECT_EQ(e.historique.dernier, avant + 1);
    EXPECT_EQ(differences(lit_bmp(e.historique.fichier_courant), trait), 0);
    // The pointer then draws nothing.
    e.au_deplacement(60, 90);
    e.au_deplacement(150, 90);
    EXPECT_EQ(differences(e.image, trait), 0);
    // Every box the parts open does the same: a message, the dialogs.
    for (auto ouvre : std::vector<std::function<void()>>{
             [&] { e.plateforme.message("m"); }, [&] { e.plateforme.choisir_couleur(0, {}); },
             [&] { e.plateforme.dialogue_enregistrer({}); },
             [&] { e.plateforme.dialogue_ouvrir({}); }}) {
        e.a_l_appui(BoutonSouris::gauche, 30, 30);
        const int n = e.historique.dernier;
        ouvre();
        EXPECT_FALSE(e.gestes.trait_en_cours);
        EXPECT_EQ(e.historique.dernier, std::min(n + 1, 9));
    }
}

TEST_F(StrokeGestures, AMoveWithNoButtonHeldEndsAStrokeWhoseReleaseWentElsewhere) {
    symetrie(Symetrie::unique);
    type(TypeTrace::eventail);
    e.controles.choix_couleur_crayon.choisis(SourceCouleur::aleatoire);
    const int avant = e.historique.dernier;
    e.a_l_appui(BoutonSouris::gauche, 100, 80);
    e.au_deplacement(150, 80);
    const Picture trait = e.image;
    const Couleur couleur = e.couleurs.crayon;
    e.au_deplacement(120, 20, false);
    EXPECT_FALSE(e.gestes.trait_en_cours);
    EXPECT_EQ(differences(e.image, trait), 0);
    EXPECT_EQ(e.historique.dernier, avant + 1);
    EXPECT_EQ(differences(lit_bmp(e.historique.fichier_courant), trait), 0);
    EXPECT_NE(e.couleurs.crayon, couleur);  // the next random colour, as after a release
    // No button went up: the panel neither toggles nor arms.
    EXPECT_TRUE(e.controles.panneau_outils.visible());
    EXPECT_FALSE(e.masquage.arme);
    // Moves with no stroke write nothing more; a line's rubber band still follows them.
    e.au_deplacement(130, 30, false);
    EXPECT_EQ(e.historique.dernier, avant + 1);
    type(TypeTrace::lignes);
    clic(BoutonSouris::gauche, 20, 20);
    e.au_deplacement(60, 70, false);
    EXPECT_TRUE(e.gestes.ligne_en_cours);
    EXPECT_TRUE(e.gestes.elastique_montre());
}

TEST_F(StrokeGestures, AFailureDuringAStrokeEndsItAndIsReportedOnce) {
    // A spiral factor that does not read (the settings file can put anything there).
    symetrie(Symetrie::rosace);
    e.controles.case_spirale.set_cochee(true);
    e.controles.champ_facteur.set_texte("abc");
    for (TypeTrace t : {TypeTrace::crayon, TypeTrace::lignes}) {
        type(t);
        const int avant = e.historique.dernier;
        e.a_l_appui(BoutonSouris::gauche, 50, 50);
        int echecs = 0;
        for (int x = 60; x < 100; x += 10) {
            try {
                e.au_deplacement(x, 60);
            } catch (const Erreur& err) {
                ++echecs;
                // Cleaned of all but its digits, the text is empty.
                EXPECT_EQ(std::string(err.what()), "'' n'est pas une valeur entière correcte");
            }
        }
        EXPECT_EQ(echecs, 1) << int(t);
        EXPECT_FALSE(e.gestes.trait_en_cours) << int(t);
        EXPECT_FALSE(e.gestes.ligne_en_cours) << int(t);
        EXPECT_EQ(e.historique.dernier, avant + 1) << int(t);
        EXPECT_EQ(differences(e.image, fond), 0) << int(t);
        e.au_relachement(BoutonSouris::gauche, 90, 60);
    }
    // A fill that fails at the press: the stroke ends there too.
    type(TypeTrace::crayon);
    e.controles.choix_dessin_peinture.choisis(DessinPeinture::peindre_tant_que);
    EXPECT_THROW(e.a_l_appui(BoutonSouris::gauche, 50, 50), Erreur);
    EXPECT_FALSE(e.gestes.trait_en_cours);
}

TEST_F(StrokeGestures, ANewPictureEndsWhatWasBeingDrawnFirst) {
    symetrie(Symetrie::rosace);  // 24 petals around (100, 80)
    type(TypeTrace::crayon);
    const int avant = e.historique.dernier;
    e.a_l_appui(BoutonSouris::gauche, 150, 80);
    e.au_deplacement(160, 85);
    const Picture trait = e.image;
    e.touche_enfoncee(69, {});  // E, the button still held
    EXPECT_FALSE(e.gestes.trait_en_cours);
    EXPECT_EQ(e.historique.dernier, avant + 1);
    EXPECT_EQ(differences(lit_bmp(e.historique.fichier_courant), trait), 0);
    // The new picture moved the pointer to the centre: that move draws no star into it.
    const Picture vide = e.image;
    EXPECT_EQ(test::compte(vide, couleurs::noir), 200 * 160);
    e.au_deplacement(pf.pointeur.x, pf.pointeur.y);
    e.au_deplacement(130, 40);
    EXPECT_EQ(differences(e.image, vide), 0);
    e.au_relachement(BoutonSouris::gauche, 130, 40);

    // A line's rubber band goes with the old picture: the new one gets none of it.
    type(TypeTrace::lignes);
    clic(BoutonSouris::gauche, 20, 20);
    e.au_deplacement(60, 70);
    e.nouvelle_image();
    EXPECT_FALSE(e.gestes.ligne_en_cours);
    e.au_deplacement(90, 30);
    EXPECT_EQ(test::compte(e.image, couleurs::noir), 200 * 160);

    // A curve in progress ends as a right release would: rubber arc and mark off, the curve
    // into the history, nothing of it on the new picture.
    e.image.draw(0, 0, fond);
    type(TypeTrace::delie_elliptique);
    for (Point p : {Point{40, 120}, Point{40, 40}, Point{120, 40}}) {
        e.au_deplacement(p.x, p.y);
        clic(BoutonSouris::gauche, p.x, p.y);
    }
    e.au_deplacement(150, 90);
    const int courbe = e.historique.dernier;
    e.nouvelle_image();
    EXPECT_EQ(e.courbe.nb_points, 0);
    EXPECT_EQ(e.historique.dernier, courbe + 1);
    const Picture arc = lit_bmp(e.historique.fichier_courant);
    Picture attendu = fond;
    {
        test::FakePlatform p;
        p.largeur = 200;
        p.hauteur = 160;
        p.repertoire = dir.chemin();
        Editeur seul(p);
        seul.demarre();
        seul.image.draw(0, 0, fond);
        seul.courbe.arc({40, 120}, {40, 40}, {120, 40}, PenMode::copy, e.couleurs.crayon,
                        lit_entier(e.controles.champ_epaisseur.texte()), seul.reglages_trace());
        attendu = seul.image;
    }
    EXPECT_EQ(differences(arc, attendu), 0);
    e.au_deplacement(60, 60);
    EXPECT_EQ(test::compte(e.image, couleurs::noir), 200 * 160);
}

// ---- Rubber bands taken off as they were drawn ----

TEST_F(StrokeGestures, ARubberBandComesOffWithWhatItWasDrawnWith) {
    struct Cas {
        const char* quoi;
        std::function<void()> change;  // between two moves of the band
    };
    const std::vector<Cas> cas = {
        {"petal count", [&] { e.controles.champ_petales.set_texte("12"); }},
        {"symmetry", [&] { e.controles.choix_symetrie.choisis(Symetrie::vitrail); }},
        {"pen colour", [&] { e.couleurs.crayon = 0x123456; }},
        {"thickness", [&] { e.controles.champ_epaisseur.set_texte("5"); }},
        {"centre",
         [&] {
             e.rendu.centre = {70, 30};
         }},
        {"random thickness", [&] { e.controles.case_epaisseur_aleatoire.set_cochee(true); }},
    };
    e.controles.choix_couleur_crayon.choisis(SourceCouleur::choisie);
    for (const Cas& c : cas) {
        e.image.draw(0, 0, fond);
        symetrie(Symetrie::rosace);
        e.controles.champ_petales.set_texte("24");
        e.controles.champ_epaisseur.set_texte("1");
        e.controles.case_epaisseur_aleatoire.set_cochee(false);
        e.couleurs.crayon = couleurs::vert;
        e.rendu.centre = {100, 80};
        type(TypeTrace::lignes);
        const int avant = e.historique.dernier;
        clic(BoutonSouris::gauche, 120, 90);
        e.au_deplacement(140, 70);
        c.change();
        e.au_deplacement(60, 100);
        e.au_deplacement(70, 110);
        // Cancelled with a right click: nothing of the bands stays, nor in the history.
        clic(BoutonSouris::droit, 70, 110);
        EXPECT_EQ(differences(e.image, fond), 0) << c.quoi;
        EXPECT_EQ(e.historique.dernier, std::min(avant + 2, 9)) << c.quoi;
        EXPECT_EQ(differences(lit_bmp(e.historique.fichier_courant), fond), 0) << c.quoi;
    }
}

TEST_F(StrokeGestures, ALineWithoutAMoveBetweenItsPressesRunsFromItsFirstEnd) {
    symetrie(Symetrie::unique);
    e.controles.choix_couleur_crayon.choisis(SourceCouleur::choisie);
    type(TypeTrace::lignes);
    clic(BoutonSouris::gauche, 10, 10);  // an earlier line, to leave an old band's ends
    e.au_deplacement(100, 100);
    clic(BoutonSouris::gauche, 100, 100);
    e.image.draw(0, 0, fond);
    clic(BoutonSouris::gauche, 20, 30);
    clic(BoutonSouris::gauche, 90, 50);
    Picture attendu = fond;
    attendu.set_pen_colour(e.couleurs.crayon);
    attendu.move_to(20, 30);
    attendu.line_to(90, 50);
    EXPECT_EQ(differences(e.image, attendu), 0);
    // Cancelled before any move: there is no band to take off.
    e.image.draw(0, 0, fond);
    clic(BoutonSouris::gauche, 40, 40);
    clic(BoutonSouris::droit, 40, 40);
    EXPECT_EQ(differences(e.image, fond), 0);
}

}  // namespace
}  // namespace velimo
