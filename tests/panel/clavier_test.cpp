// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/erreur.h"
#include "engine/hasard.h"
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
    // The melody plays on its own thread: what it played is read once it is over.
    const std::size_t avant = pf.sortie.tampons.size();
    touche(77);
    e.musique.attend();
    const std::size_t melodie = pf.sortie.tampons.size() - avant;
    EXPECT_GE(melodie, 10u);
    EXPECT_LE(melodie, 39u);
    touche(109);
    e.musique.attend();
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

TEST_F(KeyboardCommands, CtrlZAndCtrlShiftZStepTheHistoryAsTheHintsSay) {
    EXPECT_EQ(e.controles.bouton_precedente.bulle, "Ctrl + Z");
    EXPECT_EQ(e.controles.bouton_suivante.bulle, "Ctrl +Maj + Z");
    for (int i = 0; i < 3; ++i) e.historique.instantane();
    ASSERT_EQ(e.historique.courant, 2);
    const Modificateurs ctrl{.ctrl = true}, ctrl_maj{.maj = true, .ctrl = true};
    // As a keyboard sends it: Ctrl goes down first (and arms the centre), then Z.
    touche(17, ctrl);
    EXPECT_TRUE(e.gestes.choix_centre);
    touche(90, ctrl);
    EXPECT_EQ(e.historique.courant, 1);
    EXPECT_FALSE(e.gestes.choix_centre);  // Ctrl+Z leaves no centre choice behind
    EXPECT_EQ(pf.curseur, Curseur::fleche);
    touche(90, ctrl);
    EXPECT_EQ(e.historique.courant, 0);
    touche(16, ctrl_maj);
    touche(90, ctrl_maj);
    EXPECT_EQ(e.historique.courant, 1);
    // A centre choice the C key armed stays.
    touche(67);
    touche(17, ctrl);
    touche(90, ctrl);
    EXPECT_TRUE(e.gestes.choix_centre);
    EXPECT_EQ(e.historique.courant, 0);
    // Ctrl+Alt+Z (AltGr) is no history step; plain Z nothing at all.
    touche(90, Modificateurs{.alt = true, .ctrl = true});
    touche(90);
    EXPECT_EQ(e.historique.courant, 0);
}

TEST_F(KeyboardCommands, AHeldKeyRepeatsNoCommandThatChangesThePicture) {
    auto repete = [&](std::uint16_t code, Modificateurs m = {}) {
        e.touche_enfoncee(code, m, true);
    };
    // E, keypad 5: no new picture.
    for (std::uint16_t code : {69, 101}) {
        e.image.set_pixel(3, 3, couleurs::rouge);
        repete(code);
        EXPECT_EQ(e.image.pixel(3, 3), couleurs::rouge) << code;
    }
    // K, keypad +: no sweep, no history picture.
    for (std::uint16_t code : {75, 107}) {
        repete(code);
        EXPECT_EQ(e.historique.dernier, -1) << code;
        EXPECT_EQ(pf.vidages, 0) << code;
    }
    // The history steps: F8, F9, the arrows, Ctrl+Z, Ctrl+Shift+Z.
    for (int i = 0; i < 3; ++i) e.historique.instantane();
    e.historique.precedente();
    ASSERT_EQ(e.historique.courant, 1);
    const Modificateurs ctrl{.ctrl = true}, ctrl_maj{.maj = true, .ctrl = true};
    for (auto [code, m] : std::vector<std::pair<std::uint16_t, Modificateurs>>{
             {119, {}}, {120, {}}, {37, {}}, {39, {}}, {90, ctrl}, {90, ctrl_maj}}) {
        repete(code, m);
        EXPECT_EQ(e.historique.courant, 1) << code;
    }
    // The others repeat as before: space, C, P, the centre by Ctrl.
    repete(32);
    EXPECT_FALSE(e.controles.panneau_outils.visible());
    repete(32);
    EXPECT_TRUE(e.controles.panneau_outils.visible());
    repete(67);
    EXPECT_TRUE(e.gestes.choix_centre);
    repete(80);
    EXPECT_EQ(e.controles.choix_dessin_peinture.valeur(), DessinPeinture::peindre_tant_que);
    // A first press of each still acts.
    touche(69);
    EXPECT_EQ(e.image.pixel(3, 3), couleurs::noir);
    touche(119);
    EXPECT_EQ(e.historique.courant, 0);
}

