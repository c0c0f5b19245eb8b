/*
 * Drives the editor's keyboard handling on a fake platform and checks what each key leaves behind.
 * Key codes go to FormKeyDown and characters to FormKeyPress, the two steps of one real keystroke,
 * and the results are read from the controls, the picture and the platform's records. Many checks
 * build on the state left by the keys before them, so the order of the calls inside a test
 * matters.
 */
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

class Clavier : public test::EditeurFixture {
protected:
    std::ostringstream sortie;
    void SetUp() override {
        demarre(160, 200);
        e.sortie_standard = &sortie;
    }
    void touche(int code, int shift = 0) { e.FormKeyDown(code, shift); }
    // The parameter is a local copy that FormKeyPress changes by reference, so the return value is
    // what a focused control would still receive; 0 means the character was swallowed.
    char caractere(char c) {
        e.FormKeyPress(c);
        return c;
    }
};

TEST_F(Clavier, EscapeF12AndF1FollowTheOrderOfTheTests) {
    e.Panel12Click();
    touche(27);  // help shown: only hidden, nothing asked
    EXPECT_TRUE(pf.questions.empty());
    EXPECT_FALSE(e.Panel8.visible());
    touche(27);  // help hidden: the quit question
    EXPECT_EQ(pf.questions.size(), 1u);
    EXPECT_EQ(pf.terminaisons, 0);
    e.Panel12Click();
    touche(123);  // F12 with the help shown: nothing
    EXPECT_EQ(pf.questions.size(), 1u);
    EXPECT_TRUE(e.Panel8.visible());
    // F12 left the help up, so this click hides it. With the help down the next F12 does ask, and
    // the queued yes ends the program.
    e.Panel12Click();
    pf.reponses = {true};
    touche(123);
    EXPECT_EQ(pf.terminaisons, 1);
    // F1: "peind tant que" and the help shown; again: help hidden, the choice stays.
    touche(112);
    EXPECT_EQ(e.RadioGroup_peindre_dessiner.item_index(), 1);
    EXPECT_TRUE(e.Panel8.visible());
    touche(112);
    EXPECT_FALSE(e.Panel8.visible());
    EXPECT_EQ(e.RadioGroup_peindre_dessiner.item_index(), 1);
}

TEST_F(Clavier, NewPictureAndCtrl) {
    for (int shift : {0, int(ssShift), int(ssCtrl)}) {
        e.image.set_pixel(3, 3, clRed);
        // Cleared in each round, otherwise a centre choice from an earlier shift state could pass
        // for the effect of this one.
        e.choix_centre = false;
        touche(69, shift);
        EXPECT_EQ(e.image.Pixels(3, 3), clBlack) << shift;
        EXPECT_EQ(e.choix_centre, shift == ssCtrl) << shift;
    }
    e.choix_centre = false;
    e.image.set_pixel(3, 3, clRed);
    touche(101);  // keypad 5
    EXPECT_EQ(e.image.Pixels(3, 3), clBlack);
    // Ctrl alone picks the centre in drawing mode; with Alt (or AltGr) it does not.
    e.RadioGroup_peindre_dessiner.set_item_index(1);
    touche(17, ssCtrl | ssAlt);
    EXPECT_FALSE(e.choix_centre);
    EXPECT_EQ(e.RadioGroup_peindre_dessiner.item_index(), 1);
    touche(17, ssCtrl);
    EXPECT_TRUE(e.choix_centre);
    EXPECT_EQ(pf.curseur, Curseur::crCross);
    EXPECT_EQ(e.RadioGroup_peindre_dessiner.item_index(), 0);
}

TEST_F(Clavier, CommandKeysAndTheirKeypadTwins) {
    // These are key codes, not characters: 99, 107 and 109 are the keypad keys, each 32 above the
    // letter codes 67, 75 and 77, and must run the same commands.
    touche(67);
    EXPECT_EQ(e.Label1.caption(), "clik au centre");
    e.choix_centre = false;
    e.Label1.set_caption("");
    touche(99);
    EXPECT_TRUE(e.choix_centre);
    touche(80);
    EXPECT_EQ(e.RadioGroup_peindre_dessiner.item_index(), 1);
    touche(75);
    EXPECT_EQ(e.hist_courant, 0);
    EXPECT_EQ(pf.vidages, 1);
    touche(107);
    EXPECT_EQ(e.hist_courant, 1);
    // The history now holds entries 0 and 1, and each of the next four steps must land on the
    // other one. That includes steps taken from an end, so moving wraps around instead of
    // stopping.
    touche(119);
    EXPECT_EQ(e.hist_courant, 0);
    touche(37);
    EXPECT_EQ(e.hist_courant, 1);
    touche(120);
    EXPECT_EQ(e.hist_courant, 0);
    touche(39);
    EXPECT_EQ(e.hist_courant, 1);
    const std::size_t avant = pf.sortie.tampons.size();
    touche(77);
    // Counts only the buffers this key added. The length may vary between 10 and 39, so the next
    // check subtracts this count too.
    const std::size_t melodie = pf.sortie.tampons.size() - avant;
    EXPECT_GE(melodie, 10u);
    EXPECT_LE(melodie, 39u);
    touche(109);
    EXPECT_GE(pf.sortie.tampons.size() - avant - melodie, 10u);
}

