// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/verrou.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/espace_prive.h"
#include "support/repertoire.h"

namespace velimo {
namespace {

int etat_dans_un_enfant(const std::string& repertoire) {
    return test::dans_un_enfant([&] { return static_cast<int>(Verrou(repertoire).etat()); });
}

TEST(OneProgramPerFilesDirectory, ASecondProgramFindsTheDirectoryTakenWhateverThePath) {
    test::RepertoireTemporaire dir, autre;
    std::filesystem::create_directory(dir.fichier("fichiers"));
    std::filesystem::create_directory_symlink(dir.fichier("fichiers"), dir.fichier("raccourci"));
    Verrou premier(dir.fichier("fichiers/"));
    ASSERT_EQ(premier.etat(), Verrou::Etat::pris);
    EXPECT_EQ(etat_dans_un_enfant(dir.fichier("fichiers/")), int(Verrou::Etat::occupe));
    EXPECT_EQ(etat_dans_un_enfant(dir.fichier("raccourci/")), int(Verrou::Etat::occupe));
    // Both find the same name for it.
    const std::string identite = premier.identite();
    EXPECT_FALSE(identite.empty());
    EXPECT_EQ(test::dans_un_enfant(
                  [&] { return Verrou(dir.fichier("raccourci/")).identite() == identite ? 0 : 1; }),
              0);
    // Another directory is free.
    EXPECT_EQ(etat_dans_un_enfant(autre.chemin()), int(Verrou::Etat::pris));
}

TEST(OneProgramPerFilesDirectory, AProgramThatWasKilledNeverBlocksTheNextStart) {
    test::RepertoireTemporaire dir;
    const int r = test::dans_un_enfant([&] {
        Verrou v(dir.chemin());
        if (v.etat() != Verrou::Etat::pris) return 1;
        ::kill(::getpid(), SIGKILL);
        return 2;
    });
    EXPECT_EQ(r, 128 + SIGKILL);
    EXPECT_TRUE(std::filesystem::exists(dir.fichier("velimo.lock")));
    EXPECT_EQ(Verrou(dir.chemin()).etat(), Verrou::Etat::pris);
}

TEST(OneProgramPerFilesDirectory, WithoutALockFileTheProgramRunsAlone) {
    test::RepertoireTemporaire dir;
    EXPECT_EQ(Verrou(dir.fichier("absent/")).etat(), Verrou::Etat::impossible);
    ::mkfifo(dir.fichier("velimo.lock").c_str(), 0600);
    EXPECT_EQ(Verrou(dir.chemin()).etat(), Verrou::Etat::impossible);
}

}  // namespace
}  // namespace velimo
