// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/repertoire.h"
#include "support/suites.h"

extern char** environ;

namespace velimo {
namespace {

// Every file of both suites over black and over white: its name and a digest of its pixels,
// or the message it gives.
std::string empreintes() {
    std::string s;
    for (const char* dossier :
         {"bmpsuite/g", "bmpsuite/q", "bmpsuite/b", "bmpsuite/x", "pngsuite/png"}) {
        for (const auto& nom : test::fichiers(dossier)) {
            for (const Couleur fond : {couleurs::noir, couleurs::blanc}) {
                const auto lu = test::ouvre(test::donnees(dossier) + "/" + nom, fond);
                std::uint64_t h = 14695981039346656037ull;  // FNV-1a
                for (int y = 0; y < lu.image.height(); ++y)
                    for (int x = 0; x < lu.image.width(); ++x)
                        h = (h ^ lu.image.ligne(y)[x]) * 1099511628211ull;
                s += std::string(dossier) + "/" + nom + " " + std::to_string(lu.image.width()) +
                     "x" + std::to_string(lu.image.height()) + " " +
                     (lu.message.empty() ? std::to_string(h) : lu.message) + "\n";
            }
        }
    }
    return s;
}

// Where a file leaves pixels undefined, they are the background colour, never what the
// allocator had there: the same pictures come out of this process and of two copies of it
// whose fresh heap memory is filled with other bytes (glibc's MALLOC_PERTURB_, and
// AddressSanitizer's fill in the sanitizer build).
TEST(PicturesFromOtherPrograms, EveryFileGivesTheSamePicturesWhateverTheHeapHeld) {
    if (const char* sortie = std::getenv("VELIMO_EMPREINTES")) {
        test::ecrit(sortie, empreintes());
        return;
    }
    const std::string ici = empreintes();
    test::RepertoireTemporaire dir;
    for (const std::string octet : {"85", "170"}) {
        const std::string sortie = dir.fichier("empreintes-" + octet);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) env.emplace_back(*e);
        const char* asan = std::getenv("ASAN_OPTIONS");
        env.push_back("ASAN_OPTIONS=" + std::string(asan ? asan : "") +
                      ":max_malloc_fill_size=1000000000:malloc_fill_byte=" + octet);
        env.push_back("MALLOC_PERTURB_=" + octet);
        env.push_back("VELIMO_EMPREINTES=" + sortie);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string programme = "/proc/self/exe";
        std::string filtre =
            "--gtest_filter=PicturesFromOtherPrograms."
            "EveryFileGivesTheSamePicturesWhateverTheHeapHeld";
        char* argv[] = {programme.data(), filtre.data(), nullptr};
        // The copy's own report stays out of this one's.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int lance =
            ::posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(lance, 0);
        int statut = 0;
        ASSERT_EQ(::waitpid(pid, &statut, 0), pid);
        ASSERT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << octet;
        EXPECT_EQ(test::contenu(sortie), ici) << "MALLOC_PERTURB_=" << octet;
    }
}

}  // namespace
}  // namespace velimo