TEST_F(Clavier, SpaceTogglesThePanelAndItsCharacterFollowsIt) {
    e.Edit2.set_text("piège à focus");
    touche(32);
    EXPECT_FALSE(e.Panel1.visible());
    EXPECT_EQ(e.Edit2.text(), "");
    // The key-down comes first and has already hidden the panel, so the character of the same
    // keystroke is judged by the new state. Reversing the two calls would test something else.
    EXPECT_EQ(caractere(' '), 0);  // the panel is hidden: swallowed
    touche(32);
    EXPECT_TRUE(e.Panel1.visible());
    EXPECT_EQ(e.Panel1.top(), e.haut_menu);
    EXPECT_EQ(caractere(' '), ' ');
}

TEST_F(Clavier, CharactersChoosePenModesOnlyWhileThePanelIsOutOfSight) {
    // With the panel on screen both characters pass through without effect; out of sight, '5'
    // would select pmXor and 'w' would raise the thickness.
    EXPECT_EQ(caractere('5'), '5');
    EXPECT_EQ(e.mode_crayon, pmCopy);
    EXPECT_EQ(caractere('w'), 'w');
    EXPECT_EQ(e.Edit3.text(), "1");
    e.Panel1.set_visible(false);
    // Codes above 127 are given as numbers because in UTF-8 source such characters take more than
    // one byte. The unsigned type keeps them positive in the failure messages.
    const std::vector<std::pair<unsigned char, TPenMode>> cas = {
        {'&', pmCopy},         {'1', pmCopy},       {233, pmMerge},      {'"', pmMask},
        {'\'', pmMergeNotPen}, {'(', pmXor},        {'5', pmXor},        {'-', pmBlack},
        {232, pmWhite},        {'_', pmNop},        {231, pmNot},        {224, pmNotCopy},
        {'q', pmMergePenNot},  {'S', pmMaskPenNot}, {'d', pmMaskNotPen}, {'F', pmNotMerge},
        {'g', pmNotMask},      {'H', pmNotXor}};
    for (auto [c, mode] : cas) {
        // Armed again before each character to show that every pen mode choice in the table
        // disarms it.
        e.masquage_arme = true;
        EXPECT_EQ(caractere(static_cast<char>(c)), 0) << int(c);
        EXPECT_EQ(e.mode_crayon, mode) << int(c);
        EXPECT_EQ(e.image.pen_mode(), mode) << int(c);
        EXPECT_FALSE(e.masquage_arme);
    }
    // A character with no mode is swallowed too, but the mode stays at pmNotXor, set by 'H' at the
    // end of the table.
    EXPECT_EQ(caractere('z'), 0);
    EXPECT_EQ(e.mode_crayon, pmNotXor);
    // Slid down out of sight, the panel is visible yet the characters act.
    e.Panel1.set_visible(true);
    e.Panel1.set_alignement(Alignement::aucun);
    e.Panel1.set_top(pf.hauteur);
    EXPECT_EQ(caractere('1'), 0);
    EXPECT_EQ(e.mode_crayon, pmCopy);
}

TEST_F(Clavier, ThicknessStepsOfFour) {
    e.Panel1.set_visible(false);
    // 'x' takes 4 off and 'w' adds 4, in either case: 6 gives 2 and 98 gives 102, while 1 would
    // give -3 and is held at 1.
    for (auto [avant, c, apres] : std::vector<std::tuple<const char*, char, const char*>>{
             {"1", 'X', "1"}, {"6", 'x', "2"}, {"98", 'W', "102"}, {"5", 'w', "9"}}) {
        e.Edit3.set_text(avant);
        caractere(c);
        EXPECT_EQ(e.Edit3.text(), apres) << avant << c;
    }
    e.Edit3.set_text("abc");
    try {
        caractere('x');
        ADD_FAILURE();
    } catch (const Erreur& err) {
        EXPECT_EQ(std::string(err.what()), "'abc' n'est pas une valeur entière correcte");
    }
    // The failed conversion must leave the user's text untouched.
    EXPECT_EQ(e.Edit3.text(), "abc");
}

TEST_F(Clavier, NumberFieldsDropTheSpace) {
    // Calls each field's own handler directly, without passing through the form. Edit2 is not in
    // the list.
    for (Edit* champ : {&e.Edit1, &e.Edit3, &e.Edit4, &e.Edit5, &e.Edit6, &e.Edit7}) {
        char c = ' ';
        champ->on_key_press(c);
        EXPECT_EQ(c, 0) << champ->nom();
        c = '7';
        champ->on_key_press(c);
        EXPECT_EQ(c, '7');
    }
}

}  // namespace
}  // namespace velimo
