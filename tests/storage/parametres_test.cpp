// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/parametres.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/erreur.h"
#include "support/editeur_fixture.h"
#include "support/privileges.h"
#include "support/repertoire.h"

namespace velimo {
namespace {

using test::contenu;
using test::ecrit;

std::string lignes(const std::vector<std::string>& l, int total = 20) {
    std::string s;
    for (int i = 0; i < total; ++i) s += (i < static_cast<int>(l.size()) ? l[i] : "") + "\r\n";
    return s;
}

// Line n of the file, its bytes as they are.
std::string ligne_brute(const std::string& chemin, int n) {
    std::istringstream f(contenu(chemin));
    std::string l;
    for (int i = 0; i < n && std::getline(f, l); ++i) {
    }
    if (!l.empty() && l.back() == '\r') l.pop_back();
    return l;
}

class SettingsFile : public test::EditeurFixture {
protected:
    std::string prm;
    void SetUp() override {
        demarre(1920, 1080);
        prm = dir.fichier("velimo.prm");
    }
};

struct CasLecture {
    const char* nom;
    std::string fichier;  // empty: no file
    std::string epaisseur;
    int type, symetrie;
    bool auto_masque;
    Couleur couleur;
    std::string repertoire;  // "" for the executable's directory
    std::string nom_generique;
};

TEST_F(SettingsFile, ReadingAppliesEachLineOrItsDefault) {
    const std::vector<CasLecture> cas = {
        {"no file", "", "10", 0, 0, false, 4227327, "", "image.bmp"},
        {"3 lines", "7\r\n2\r\n1\r\n", "7", 2, 1, false, 4227327, "", "image.bmp"},
        {"LF only", "7\n2\n1\ntrue\n255\n/d/\nx.bmp", "7", 2, 1, true, 255, "/d/", "x.bmp"},
        {"empty line 6", lignes({"3", "1", "3", "true", "4227327", "", "a.bmp"}), "3", 1, 3, true,
         4227327, "", "a.bmp"},
        {"True", lignes({"5", "0", "0", "True"}), "5", 0, 0, false, 4227327, "", "image.bmp"},
        {"blank true", lignes({"5", "0", "0", " true"}), "5", 0, 0, false, 4227327, "",
         "image.bmp"},
        {"kind 9", lignes({"5", "9", "-7"}), "5", 5, -1, false, 4227327, "", "image.bmp"},
        {"Windows-1252",
         lignes({"abc", "1", "4", "false", "-1", "C:\\Dessins\xe9", "\xe9t\xe9.bmp"}), "abc", 1, 4,
         false, 0xFFFFFFFF, "C:\\Dessins\xe9", "été.bmp"},
    };
    for (const auto& c : cas) {
        std::remove(prm.c_str());
        if (!c.fichier.empty()) ecrit(prm, c.fichier);
        e.parametres.charge();
        EXPECT_EQ(e.controles.champ_epaisseur.texte(), c.epaisseur) << c.nom;
        EXPECT_EQ(e.controles.choix_trace.index(), c.type) << c.nom;
        EXPECT_EQ(e.controles.choix_symetrie.index(), c.symetrie) << c.nom;
        EXPECT_EQ(e.controles.case_masquage_auto.cochee(), c.auto_masque) << c.nom;
        EXPECT_EQ(e.controles.panneau_outils.couleur(), c.couleur) << c.nom;
        EXPECT_EQ(e.controles.etiquette_repertoire.libelle(),
                  c.repertoire.empty() ? dir.chemin() : c.repertoire)
            << c.nom;
        EXPECT_EQ(e.controles.champ_nom_generique.texte(), c.nom_generique) << c.nom;
    }
}

TEST_F(SettingsFile, ANonIntegerLineStopsTheReadingAndTheActivation) {
    ecrit(prm, lignes({"4", "2", "1", "true", "abc", "/ailleurs/", "autre.bmp"}));
    const Couleur avant = e.controles.panneau_outils.couleur();
    try {
        e.a_l_activation();
        ADD_FAILURE() << "no error";
    } catch (const Erreur& err) {
        EXPECT_EQ(std::string(err.what()), "'abc' n'est pas une valeur entière correcte");
    }
    EXPECT_EQ(e.controles.champ_epaisseur.texte(), "4");
    EXPECT_EQ(e.controles.choix_trace.valeur(), TypeTrace::eventail);
    EXPECT_EQ(e.controles.choix_symetrie.valeur(), Symetrie::vitrail);
    EXPECT_TRUE(e.controles.case_masquage_auto.cochee());
    EXPECT_EQ(e.controles.panneau_outils.couleur(), avant);
    EXPECT_EQ(e.controles.etiquette_repertoire.libelle(), dir.chemin());
    EXPECT_EQ(e.controles.champ_nom_generique.texte(), "image.bmp");
    EXPECT_EQ(pf.focus, nullptr);

    std::remove(prm.c_str());
    e.a_l_activation();
    EXPECT_EQ(pf.focus, &e.controles.piege_a_focus);
}

TEST_F(SettingsFile, AConfirmedQuitWritesTheTwentyLines) {
    e.controles.champ_epaisseur.set_texte("3");
    e.controles.choix_trace.choisis(TypeTrace::lignes);
    e.controles.choix_symetrie.choisis(Symetrie::quatre_quarts);
    e.controles.case_masquage_auto.set_cochee(true);
    e.controles.panneau_outils.set_couleur(0x4080FF);
    e.controles.etiquette_repertoire.set_libelle("/home/moi/dessins/");
    pf.reponses = {false};
    e.demande_quitter();
    EXPECT_EQ(pf.questions, (std::vector<std::string>{"Confirmation: Quitter ?"}));
    EXPECT_EQ(pf.pointeur, (Point{1920 / 2 - 50, 1080 / 2}));
    EXPECT_EQ(pf.terminaisons, 0);
    EXPECT_EQ(contenu(prm), "");
    pf.reponses = {true};
    e.controles.bouton_quitter.clic();
    EXPECT_EQ(pf.terminaisons, 1);
    EXPECT_EQ(contenu(prm),
              "3\r\n1\r\n3\r\ntrue\r\n4227327\r\n/home/moi/dessins/\r\nimage.bmp\r\n"
              "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(SettingsFile, WritingKeepsTheUserLinesAndDropsThoseAfterTheTwentieth) {
    std::vector<std::string> l;
    for (int i = 1; i <= 25; ++i) l.push_back("ligne " + std::to_string(i));
    ecrit(prm, lignes(l, 25));
    e.parametres.ecrit("neuf", prm, 2);
    l[1] = "neuf";
    l.resize(20);
    EXPECT_EQ(contenu(prm), lignes(l));

    // A short file grows to 20 lines.
    ecrit(prm, "a\r\nb\r\nc\r\n");
    e.parametres.sauve();
    EXPECT_EQ(lire_ligne(prm, 7), "image.bmp");
    EXPECT_EQ(lire_ligne(prm, 20), "");
    const std::string ecrit_ = contenu(prm);
    EXPECT_EQ(std::count(ecrit_.begin(), ecrit_.end(), '\n'), 20);
}

TEST_F(SettingsFile, SpareLinesGoBackByteForByte) {
    // Lines 8 to 20 belong to no setting: whatever bytes they hold come back unchanged,
    // Windows-1252 and invalid UTF-8 included.
    std::vector<std::string> l(20);
    l[0] = "5";
    l[7] = "\xe9t\xe9 \x80";  // Windows-1252
    l[12] = "n\xc3";          // a cut UTF-8 sequence
    l[19] = "d\xc3\xa9j\xc3\xa0";
    ecrit(prm, lignes(l));
    e.parametres.charge();
    e.parametres.sauve();
    for (int n : {8, 13, 20}) {
        std::vector<std::string> apres;
        std::istringstream f(contenu(prm));
        for (std::string ligne; std::getline(f, ligne);) apres.push_back(ligne);
        ASSERT_EQ(apres.size(), 20u);
        EXPECT_EQ(apres[n - 1], l[n - 1] + "\r") << "line " << n;
    }
}

TEST_F(SettingsFile, NoValueIsWrittenThatWouldReadBackAsAnother) {
    // A directory may hold a line feed, and a CR at a line's end is taken for the end: such a
    // value leaves its line as the file had it, the other lines are written.
    ecrit(prm, lignes({"3", "1", "3", "true", "4227327", "/ancien/", "a.bmp"}));
    for (const std::string& rep :
         {dir.chemin() + "a\nb/", dir.chemin() + "a\r", dir.chemin() + "a\r\nb/"}) {
        e.controles.etiquette_repertoire.set_libelle(rep);
        e.controles.champ_nom_generique.set_texte("b.bmp");
        e.parametres.sauve();
        const std::string apres = contenu(prm);
        EXPECT_EQ(std::count(apres.begin(), apres.end(), '\n'), 20);
        EXPECT_EQ(lire_ligne(prm, 6), "/ancien/");
        EXPECT_EQ(lire_ligne(prm, 7), "b.bmp");
        e.parametres.charge();
        EXPECT_EQ(e.controles.etiquette_repertoire.libelle(), "/ancien/");
    }
    // A directory whose name is not UTF-8 reads back byte for byte.
    const std::string latin1 = dir.chemin() + "r\xe9p\xe9rtoire/";
    e.controles.etiquette_repertoire.set_libelle(latin1);
    e.parametres.sauve();
    e.controles.etiquette_repertoire.set_libelle("/autre/");
    e.parametres.charge();
    EXPECT_EQ(e.controles.etiquette_repertoire.libelle(), latin1);
}

TEST_F(SettingsFile, AParameterAboveTwentyIsReportedAndNothingIsWritten) {
    ecrit(prm, "x\r\n");
    e.parametres.ecrit("v", prm, 21);
    EXPECT_EQ(
        pf.messages,
        (std::vector<std::string>{" max_parametre = 20\n augmenter ce nombre dans le source..."}));
    EXPECT_EQ(contenu(prm), "x\r\n");
}

TEST_F(SettingsFile, AFileThatCannotBeWrittenIsLeftAsItWas) {
    ecrit(prm, "garde\r\n");
    ::chmod(prm.c_str(), 0444);
    // A read-only file in a writable directory, then a read-only directory; the quit goes
    // on silently. Run without root's rights, for which nothing is read-only.
    for (mode_t droits : {0777, 0555}) {
        ::chmod(dir.chemin().c_str(), droits);
        EXPECT_EXIT(
            {
                test::sans_privileges();
                pf.reponses = {true};
                e.demande_quitter();
                ::_exit(pf.terminaisons == 1 && contenu(prm) == "garde\r\n" ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << std::oct << droits;
    }
}

struct CasHostile {
    const char* nom;
    std::string fichier;
    std::string erreur;  // the message, or empty when every line reads
};

TEST_F(SettingsFile, HostileFilesGiveTheMessageOrTheDefaultsAndLoseNothing) {
    std::string dix_mille;
    for (int i = 0; i < 10000; ++i) dix_mille += "ligne " + std::to_string(i) + "\r\n";
    const std::string enorme(10 << 20, '7');
    const std::vector<CasHostile> cas = {
        {"10 MB line", enorme + "\r\n0\r\n0\r\n", ""},
        {"NUL bytes", std::string("3\r\n1%\0\0\0\r\n", 10),
         std::string("'1%") + std::string(3, '\0') + "' n'est pas une valeur entière correcte"},
        {"invalid UTF-8", "4\r\n1\r\n2\r\ntrue\r\n255\r\n/r\xe9p/\xff\xfe\r\nn\xc3\r\n", ""},
        {"10 000 lines", dix_mille, "'ligne 1' n'est pas une valeur entière correcte"},
        {"line 2 out of range", "3\r\n2147483648\r\n",
         "'2147483648' n'est pas une valeur entière correcte"},
        {"line 3 out of range", "3\r\n1\r\n-2147483649\r\n",
         "'-2147483649' n'est pas une valeur entière correcte"},
        {"line 5 out of range", "3\r\n1\r\n1\r\ntrue\r\n99999999999\r\n",
         "'99999999999' n'est pas une valeur entière correcte"},
    };
    for (const auto& c : cas) {
        ecrit(prm, c.fichier);
        try {
            e.parametres.charge();
            EXPECT_EQ(c.erreur, "") << c.nom;
        } catch (const Erreur& err) {
            EXPECT_EQ(err.texte(), c.erreur) << c.nom;
        }
        // Writing the parameters back keeps the spare lines and never grows the file.
        e.parametres.sauve();
        const std::string apres = contenu(prm);
        EXPECT_EQ(lire_ligne(prm, 1), e.controles.champ_epaisseur.texte()) << c.nom;
        EXPECT_EQ(std::count(apres.begin(), apres.end(), '\n'), 20) << c.nom;
        if (c.nom == std::string("invalid UTF-8")) {
            EXPECT_EQ(e.controles.etiquette_repertoire.libelle(), "/r\xe9p/\xff\xfe") << c.nom;
            EXPECT_EQ(ligne_brute(prm, 6), e.controles.etiquette_repertoire.libelle());
        }
        if (c.nom == std::string("10 000 lines")) {
            EXPECT_EQ(lire_ligne(prm, 20), "ligne 19");
        }
        // A line that was there (the 10 MB one) is carried over whole.
        if (lire_ligne(prm, 1).size() > 1000) {
            EXPECT_EQ(lire_ligne(prm, 1), lire_ligne(prm, 1).substr(0, 1) +
                                              std::string(lire_ligne(prm, 1).size() - 1, '7'));
        }
    }
    EXPECT_EQ(e.controles.champ_epaisseur.texte().size(), 1u);  // the last file's thickness
}

TEST(SettingsText, BooleansAndLines) {
    EXPECT_EQ(bool_vers_texte(true), "true");
    EXPECT_EQ(bool_vers_texte(false), "false");
    EXPECT_TRUE(texte_vers_bool("true"));
    EXPECT_FALSE(texte_vers_bool("True"));
    EXPECT_FALSE(texte_vers_bool("true "));
    EXPECT_EQ(lire_ligne("/nonexistent/velimo.prm", 1), "");
    EXPECT_EQ(lire_parametre("/nonexistent/velimo.prm", 3, "0"), "0");
    EXPECT_EQ(ligne_en_utf8("caf\xe9 \x80"), "café €");
    EXPECT_EQ(ligne_en_utf8("déjà"), "déjà");
}

}  // namespace
}  // namespace velimo
