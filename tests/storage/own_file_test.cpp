// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own files (the journal, the undo history, the settings file) in a folder
// others may write: another user's file, a link or another name for a file left under one of
// their names is never written.
#include "storage/own_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "base/error.h"
#include "editor/editor.h"
#include "editor/journal.h"
#include "support/fake_platform.h"
#include "support/private_space.h"
#include "support/temp_dir.h"

namespace velimo {
namespace {

using test::contents;
using test::names;
using test::write;

struct HolderCase {
    const char* name;
    // Puts something under the name `path` in the shared folder (as root); `elsewhere` is a
    // directory of A's alone.
    std::function<void(const std::string& path, const std::string& elsewhere)> hold;
    bool written;  // the program writes its file there
};

void give(const std::string& path, uid_t user, mode_t mode) {
    ::lchown(path.c_str(), user, user);
    if (mode) ::chmod(path.c_str(), mode);
}

struct stat lstat_of(const std::string& path) {
    struct stat state {};
    ::lstat(path.c_str(), &state);
    return state;
}

TEST(OwnFiles, AnotherUsersFileALinkOrAnotherNameUnderTheProgramsNamesIsNeverWritten) {
    VELIMO_REQUIRE_ROOT();
    const uid_t a = test::kUserA, b = test::kUserB;
    const std::vector<HolderCase> cases = {
        {"nothing", [](const std::string&, const std::string&) {}, true},
        {"A's own file",
         [&](const std::string& path, const std::string&) {
             write(path, "avant");
             give(path, a, 0644);
         },
         true},
        {"B's file, open to all",
         [&](const std::string& path, const std::string&) {
             write(path, "avant");
             give(path, b, 0666);
         },
         false},
        {"A's file with another name",
         [&](const std::string& path, const std::string&) {
             write(path, "avant");
             give(path, a, 0644);
             ::link(path.c_str(), (path + ".autre").c_str());
         },
         false},
        {"A's link to a file of A's",
         [&](const std::string& path, const std::string& elsewhere) {
             const std::string target = elsewhere + "cible";
             write(target, "avant");
             give(target, a, 0644);
             ::symlink(target.c_str(), path.c_str());
             give(path, a, 0);
         },
         false},
        {"a named pipe",
         [&](const std::string& path, const std::string&) {
             ::mkfifo(path.c_str(), 0666);
             give(path, a, 0);
         },
         false},
    };
    struct Writer {
        const char* file;
        std::string beginning;  // of what the program writes
    };
    const std::vector<Writer> writers = {
        {"journal", std::string(journal_header)}, {"~100.bmp", "BM"}, {"velimo.prm", "7\r\n"}};
    for (const auto& c : cases) {
        for (const auto& w : writers) {
            test::TempDir d;
            ::chmod(d.path().c_str(), 0755);
            // The shared folder (/tmp), and A's own directories: the program's and another.
            const std::string shared = d.file("partage/"), program = d.file("programme/"),
                              elsewhere = d.file("ailleurs/");
            for (const std::string& directory : {shared, program, elsewhere}) {
                ::mkdir(directory.c_str(), 0700);
                give(directory, a, 0700);
            }
            give(shared, 0, 01777);
            const std::string path = shared + w.file;
            c.hold(path, elsewhere);
            const std::vector<std::string> before = names(shared);
            const std::string what = std::string(c.name) + ", " + w.file;
            const int r = test::in_a_child([&] {
                ::alarm(20);  // a hang ends the test
                if (!test::become(a, a)) return 10;
                test::FakePlatform pf;
                pf.width = 64;
                pf.height = 48;
                pf.directory = program;
                Editor e(pf);
                e.parts().history.in_background = false;
                e.start();
                const std::string name = w.file;
                if (name == "journal") {
                    Journal j;
                    j.open(path);
                    j.add(EntryKind::seed, {7});
                    return j.on_disk() ? 1 : 0;
                }
                if (name == "velimo.prm") {
                    e.parts().settings.write("7", path, 1);  // silent whatever happens
                    return 0;
                }
                e.parts().history.directory = shared;
                e.parts().history.snapshot();
                const std::string unreported = e.parts().history.unreported();
                if (unreported.empty()) return 1;
                return unreported == "Impossible de créer le fichier " + path ? 0 : 11;
            });
            if (c.written) {
                EXPECT_EQ(r, w.file == std::string("velimo.prm") ? 0 : 1) << what;
                EXPECT_EQ(contents(path).substr(0, w.beginning.size()), w.beginning) << what;
                EXPECT_EQ(lstat_of(path).st_uid, a) << what;
                EXPECT_EQ(lstat_of(path).st_nlink, 1u) << what;
                if (std::string(c.name) == "nothing")
                    EXPECT_EQ(names(shared), std::vector<std::string>{w.file}) << what;
                else
                    EXPECT_EQ(names(shared), before) << what;
                continue;
            }
            EXPECT_EQ(r, 0) << what;
            EXPECT_EQ(names(shared), before) << what;
            const struct stat state = lstat_of(path);
            if (S_ISLNK(state.st_mode)) {
                EXPECT_EQ(contents(elsewhere + "cible"), "avant") << what;
            } else if (S_ISREG(state.st_mode)) {
                EXPECT_EQ(contents(path), "avant") << what;
                EXPECT_EQ(lstat_of(path).st_uid, std::string(c.name).find("B's") == 0 ? b : a)
                    << what;
            } else {
                EXPECT_TRUE(S_ISFIFO(state.st_mode)) << what;
            }
        }
    }
}

TEST(OwnFiles, OpeningMakesTheFileOrOpensOnlyTheUsersOwnAndEmptiesItOnlyThen) {
    VELIMO_REQUIRE_ROOT();
    test::TempDir d;
    ::chmod(d.path().c_str(), 01777);
    const std::string mine = d.file("a"), theirs = d.file("b"), made = d.file("neuf");
    write(mine, "contenu de A");
    give(mine, test::kUserA, 0600);
    write(theirs, "contenu de B");
    give(theirs, test::kUserB, 0666);
    const int r = test::in_a_child([&] {
        if (!test::become(test::kUserA, test::kUserA)) return 10;
        ::umask(0);
        const int fresh = open_own_file(made, O_WRONLY);
        if (fresh < 0) return 1;
        ::close(fresh);
        const int own = open_own_file(mine, O_RDWR | O_TRUNC);
        if (own < 0) return 2;
        ::close(own);
        if (open_own_file(theirs, O_WRONLY | O_TRUNC) != -1 || errno != EPERM) return 3;
        return 0;
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(test::mode_of(made), 0600u);
    EXPECT_EQ(lstat_of(made).st_uid, test::kUserA);
    EXPECT_EQ(contents(mine), "");
    EXPECT_EQ(contents(theirs), "contenu de B");
}

}  // namespace
}  // namespace velimo