TEST_F(KeyboardCommands, FieldsTheUserTypesIntoKeepTheirKeys) {
    // Escape, Return and the F-keys keep their commands there; nothing else does.
    for (std::uint16_t code : {27, 13, 112, 119, 120, 123, 135})
        EXPECT_TRUE(Clavier::commande_en_saisie(code)) << code;
    for (std::uint16_t code : {32, 37, 39, 38, 40, 8,  46, 9,  17,  16,  18, 65,
                               69, 75, 77, 80, 67, 90, 49, 53, 101, 107, 109})
        EXPECT_FALSE(Clavier::commande_en_saisie(code)) << code;
    // Which fields take typing: the generic name, the spiral factor (the one number field the
    // user types into), the help text; not the focus trap, not a read-only field.
    const auto& c = e.controles;
    EXPECT_TRUE(e.prend_la_saisie(c.champ_nom_generique));
    EXPECT_TRUE(e.prend_la_saisie(c.champ_facteur));
    EXPECT_TRUE(e.prend_la_saisie(c.texte_aide));
    for (const Controle* non : std::initializer_list<const Controle*>{
             &c.piege_a_focus, &c.champ_petales, &c.champ_epaisseur, &c.liste_modes, &c.choix_trace,
             &c.bouton_quitter})
        EXPECT_FALSE(e.prend_la_saisie(*non)) << non->nom();
}

TEST_F(KeyboardCommands, TheMelodyPlaysWhileTheWindowGoesOnAndANewOneReplacesIt) {
    using namespace std::chrono;
    remplace_horloge(3);
    // The melody the seed gives, for its number of tones.
    test::SortieEnregistree reference;
    Musique(reference, sortie).joue();
    const std::size_t n = reference.tampons.size();

    test::SortieTenue son(true);
    test::FakePlatform p;
    p.autre_sortie = &son;
    p.largeur = 160;
    p.hauteur = 200;
    p.repertoire = dir.chemin();
    Editeur ed(p);
    ed.demarre();
    ed.musique.set_sortie(sortie);
    const auto debut = steady_clock::now();
    ed.touche_enfoncee(77, {});
    EXPECT_LT(steady_clock::now() - debut, milliseconds(400)) << "M held the window";
    ASSERT_TRUE(son.attend_tons(1));
    // While the first tone plays, a stroke draws.
    ed.controles.choix_symetrie.choisis(Symetrie::unique);
    ed.controles.champ_epaisseur.set_texte("1");
    ed.a_l_appui(BoutonSouris::gauche, 10, 10);
    ed.au_deplacement(40, 10);
    ed.au_relachement(BoutonSouris::gauche, 40, 10);
    EXPECT_NE(ed.image.pixel(20, 10), couleurs::noir);
    // A second M: the first melody ends with its tone, the second plays whole.
    ed.touche_enfoncee(77, {});
    son.lache();
    ed.musique.attend();
    const auto tampons = son.tampons();
    ASSERT_EQ(tampons.size(), 1 + n);
    EXPECT_EQ(tampons[0], reference.tampons[0]);
    EXPECT_EQ(std::vector(tampons.begin() + 1, tampons.end()), reference.tampons);
    for (std::thread::id f : son.fils()) EXPECT_NE(f, std::this_thread::get_id());
    remplace_horloge(0);
}

TEST_F(KeyboardCommands, TheEndOfTheProgramStopsTheMelody) {
    test::SortieTenue son(true);
    {
        test::FakePlatform p;
        p.autre_sortie = &son;
        p.repertoire = dir.chemin();
        Editeur ed(p);
        ed.demarre();
        ed.musique.set_sortie(sortie);
        ed.touche_enfoncee(77, {});
        ASSERT_TRUE(son.attend_tons(1));
    }  // the editor goes with the window: the tone playing ends, no other follows
    EXPECT_EQ(son.tampons().size(), 1u);
}

}  // namespace
}  // namespace velimo
