// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/fichier_atomique.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/erreur.h"
#include "storage/bmp.h"
#include "support/privileges.h"
#include "support/repertoire.h"

namespace velimo {
namespace {

using test::contenu;
using test::ecrit;
using test::mode_de;

// The names in the directory, so that a temporary left behind shows.
std::vector<std::string> noms(const std::string& repertoire) {
    std::vector<std::string> r;
    for (const auto& f : std::filesystem::directory_iterator(repertoire))
        r.push_back(f.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
}

TEST(CarefulWrites, NewFilesFollowTheUmaskReplacedFilesKeepTheirMode) {
    test::RepertoireTemporaire dir;
    const mode_t avant = ::umask(077);
    EXPECT_TRUE(ecrit_fichier_atomique(dir.fichier("neuf"), "a", 1));
    EXPECT_EQ(mode_de(dir.fichier("neuf")), 0600u);
    ::umask(022);
    EXPECT_TRUE(ecrit_fichier_atomique(dir.fichier("neuf2"), "a", 1));
    EXPECT_EQ(mode_de(dir.fichier("neuf2")), 0644u);
    ecrit(dir.fichier("partage"), "x");
    ::chmod(dir.fichier("partage").c_str(), 0664);
    ::umask(077);
    EXPECT_TRUE(ecrit_fichier_atomique(dir.fichier("partage"), "yz", 2, true));
    EXPECT_EQ(mode_de(dir.fichier("partage")), 0664u);
    EXPECT_EQ(contenu(dir.fichier("partage")), "yz");
    ::umask(avant);
}

TEST(CarefulWrites, ASymbolicLinkIsWrittenThroughAndStays) {
    test::RepertoireTemporaire dir;
    std::filesystem::create_directory(dir.fichier("vrai"));
    ecrit(dir.fichier("vrai/velimo.prm"), "ancien");
    std::filesystem::create_symlink("vrai/velimo.prm", dir.fichier("lien"));
    std::filesystem::create_symlink(dir.fichier("lien"), dir.fichier("lien2"));  // a chain
    EXPECT_TRUE(ecrit_fichier_atomique(dir.fichier("lien2"), "neuf", 4));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.fichier("lien")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.fichier("lien2")));
    EXPECT_EQ(contenu(dir.fichier("vrai/velimo.prm")), "neuf");
    EXPECT_EQ(noms(dir.fichier("vrai")), std::vector<std::string>{"velimo.prm"});
    // A link to a file not there yet makes the file.
    std::filesystem::create_symlink("vrai/plus_tard.bmp", dir.fichier("pendant"));
    EXPECT_TRUE(ecrit_fichier_atomique(dir.fichier("pendant"), "b", 1));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.fichier("pendant")));
    EXPECT_EQ(contenu(dir.fichier("vrai/plus_tard.bmp")), "b");
}

TEST(CarefulWrites, AWritableFileInAReadOnlyDirectoryIsRewrittenInPlace) {
    test::RepertoireTemporaire dir;
    ecrit(dir.fichier("velimo.prm"), "ancien contenu");
    ::chmod(dir.fichier("velimo.prm").c_str(), 0666);
    ::chmod(dir.chemin().c_str(), 0555);
    EXPECT_EXIT(
        {
            test::sans_privileges();
            const bool ecrit_ = ecrit_fichier_atomique(dir.fichier("velimo.prm"), "neuf", 4, true);
            // A new file there cannot be made at all.
            const bool refuse = !ecrit_fichier_atomique(dir.fichier("autre"), "x", 1);
            ::_exit(ecrit_ && refuse && contenu(dir.fichier("velimo.prm")) == "neuf" &&
                            noms(dir.chemin()) == std::vector<std::string>{"velimo.prm"}
                        ? 0
                        : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(CarefulWrites, AWriteThatFailsMidwayLeavesTheOldFileAndNoTemporary) {
    test::RepertoireTemporaire dir;
    Picture image(300, 200, 0x123456);
    ecrit_bmp(image, dir.fichier("~100.bmp"));
    const std::string avant = contenu(dir.fichier("~100.bmp"));
    image.set_pixel(5, 5, 0xFFFFFF);
    EXPECT_EXIT(
        {
            // Files may not grow beyond 64 KiB: the picture's 240 KB stop part-way.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limite;
            limite.rlim_cur = limite.rlim_max = 64 << 10;
            ::setrlimit(RLIMIT_FSIZE, &limite);
            try {
                ecrit_bmp(image, dir.fichier("~100.bmp"), true);
                ::_exit(2);
            } catch (const Erreur& e) {
                if (e.texte() != "Impossible de créer le fichier " + dir.fichier("~100.bmp"))
                    ::_exit(3);
            }
            ::_exit(contenu(dir.fichier("~100.bmp")) == avant &&
                            noms(dir.chemin()) == std::vector<std::string>{"~100.bmp"}
                        ? 0
                        : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(CarefulWrites, WhatIsNotARegularFileIsNeverOpened) {
    test::RepertoireTemporaire dir;
    ASSERT_EQ(::mkfifo(dir.fichier("tube").c_str(), 0666), 0);
    std::filesystem::create_directory(dir.fichier("dossier"));
    std::filesystem::create_symlink(dir.fichier("tube"), dir.fichier("vers_tube"));
    EXPECT_EXIT(
        {
            ::alarm(10);  // a hang ends the test
            for (const char* nom : {"tube", "dossier", "vers_tube"}) {
                FichierAtomique f(dir.fichier(nom));
                if (f.ok() || !f.non_ordinaire()) ::_exit(1);
                std::vector<char> octets;
                if (lit_fichier(dir.fichier(nom), octets, 100) != Lecture::non_ordinaire)
                    ::_exit(2);
            }
            std::vector<char> octets;
            if (lit_fichier(dir.fichier("absent"), octets, 100) != Lecture::absent) ::_exit(3);
            ::_exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace velimo
