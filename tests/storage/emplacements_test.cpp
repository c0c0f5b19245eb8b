// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/emplacements.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "editor/editeur.h"
#include "engine/erreur.h"
#include "support/espace_prive.h"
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
            // A stroke's history picture: the Part's message, once the writer is done.
            e.a_l_appui(BoutonSouris::gauche, 10, 10);
            e.au_relachement(BoutonSouris::gauche, 10, 10);
            try {
                e.historique.attend();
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

// An installed copy leaves a mark beside itself.
TEST_F(FileLocations, AnInstalledCopyUsesTheUsersDirectoriesEvenWhereItCouldWriteBesideItself) {
    // As root, for whom the program's directory (here <prefix>/bin) can be written.
    const std::string prefixe = dir.fichier("prefixe");
    const std::string marque = prefixe + "/bin/" + kMarqueInstallation;
    std::filesystem::create_directories(prefixe + "/bin");
    std::filesystem::create_directories(std::filesystem::path(marque).parent_path());
    const int r = test::dans_un_enfant([&] {
        ::setenv("HOME", maison.c_str(), 1);
        ::setenv("XDG_STATE_HOME", dir.fichier("etat").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", dir.fichier("config").c_str(), 1);
        ::mkdir(maison.c_str(), 0755);
        // A build tree or a portable copy: beside itself.
        Emplacements e = choisit_emplacements(prefixe + "/bin/");
        if (e.historique != prefixe + "/bin/") return 1;
        ecrit(marque, "");
        e = choisit_emplacements(prefixe + "/bin/");
        return e.historique == dir.fichier("etat/velimo/") &&
                       e.parametres == dir.fichier("config/velimo/velimo.prm") &&
                       e.images == maison + "/"
                   ? 0
                   : 2;
    });
    EXPECT_EQ(r, 0);
}

// The XDG rules and the password database.
TEST_F(FileLocations, RelativeXdgDirectoriesAreIgnored) {
    EXPECT_EXIT(
        {
            environnement(false);
            ::setenv("XDG_STATE_HOME", "etat-relatif", 1);
            ::setenv("XDG_CONFIG_HOME", "config-relative", 1);
            const Emplacements e = choisit_emplacements(programme);
            const bool ok = e.historique == maison + "/.local/state/velimo/" &&
                            e.parametres == maison + "/.config/velimo/velimo.prm";
            ::_exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FileLocations, WithoutHomeTheHomeComesFromThePasswordDatabase) {
    VELIMO_EXIGE_ESPACE_PRIVE();
    ::mkdir(maison.c_str(), 0755);
    ::chown(maison.c_str(), test::kUtilisateurA, test::kUtilisateurA);
    // The test's user, in a password file of its own seen by this test alone.
    ecrit(dir.fichier("passwd"),
          contenu("/etc/passwd") + "velimo-essai:x:" + std::to_string(test::kUtilisateurA) + ":" +
              std::to_string(test::kUtilisateurA) + "::" + maison + ":/bin/sh\n");
    for (const char* home : {static_cast<const char*>(nullptr), ""}) {
        const int r = test::dans_un_enfant([&] {
            if (!test::entre_espace_prive() || ::mount(dir.fichier("passwd").c_str(), "/etc/passwd",
                                                       nullptr, MS_BIND, nullptr) != 0)
                return 10;
            if (!test::devient(test::kUtilisateurA, test::kUtilisateurA)) return 11;
            if (home)
                ::setenv("HOME", home, 1);
            else
                ::unsetenv("HOME");
            ::unsetenv("XDG_STATE_HOME");
            ::unsetenv("XDG_CONFIG_HOME");
            const Emplacements e = choisit_emplacements(programme);
            return e.historique == maison + "/.local/state/velimo/" &&
                           e.parametres == maison + "/.config/velimo/velimo.prm" &&
                           e.images == maison + "/" &&
                           std::filesystem::is_directory(maison + "/.local/state/velimo")
                       ? 0
                       : 1;
        });
        EXPECT_EQ(r, 0) << (home ? "HOME empty" : "HOME unset");
    }
}

// A history directory that cannot be made.
TEST_F(FileLocations, AHistoryDirectoryThatCannotBeMadeIsSaidOnceAndDrawingGoesOn) {
    // The user's state directory lies in a directory they cannot write (a read-only home).
    const std::string lecture_seule = dir.fichier("lecture_seule");
    ::mkdir(lecture_seule.c_str(), 0555);
    ::chown(lecture_seule.c_str(), 65534, 65534);
    const std::string historique = lecture_seule + "/etat/velimo/";
    EXPECT_EXIT(
        {
            environnement(true);
            ::setenv("XDG_STATE_HOME", (lecture_seule + "/etat").c_str(), 1);
            test::FakePlatform pf;
            pf.largeur = 64;
            pf.hauteur = 48;
            pf.repertoire = programme;
            Editeur e(pf);
            e.demarre();
            e.a_l_activation();
            const std::vector<std::string> dit = {"Impossible de créer le répertoire " +
                                                  historique +
                                                  " : le dessin continue sans historique."};
            try {
                for (int i = 0; i < 3; ++i) {
                    e.a_l_appui(BoutonSouris::gauche, 10, 10 + i);
                    e.au_deplacement(20, 15 + i);
                    e.au_relachement(BoutonSouris::gauche, 20, 15 + i);
                    e.touche_enfoncee(touches::f8, {});
                    e.touche_enfoncee(touches::f9, {});
                }
                e.controles.choix_trace.choisis(TypeTrace::delie_elliptique);
                e.a_l_appui(BoutonSouris::gauche, 10, 10);
                e.controles.choix_trace.choisis(TypeTrace::crayon);
                e.lance_coloriage();
            } catch (const Erreur& err) {
                std::fprintf(stderr, "%s\n", err.texte().c_str());
                ::_exit(1);
            }
            if (pf.messages != dit) ::_exit(2);
            // The directory can be made now; the next save tries again, and the strokes after
            // it are kept.
            ::chmod(lecture_seule.c_str(), 0755);
            e.a_l_appui(BoutonSouris::gauche, 10, 10);
            e.au_relachement(BoutonSouris::gauche, 10, 10);
            if (std::filesystem::exists(historique)) ::_exit(3);
            pf.chemins_enregistrement = {std::nullopt};
            e.controles.bouton_enregistrer.clic();
            e.a_l_appui(BoutonSouris::gauche, 10, 10);
            e.au_relachement(BoutonSouris::gauche, 10, 10);
            e.historique.attend();
            const std::string& ecrit_ = e.historique.fichier_courant;
            ::_exit(ecrit_.rfind(historique + "~10", 0) == 0 && std::filesystem::exists(ecrit_) &&
                            pf.messages.size() == 2  // and the save's " n'existe pas!"
                        ? 0
                        : 4);
        },
        ::testing::ExitedWithCode(0), "");
}

// Paths are bytes.
TEST_F(FileLocations, AHomeThatIsNotUtf8HoldsTheSettingsAndTheHistory) {
    maison = dir.fichier("ma\xefson-\xe9t\xe9");  // Latin-1
    EXPECT_EXIT(
        {
            environnement(false);
            test::FakePlatform pf;
            pf.largeur = 64;
            pf.hauteur = 48;
            pf.repertoire = programme;
            {
                Editeur e(pf);
                e.demarre();
                e.a_l_activation();
                e.a_l_appui(BoutonSouris::gauche, 10, 10);
                e.au_relachement(BoutonSouris::gauche, 20, 15);
                e.controles.champ_epaisseur.set_texte("7");
                pf.reponses = {true};
                e.demande_quitter();
            }
            Editeur e(pf);
            e.demarre();
            e.a_l_activation();
            const bool ok = e.parametres.chemin() == maison + "/.config/velimo/velimo.prm" &&
                            e.controles.champ_epaisseur.texte() == "7" &&
                            e.controles.etiquette_repertoire.libelle() == maison + "/" &&
                            std::filesystem::exists(maison + "/.local/state/velimo/~100.bmp");
            ::_exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// What a killed run left behind.
TEST_F(FileLocations, StaleTemporariesInTheProgramsOwnDirectoriesGoAtStart) {
    const std::string etat = dir.fichier("etat/velimo/"), config = dir.fichier("config/velimo/");
    std::filesystem::create_directories(etat);
    std::filesystem::create_directories(config);
    const std::vector<std::string> perimes = {etat + ".velimo-Ab12Cd", etat + "~100.bmp.Xy12Zz",
                                              config + ".velimo-0aZ9bY",
                                              config + "velimo.prm.Qw12Er"};
    // Not this program's temporaries, or one being written now.
    const std::vector<std::string> gardes = {etat + ".velimo-carnet.txt", etat + "velimo.prm2",
                                             etat + "~100.bmp", config + ".velimo-Ab12Ce",
                                             config + "image.bmp.Ab12Cd"};
    const std::time_t il_y_a_une_heure = std::time(nullptr) - 3600;
    for (const auto& f : perimes) ecrit(f, "perime");
    for (const auto& f : gardes) ecrit(f, "garde");
    for (const auto& f : perimes) {
        const struct timespec t[2] = {{il_y_a_une_heure, 0}, {il_y_a_une_heure, 0}};
        ::utimensat(AT_FDCWD, f.c_str(), t, 0);
    }
    std::filesystem::create_directory(etat + ".velimo-Zz99Yy");  // a directory
    ::chown(dir.fichier("etat").c_str(), 65534, 65534);
    ::chown(dir.fichier("config").c_str(), 65534, 65534);
    for (const std::string& d : {etat, config}) {
        for (const auto& f : std::filesystem::directory_iterator(d))
            ::lchown(f.path().c_str(), 65534, 65534);
        ::chown(d.c_str(), 65534, 65534);
    }
    EXPECT_EXIT(
        {
            environnement(true);
            test::FakePlatform pf;
            pf.largeur = 64;
            pf.hauteur = 48;
            pf.repertoire = programme;
            Editeur e(pf);
            e.demarre();
            for (const auto& f : perimes)
                if (std::filesystem::exists(f)) ::_exit(1);
            for (const auto& f : gardes)
                if (contenu(f) != "garde") ::_exit(2);
            ::_exit(std::filesystem::is_directory(etat + ".velimo-Zz99Yy") ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace velimo
