// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/emplacements.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/editeur.h"
#include "engine/erreur.h"
#include "support/fake_platform.h"
#include "support/privileges.h"
#include "support/repertoire.h"

namespace velimo {
namespace {

using test::contenu;
using test::ecrit;
using test::mode_de;

// A tree that an unprivileged child can use: the program's directory read-only, the user's
// home and XDG directories beside it (not there yet).
class FileLocations : public ::testing::Test {
protected:
    test::RepertoireTemporaire dir;
    std::string programme, maison;
    void SetUp() override {
        ::chmod(dir.chemin().c_str(), 0777);
        programme = dir.fichier("programme/");
        std::filesystem::create_directory(programme);
        ::chmod(programme.c_str(), 0555);
        maison = dir.fichier("maison");
    }
    // In the child, as an ordinary user, with the user's directories in the tree.
    void environnement(bool xdg) {
        test::sans_privileges();
        ::setenv("HOME", maison.c_str(), 1);
        if (xdg) {
            ::setenv("XDG_STATE_HOME", dir.fichier("etat").c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", dir.fichier("config").c_str(), 1);
        } else {
            ::unsetenv("XDG_STATE_HOME");
            ::unsetenv("XDG_CONFIG_HOME");
        }
        ::mkdir(maison.c_str(), 0755);
    }
};

TEST_F(FileLocations, BesideAWritableProgramTheFilesStayThere) {
    const Emplacements e = choisit_emplacements(dir.chemin());
    EXPECT_EQ(e.historique, dir.chemin());
    EXPECT_EQ(e.parametres, dir.fichier("velimo.prm"));
    EXPECT_EQ(e.images, dir.chemin());
}

TEST_F(FileLocations, AReadOnlyProgramUsesTheUsersDirectories) {
    EXPECT_EXIT(
        {
            environnement(true);
            const Emplacements e = choisit_emplacements(programme);
            const bool ok = e.historique == dir.fichier("etat/velimo/") &&
                            e.parametres == dir.fichier("config/velimo/velimo.prm") &&
                            e.images == maison + "/" &&
                            mode_de(dir.fichier("etat/velimo")) == 0700 &&
                            mode_de(dir.fichier("config/velimo")) == 0700;
            ::_exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Without the variables: ~/.local/state and ~/.config; the pictures directory of
    // xdg-user-dirs where it exists.
    EXPECT_EXIT(
        {
            environnement(false);
            ::mkdir((maison + "/.config").c_str(), 0700);
            ::mkdir((maison + "/Images").c_str(), 0755);
            ecrit(maison + "/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Images\"\n");
            const Emplacements e = choisit_emplacements(programme);
            const bool ok = e.historique == maison + "/.local/state/velimo/" &&
                            e.parametres == maison + "/.config/velimo/velimo.prm" &&
                            e.images == maison + "/Images/";
            ::_exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FileLocations, AnInstalledProgramDrawsSavesItsHistoryAndItsSettings) {
    EXPECT_EXIT(
        {
            environnement(true);
            test::FakePlatform pf;
            pf.largeur = 64;
            pf.hauteur = 48;
            pf.repertoire = programme;
            Editeur e(pf);
            e.demarre();
            e.a_l_activation();
            e.a_l_appui(BoutonSouris::gauche, 10, 10);
            e.au_deplacement(20, 15);
            e.au_relachement(BoutonSouris::gauche, 20, 15);
            pf.reponses = {true};
            e.demande_quitter();
            const bool ok = pf.messages.empty() &&
                            e.controles.etiquette_repertoire.libelle() == maison + "/" &&
                            !contenu(dir.fichier("etat/velimo/~100.bmp")).empty() &&
                            contenu(dir.fichier("config/velimo/velimo.prm")).size() > 20 &&
                            !std::filesystem::exists(programme + "~100.bmp");
            ::_exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FileLocations, ANamedPipeAtAnyOfTheProgramsPathsIsRefusedWithoutAHang) {
    EXPECT_EXIT(
        {
            ::alarm(20);  // a hang ends the test
            test::FakePlatform pf;
            pf.largeur = 64;
            pf.hauteur = 48;
            pf.repertoire = dir.chemin();
            for (const char* nom : {"velimo.prm", "~100.bmp", "~101.bmp", "dessin.bmp"})
                if (::mkfifo(dir.fichier(nom).c_str(), 0666) != 0) ::_exit(10);
            Editeur e(pf);
            e.demarre();
            // The settings file at start-up: said, and the defaults apply.
            e.a_l_activation();
            if (pf.messages != std::vector<std::string>{dir.fichier("velimo.prm") +
                                                        " n'est pas un fichier ordinaire"})
                ::_exit(1);
            if (e.controles.champ_epaisseur.texte() != "10") ::_exit(2);
            // A stroke's history picture: the Part's message.
            e.a_l_appui(BoutonSouris::gauche, 10, 10);
            try {
                e.au_relachement(BoutonSouris::gauche, 10, 10);
                ::_exit(3);
            } catch (const Erreur& err) {
                if (err.texte() != "Impossible de créer le fichier " + dir.fichier("~100.bmp"))
                    ::_exit(4);
            }
            // F9 onto the pipe at ~101.bmp.
            e.historique.courant = 0;
            e.historique.dernier = 1;
            try {
                e.historique.suivante();
                ::_exit(5);
            } catch (const Erreur& err) {
                if (err.texte() != dir.fichier("~101.bmp") + " n'est pas un fichier ordinaire")
                    ::_exit(6);
            }
            // Saving and opening.
            pf.chemins_enregistrement = {dir.fichier("dessin.bmp")};
            try {
                e.controles.bouton_enregistrer.clic();
                ::_exit(7);
            } catch (const Erreur& err) {
                if (err.texte() != "Impossible de créer le fichier " + dir.fichier("dessin.bmp"))
                    ::_exit(8);
            }
            pf.chemins_ouverture = {dir.fichier("dessin.bmp")};
            try {
                e.controles.bouton_ouvrir.clic();
                ::_exit(9);
            } catch (const Erreur&) {
            }
            // The settings at a confirmed quit: silent, the pipe left as it is.
            pf.reponses = {true};
            e.demande_quitter();
            struct stat etat {};
            ::stat(dir.fichier("velimo.prm").c_str(), &etat);
            ::_exit(pf.terminaisons == 1 && S_ISFIFO(etat.st_mode) ? 0 : 11);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace velimo
