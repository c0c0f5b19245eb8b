// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/locations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "base/error.h"
#include "editor/editor.h"
#include "support/fake_platform.h"
#include "support/private_space.h"
#include "support/privileges.h"
#include "support/temp_dir.h"

namespace velimo {
namespace {

using test::contents;
using test::mode_of;
using test::write;

// A tree that an unprivileged child can use: the program's directory read-only, the user's
// home and XDG directories beside it (not there yet).
class FileLocations : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string program, home_dir;
    void SetUp() override {
        ::chmod(dir.path().c_str(), 0777);
        program = dir.file("programme/");
        std::filesystem::create_directory(program);
        ::chmod(program.c_str(), 0555);
        home_dir = dir.file("maison");
    }
    // In the child, as an ordinary user, with the user's directories in the tree.
    void environment(bool xdg) {
        test::without_privileges();
        ::setenv("HOME", home_dir.c_str(), 1);
        if (xdg) {
            ::setenv("XDG_STATE_HOME", dir.file("etat").c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
        } else {
            ::unsetenv("XDG_STATE_HOME");
            ::unsetenv("XDG_CONFIG_HOME");
        }
        ::mkdir(home_dir.c_str(), 0755);
    }
};

TEST_F(FileLocations, BesideAWritableProgramTheFilesStayThere) {
    const Locations e = choose_locations(dir.path());
    EXPECT_EQ(e.history, dir.path());
    EXPECT_EQ(e.settings, dir.file("velimo.prm"));
    EXPECT_EQ(e.images, dir.path());
}

TEST_F(FileLocations, AReadOnlyProgramUsesTheUsersDirectories) {
    EXPECT_EXIT(
        {
            environment(true);
            const Locations e = choose_locations(program);
            const bool ok = e.history == dir.file("etat/velimo/") &&
                            e.settings == dir.file("config/velimo/velimo.prm") &&
                            e.images == home_dir + "/" &&
                            mode_of(dir.file("etat/velimo")) == 0700 &&
                            mode_of(dir.file("config/velimo")) == 0700;
            ::_exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Without the variables: ~/.local/state and ~/.config; the pictures directory of
    // xdg-user-dirs where it exists.
    EXPECT_EXIT(
        {
            environment(false);
            ::mkdir((home_dir + "/.config").c_str(), 0700);
            ::mkdir((home_dir + "/Images").c_str(), 0755);
            write(home_dir + "/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Images\"\n");
            const Locations e = choose_locations(program);
            const bool ok = e.history == home_dir + "/.local/state/velimo/" &&
                            e.settings == home_dir + "/.config/velimo/velimo.prm" &&
                            e.images == home_dir + "/Images/";
            ::_exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FileLocations, AnInstalledProgramDrawsSavesItsHistoryAndItsSettings) {
    EXPECT_EXIT(
        {
            environment(true);
            test::FakePlatform pf;
            pf.width = 64;
            pf.height = 48;
            pf.directory = program;
            Editor e(pf);
            e.start();
            e.on_activation();
            e.on_press(MouseButton::left, 10, 10);
            e.on_move(20, 15);
            e.on_release(MouseButton::left, 20, 15);
            pf.answers = {true};
            e.ask_to_quit();
            const bool ok = pf.messages.empty() &&
                            e.controls().directory_label.caption() == home_dir + "/" &&
                            !contents(dir.file("etat/velimo/~100.bmp")).empty() &&
                            contents(dir.file("config/velimo/velimo.prm")).size() > 20 &&
                            !std::filesystem::exists(program + "~100.bmp");
            ::_exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FileLocations, ANamedPipeAtAnyOfTheProgramsPathsIsRefusedWithoutAHang) {
    EXPECT_EXIT(
        {
            ::alarm(20);  // a hang ends the test
            test::FakePlatform pf;
            pf.width = 64;
            pf.height = 48;
            pf.directory = dir.path();
            for (const char* name : {"velimo.prm", "~100.bmp", "~101.bmp", "dessin.bmp"})
                if (::mkfifo(dir.file(name).c_str(), 0666) != 0) ::_exit(10);
            Editor e(pf);
            e.start();
            // The settings file at start-up: said, and the defaults apply.
            e.on_activation();
            if (pf.messages != std::vector<std::string>{dir.file("velimo.prm") +
                                                        " n'est pas un fichier ordinaire"})
                ::_exit(1);
            if (e.controls().thickness_field.text() != "10") ::_exit(2);
            // A stroke's history picture: the program's message, once the writer is done (at
            // the latest when the user is asked whether to quit, and says no).
            e.on_press(MouseButton::left, 10, 10);
            e.on_release(MouseButton::left, 10, 10);
            pf.answers = {false};
            e.ask_to_quit();
            if (pf.questions.size() != 1 || pf.messages.size() != 2 ||
                pf.messages[1] != "Impossible de créer le fichier " + dir.file("~100.bmp"))
                ::_exit(3);
            // F9 onto the pipe at ~101.bmp.
            e.rooms().history.current = 0;
            e.rooms().history.last = 1;
            e.key_down(keys::f9, {});
            if (pf.messages.size() != 3 ||
                pf.messages[2] != dir.file("~101.bmp") + " n'est pas un fichier ordinaire")
                ::_exit(4);
            // Saving and opening: the dialog, then the program's message.
            pf.save_paths = {dir.file("dessin.bmp")};
            e.user_click(e.controls().save_button);
            if (pf.saves.size() != 1 ||
                pf.messages.back() != "Impossible de créer le fichier " + dir.file("dessin.bmp"))
                ::_exit(5);
            const std::size_t told = pf.messages.size();
            pf.open_paths = {dir.file("dessin.bmp")};
            e.user_click(e.controls().open_button);
            if (pf.openings.size() != 1 || pf.messages.size() != told + 1 ||
                pf.messages.back() != dir.file("dessin.bmp") + " n'est pas un fichier ordinaire")
                ::_exit(6);
            // The settings at a confirmed quit: silent, the pipe left as it is.
            pf.answers = {true};
            e.ask_to_quit();
            struct stat state {};
            ::stat(dir.file("velimo.prm").c_str(), &state);
            ::_exit(pf.ends == 1 && pf.messages.size() == told + 1 && S_ISFIFO(state.st_mode) ? 0
                                                                                              : 11);
        },
        ::testing::ExitedWithCode(0), "");
}

// An installed copy leaves a mark beside itself.
TEST_F(FileLocations, AnInstalledCopyUsesTheUsersDirectoriesEvenWhereItCouldWriteBesideItself) {
    // As root, for whom the program's directory (here <prefix>/bin) can be written.
    const std::string prefix = dir.file("prefixe");
    const std::string mark = prefix + "/bin/" + kInstalledMark;
    std::filesystem::create_directories(prefix + "/bin");
    std::filesystem::create_directories(std::filesystem::path(mark).parent_path());
    const int r = test::in_a_child([&] {
        ::setenv("HOME", home_dir.c_str(), 1);
        ::setenv("XDG_STATE_HOME", dir.file("etat").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
        ::mkdir(home_dir.c_str(), 0755);
        // A build tree or a portable copy: beside itself.
        Locations e = choose_locations(prefix + "/bin/");
        if (e.history != prefix + "/bin/") return 1;
        write(mark, "");
        e = choose_locations(prefix + "/bin/");
        return e.history == dir.file("etat/velimo/") &&
                       e.settings == dir.file("config/velimo/velimo.prm") &&
                       e.images == home_dir + "/"
                   ? 0
                   : 2;
    });
    EXPECT_EQ(r, 0);
}

// The XDG rules and the password database.
TEST_F(FileLocations, RelativeXdgDirectoriesAreIgnored) {
    EXPECT_EXIT(
        {
            environment(false);
            ::setenv("XDG_STATE_HOME", "etat-relatif", 1);
            ::setenv("XDG_CONFIG_HOME", "config-relative", 1);
            const Locations e = choose_locations(program);
            const bool ok = e.history == home_dir + "/.local/state/velimo/" &&
                            e.settings == home_dir + "/.config/velimo/velimo.prm";
            ::_exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FileLocations, WithoutHomeTheHomeComesFromThePasswordDatabase) {
    VELIMO_REQUIRE_PRIVATE_SPACE();
    ::mkdir(home_dir.c_str(), 0755);
    ::chown(home_dir.c_str(), test::kUserA, test::kUserA);
    // The test's user, in a password file of its own seen by this test alone.
    write(dir.file("passwd"), contents("/etc/passwd") +
                                  "velimo-essai:x:" + std::to_string(test::kUserA) + ":" +
                                  std::to_string(test::kUserA) + "::" + home_dir + ":/bin/sh\n");
    for (const char* home : {static_cast<const char*>(nullptr), ""}) {
        const int r = test::in_a_child([&] {
            if (!test::enter_private_space() ||
                ::mount(dir.file("passwd").c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0)
                return 10;
            if (!test::become(test::kUserA, test::kUserA)) return 11;
            if (home)
                ::setenv("HOME", home, 1);
            else
                ::unsetenv("HOME");
            ::unsetenv("XDG_STATE_HOME");
            ::unsetenv("XDG_CONFIG_HOME");
            const Locations e = choose_locations(program);
            return e.history == home_dir + "/.local/state/velimo/" &&
                           e.settings == home_dir + "/.config/velimo/velimo.prm" &&
                           e.images == home_dir + "/" &&
                           std::filesystem::is_directory(home_dir + "/.local/state/velimo")
                       ? 0
                       : 1;
        });
        EXPECT_EQ(r, 0) << (home ? "HOME empty" : "HOME unset");
    }
}

// A history directory that cannot be made.
TEST_F(FileLocations, AHistoryDirectoryThatCannotBeMadeIsSaidOnceAndDrawingGoesOn) {
    // The user's state directory lies in a directory they cannot write (a read-only home).
    const std::string read_only = dir.file("read_only");
    ::mkdir(read_only.c_str(), 0555);
    ::chown(read_only.c_str(), 65534, 65534);
    const std::string history = read_only + "/etat/velimo/";
    EXPECT_EXIT(
        {
            environment(true);
            ::setenv("XDG_STATE_HOME", (read_only + "/etat").c_str(), 1);
            test::FakePlatform pf;
            pf.width = 64;
            pf.height = 48;
            pf.directory = program;
            Editor e(pf);
            e.start();
            e.on_activation();
            const std::string said = "Impossible de créer le répertoire " + history +
                                     " : le dessin continue sans historique.";
            try {
                for (int i = 0; i < 3; ++i) {
                    e.on_press(MouseButton::left, 10, 10 + i);
                    e.on_move(20, 15 + i);
                    e.on_release(MouseButton::left, 20, 15 + i);
                    e.key_down(keys::f8, {});
                    e.key_down(keys::f9, {});
                }
                e.controls().stroke_kind_choice.click_select(StrokeKind::elliptic_curve);
                e.on_press(MouseButton::left, 10, 10);
                e.controls().stroke_kind_choice.click_select(StrokeKind::freehand);
                e.user_click(e.controls().sweep_button);
            } catch (const Error& err) {
                std::fprintf(stderr, "%s\n", err.text().c_str());
                ::_exit(1);
            }
            // Said once; and the drawing's journal, which lives in that directory too, says
            // once that it cannot be written.
            if (pf.messages.size() != 2 ||
                std::count(pf.messages.begin(), pf.messages.end(), said) != 1 ||
                std::count_if(pf.messages.begin(), pf.messages.end(), [&](const std::string& m) {
                    return m.find(history + "journal") != std::string::npos;
                }) != 1) {
                for (const std::string& m : pf.messages) std::fprintf(stderr, "%s\n", m.c_str());
                ::_exit(2);
            }
            // The directory can be made now; the next save tries again, and the strokes after
            // it are kept.
            ::chmod(read_only.c_str(), 0755);
            e.on_press(MouseButton::left, 10, 10);
            e.on_release(MouseButton::left, 10, 10);
            if (std::filesystem::exists(history)) ::_exit(3);
            pf.save_paths = {std::nullopt};
            e.user_click(e.controls().save_button);
            e.on_press(MouseButton::left, 10, 10);
            e.on_release(MouseButton::left, 10, 10);
            e.rooms().history.wait();
            const std::string& written = e.rooms().history.current_file;
            ::_exit(written.rfind(history + "~10", 0) == 0 && std::filesystem::exists(written) &&
                            e.rooms().history.untold().empty() && pf.messages.size() == 3 &&
                            pf.messages.back().ends_with(" n'existe pas!")  // the save's
                        ? 0
                        : 4);
        },
        ::testing::ExitedWithCode(0), "");
}

// Paths are bytes.
TEST_F(FileLocations, AHomeThatIsNotUtf8HoldsTheSettingsAndTheHistory) {
    home_dir = dir.file("ma\xefson-\xe9t\xe9");  // Latin-1
    EXPECT_EXIT(
        {
            environment(false);
            test::FakePlatform pf;
            pf.width = 64;
            pf.height = 48;
            pf.directory = program;
            {
                Editor e(pf);
                e.start();
                e.on_activation();
                e.on_press(MouseButton::left, 10, 10);
                e.on_release(MouseButton::left, 20, 15);
                e.controls().thickness_field.type_text("7");
                pf.answers = {true};
                e.ask_to_quit();
            }
            Editor e(pf);
            e.start();
            e.on_activation();
            const bool ok = e.rooms().settings.path() == home_dir + "/.config/velimo/velimo.prm" &&
                            e.controls().thickness_field.text() == "7" &&
                            e.controls().directory_label.caption() == home_dir + "/" &&
                            std::filesystem::exists(home_dir + "/.local/state/velimo/~100.bmp");
            ::_exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// What a killed run left behind.
TEST_F(FileLocations, StaleTemporariesInTheProgramsOwnDirectoriesGoAtStart) {
    const std::string state = dir.file("etat/velimo/"), config = dir.file("config/velimo/");
    std::filesystem::create_directories(state);
    std::filesystem::create_directories(config);
    const std::vector<std::string> stale = {state + ".velimo-Ab12Cd", state + "~100.bmp.Xy12Zz",
                                            config + ".velimo-0aZ9bY",
                                            config + "velimo.prm.Qw12Er"};
    // Not this program's temporaries, or one being written now.
    const std::vector<std::string> guards = {state + ".velimo-carnet.txt", state + "velimo.prm2",
                                             state + "~100.bmp", config + ".velimo-Ab12Ce",
                                             config + "image.bmp.Ab12Cd"};
    const std::time_t an_hour_ago = std::time(nullptr) - 3600;
    for (const auto& f : stale) write(f, "perime");
    for (const auto& f : guards) write(f, "garde");
    for (const auto& f : stale) {
        const struct timespec t[2] = {{an_hour_ago, 0}, {an_hour_ago, 0}};
        ::utimensat(AT_FDCWD, f.c_str(), t, 0);
    }
    std::filesystem::create_directory(state + ".velimo-Zz99Yy");  // a directory
    ::chown(dir.file("etat").c_str(), 65534, 65534);
    ::chown(dir.file("config").c_str(), 65534, 65534);
    for (const std::string& d : {state, config}) {
        for (const auto& f : std::filesystem::directory_iterator(d))
            ::lchown(f.path().c_str(), 65534, 65534);
        ::chown(d.c_str(), 65534, 65534);
    }
    EXPECT_EXIT(
        {
            environment(true);
            test::FakePlatform pf;
            pf.width = 64;
            pf.height = 48;
            pf.directory = program;
            Editor e(pf);
            e.start();
            for (const auto& f : stale)
                if (std::filesystem::exists(f)) ::_exit(1);
            for (const auto& f : guards)
                if (contents(f) != "garde") ::_exit(2);
            ::_exit(std::filesystem::is_directory(state + ".velimo-Zz99Yy") ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace velimo
