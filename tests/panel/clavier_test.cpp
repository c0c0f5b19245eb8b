// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/erreur.h"
#include "support/editeur_fixture.h"
#include "support/pictures.h"
#include "support/repertoire.h"

namespace velimo {
namespace {

class KeyboardCommands : public test::EditeurFixture {
protected:
    std::ostringstream sortie;
    void SetUp() override {
        demarre(160, 200);
        e.musique.set_sortie(sortie);
    }
    void touche(std::uint16_t code, Modificateurs m = {}) { e.touche_enfoncee(code, m); }
    char caractere(char c) {
        e.caractere_tape(c);
        return c;
    }
};

TEST_F(KeyboardCommands, EscapeF12AndF1FollowTheOrderOfTheTests) {
    e.bascule_aide();
    touche(27);  // help shown: only hidden, nothing asked
    EXPECT_TRUE(pf.questions.empty());
    EXPECT_FALSE(e.controles.panneau_aide.visible());
    touche(27);  // help hidden: the quit question
    EXPECT_EQ(pf.questions.size(), 1u);
    EXPECT_EQ(pf.terminaisons, 0);
    e.bascule_aide();
    touche(123);  // F12 with the help shown: nothing
    EXPECT_EQ(pf.questions.size(), 1u);
    EXPECT_TRUE(e.controles.panneau_aide.visible());
    e.bascule_aide();
    pf.reponses = {true};
    touche(123);
    EXPECT_EQ(pf.terminaisons, 1);
    // F1: "peind tant que" and the help shown; again: help hidden, the choice stays.
    touche(112);
    EXPECT_EQ(e.controles.choix_dessin_peinture.valeur(), DessinPeinture::peindre_tant_que);
    EXPECT_TRUE(e.controles.panneau_aide.visible());
    touche(112);
    EXPECT_FALSE(e.controles.panneau_aide.visible());
    EXPECT_EQ(e.controles.choix_dessin_peinture.valeur(), DessinPeinture::peindre_tant_que);
}

TEST_F(KeyboardCommands, NewPictureAndCtrl) {
    const Modificateurs rien, maj{.maj = true}, ctrl{.ctrl = true};
    for (Modificateurs m : {rien, maj, ctrl}) {
        e.image.set_pixel(3, 3, couleurs::rouge);
        e.gestes.choix_centre = false;
        touche(69, m);
        EXPECT_EQ(e.image.pixel(3, 3), couleurs::noir);
        EXPECT_EQ(e.gestes.choix_centre, m == ctrl);
    }
    e.gestes.choix_centre = false;
    e.image.set_pixel(3, 3, couleurs::rouge);
    touche(101);  // keypad 5
    EXPECT_EQ(e.image.pixel(3, 3), couleurs::noir);
    // Ctrl alone picks the centre in drawing mode; with Alt (or AltGr) it does not.
    e.controles.choix_dessin_peinture.choisis(DessinPeinture::peindre_tant_que);
    touche(17, Modificateurs{.alt = true, .ctrl = true});
    EXPECT_FALSE(e.gestes.choix_centre);
    EXPECT_EQ(e.controles.choix_dessin_peinture.valeur(), DessinPeinture::peindre_tant_que);
    touche(17, ctrl);
    EXPECT_TRUE(e.gestes.choix_centre);
    EXPECT_EQ(pf.curseur, Curseur::croix);
    EXPECT_EQ(e.controles.choix_dessin_peinture.valeur(), DessinPeinture::dessiner);
}

TEST_F(KeyboardCommands, CommandKeysAndTheirKeypadTwins) {
    touche(67);
    EXPECT_EQ(e.controles.invite_centre.libelle(), "clik au centre");
    e.gestes.choix_centre = false;
    e.controles.invite_centre.set_libelle("");
    touche(99);
    EXPECT_TRUE(e.gestes.choix_centre);
    touche(80);
    EXPECT_EQ(e.controles.choix_dessin_peinture.valeur(), DessinPeinture::peindre_tant_que);
    touche(75);
    EXPECT_EQ(e.historique.courant, 0);
    EXPECT_EQ(pf.vidages, 1);
    touche(107);
    EXPECT_EQ(e.historique.courant, 1);
    touche(119);
    EXPECT_EQ(e.historique.courant, 0);
    touche(37);
    EXPECT_EQ(e.historique.courant, 1);
    touche(120);
    EXPECT_EQ(e.historique.courant, 0);
    touche(39);
    EXPECT_EQ(e.historique.courant, 1);
    const std::size_t avant = pf.sortie.tampons.size();
    touche(77);
    const std::size_t melodie = pf.sortie.tampons.size() - avant;
    EXPECT_GE(melodie, 10u);
    EXPECT_LE(melodie, 39u);
    touche(109);
    EXPECT_GE(pf.sortie.tampons.size() - avant - melodie, 10u);
}

TEST_F(KeyboardCommands, SpaceTogglesThePanelAndItsCharacterFollowsIt) {
    e.controles.piege_a_focus.set_texte("piège à focus");
    touche(32);
    EXPECT_FALSE(e.controles.panneau_outils.visible());
    EXPECT_EQ(e.controles.piege_a_focus.texte(), "");
    EXPECT_EQ(caractere(' '), 0);  // the panel is hidden: swallowed
    touche(32);
    EXPECT_TRUE(e.controles.panneau_outils.visible());
    EXPECT_EQ(e.controles.panneau_outils.top(), e.masquage.haut_menu);
    EXPECT_EQ(caractere(' '), ' ');
}

TEST_F(KeyboardCommands, CharactersChoosePenModesOnlyWhileThePanelIsOutOfSight) {
    EXPECT_EQ(caractere('5'), '5');
    EXPECT_EQ(e.couleurs.mode, PenMode::copy);
    EXPECT_EQ(caractere('w'), 'w');
    EXPECT_EQ(e.controles.champ_epaisseur.texte(), "1");
    e.controles.panneau_outils.set_visible(false);
    const std::vector<std::pair<unsigned char, PenMode>> cas = {
        {'&', PenMode::copy},          {'1', PenMode::copy},           {233, PenMode::merge},
        {'"', PenMode::mask},          {'\'', PenMode::merge_not_pen}, {'(', PenMode::xor_pen},
        {'5', PenMode::xor_pen},       {'-', PenMode::black},          {232, PenMode::white},
        {'_', PenMode::nop},           {231, PenMode::invert},         {224, PenMode::not_copy},
        {'q', PenMode::merge_pen_not}, {'S', PenMode::mask_pen_not},   {'d', PenMode::mask_not_pen},
        {'F', PenMode::not_merge},     {'g', PenMode::not_mask},       {'H', PenMode::not_xor_pen}};
    for (auto [c, mode] : cas) {
        e.masquage.arme = true;
        EXPECT_EQ(caractere(static_cast<char>(c)), 0) << int(c);
        EXPECT_EQ(e.couleurs.mode, mode) << int(c);
        EXPECT_EQ(e.image.pen_mode(), mode) << int(c);
        EXPECT_FALSE(e.masquage.arme);
    }
    EXPECT_EQ(caractere('z'), 0);
    EXPECT_EQ(e.couleurs.mode, PenMode::not_xor_pen);
    // Slid down out of sight, the panel is visible yet the characters act.
    e.controles.panneau_outils.set_visible(true);
    e.controles.panneau_outils.set_alignement(Alignement::aucun);
    e.controles.panneau_outils.set_top(pf.hauteur);
    EXPECT_EQ(caractere('1'), 0);
    EXPECT_EQ(e.couleurs.mode, PenMode::copy);
}

TEST_F(KeyboardCommands, ThicknessStepsOfFour) {
    e.controles.panneau_outils.set_visible(false);
    for (auto [avant, c, apres] : std::vector<std::tuple<const char*, char, const char*>>{
             {"1", 'X', "1"}, {"6", 'x', "2"}, {"98", 'W', "102"}, {"5", 'w', "9"}}) {
        e.controles.champ_epaisseur.set_texte(avant);
        caractere(c);
        EXPECT_EQ(e.controles.champ_epaisseur.texte(), apres) << avant << c;
    }
    e.controles.champ_epaisseur.set_texte("abc");
    try {
        caractere('x');
        ADD_FAILURE();
    } catch (const Erreur& err) {
        EXPECT_EQ(std::string(err.what()), "'abc' n'est pas une valeur entière correcte");
    }
    EXPECT_EQ(e.controles.champ_epaisseur.texte(), "abc");
}

TEST_F(KeyboardCommands, NumberFieldsDropTheSpace) {
    for (const ControlesPanneau::Nombre& n : e.controles.nombres()) {
        char c = ' ';
        n.champ.au_caractere(c);
        EXPECT_EQ(c, 0) << n.champ.nom();
        c = '7';
        n.champ.au_caractere(c);
        EXPECT_EQ(c, '7');
    }
}

}  // namespace
}  // namespace velimo
