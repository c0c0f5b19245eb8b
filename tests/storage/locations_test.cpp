// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/locations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/text.h"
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
    // The tree is open to everyone (for the unprivileged children); a portable copy's
    // directory in it is its user's alone.
    const std::string portable = dir.file("portable/");
    ::mkdir(portable.c_str(), 0755);
    const Locations e = choose_locations(portable);
    EXPECT_EQ(e.history, portable);
    EXPECT_EQ(e.settings, portable + "velimo.prm");
    EXPECT_EQ(e.images, portable);
    EXPECT_EQ(e.refusal, Locations::Refusal::none);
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
            // Pipes where the files of an installed copy go (a pipe beside a portable copy
            // sends its files there too).
            environment(true);
            const std::string history_dir = dir.file("etat/velimo/");
            const std::string configuration = dir.file("config/velimo/");
            if (!make_directory(history_dir, 0700) || !make_directory(configuration, 0700))
                ::_exit(12);
            test::FakePlatform pf;
            pf.width = 64;
            pf.height = 48;
            pf.directory = program;
            std::vector<std::string> pipes;
            pipes.push_back(configuration + "velimo.prm");
            pipes.push_back(history_dir + "~100.bmp");
            pipes.push_back(history_dir + "~101.bmp");
            pipes.push_back(dir.file("dessin.bmp"));
            for (const std::string& path : pipes)
                if (::mkfifo(path.c_str(), 0666) != 0) ::_exit(10);
            Editor e(pf);
            e.start();
            // The settings file at start-up: said, and the defaults apply.
            e.on_activation();
            if (pf.messages != std::vector<std::string>{configuration + "velimo.prm" +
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
                pf.messages[1] != "Impossible de créer le fichier " + history_dir + "~100.bmp")
                ::_exit(3);
            // F9 onto the pipe at ~101.bmp.
            e.parts().history.current = 0;
            e.parts().history.last = 1;
            e.key_down(keys::f9, {});
            if (pf.messages.size() != 3 ||
                pf.messages[2] != history_dir + "~101.bmp" + " n'est pas un fichier ordinaire")
                ::_exit(4);
            // Saving and opening: the dialog, then the program's message.
            pf.save_paths = {dir.file("dessin.bmp")};
            e.user_click(e.controls().save_button);
            if (pf.saves.size() != 1 ||
                pf.messages.back() != "Impossible de créer le fichier " + dir.file("dessin.bmp"))
                ::_exit(5);
            const std::size_t reported = pf.messages.size();
            pf.open_paths = {dir.file("dessin.bmp")};
            e.user_click(e.controls().open_button);
            if (pf.openings.size() != 1 || pf.messages.size() != reported + 1 ||
                pf.messages.back() != dir.file("dessin.bmp") + " n'est pas un fichier ordinaire")
                ::_exit(6);
            // The settings at a confirmed quit: silent, the pipe left as it is.
            pf.answers = {true};
            e.ask_to_quit();
            struct stat state {};
            ::stat((configuration + "velimo.prm").c_str(), &state);
            ::_exit(pf.ends == 1 && pf.messages.size() == reported + 1 && S_ISFIFO(state.st_mode)
                        ? 0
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
            e.parts().history.wait();
            const std::string& written = e.parts().history.current_file;
            ::_exit(written.rfind(history + "~10", 0) == 0 && std::filesystem::exists(written) &&
                            e.parts().history.unreported().empty() && pf.messages.size() == 3 &&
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
            const bool ok = e.parts().settings.path() == home_dir + "/.config/velimo/velimo.prm" &&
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

// ---- A portable copy in a folder others can write ----

// A's access list on the directory: A's own rights, B's, the group's, the mask and others'.
bool give_b_write_access(const std::string& directory) {
    struct Item {
        std::uint16_t tag, rights;
        std::uint32_t id;
    };
    constexpr std::uint32_t kAny = 0xFFFFFFFF;
    const Item items[] = {{0x01, 7, kAny},
                          {0x02, 7, test::kUserB},
                          {0x04, 7, kAny},
                          {0x10, 7, kAny},
                          {0x20, 5, kAny}};
    std::string bytes("\x02\0\0\0", 4);
    for (const Item& i : items) {
        bytes.append(reinterpret_cast<const char*>(&i.tag), 2);
        bytes.append(reinterpret_cast<const char*>(&i.rights), 2);
        bytes.append(reinterpret_cast<const char*>(&i.id), 4);
    }
    return ::setxattr(directory.c_str(), "system.posix_acl_access", bytes.data(), bytes.size(),
                      0) == 0;
}

struct FolderCase {
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t mode;
    // Made in the folder (as root) before the program looks.
    std::function<bool(const std::string& folder)> prepare;
    Locations::Refusal refusal;
    const char* refused_file;  // the file refused, or "" for the folder itself
};

// Files made by root and given to a user.
bool file_of(uid_t user, const std::string& path, mode_t mode) {
    write(path, "de quelqu'un");
    return ::chown(path.c_str(), user, user) == 0 && ::chmod(path.c_str(), mode) == 0;
}

TEST_F(FileLocations, APortableCopyKeepsItsFilesBesideItselfOnlyWhereNoOneElseCanPutFilesThere) {
    VELIMO_REQUIRE_PRIVATE_SPACE();
    using R = Locations::Refusal;
    const uid_t a = test::kUserA, b = test::kUserB;
    const auto nothing = [](const std::string&) { return true; };
    const std::vector<FolderCase> cases = {
        {"A's folder, 0755", a, a, 0755, nothing, R::none, ""},
        {"A's folder with A's own files", a, a, 0755,
         [&](const std::string& f) {
             return file_of(a, f + "velimo.lock", 0600) && file_of(a, f + "journal", 0600) &&
                    file_of(a, f + "~104.bmp", 0644);
         },
         R::none, ""},
        {"A's private group may write (umask 002)", a, a, 0775, nothing, R::none, ""},
        {"a shared group may write", a, test::kSharedGroup, 0775, nothing, R::shared_directory, ""},
        {"A's private group, and B by an access list", a, a, 0775, give_b_write_access,
         R::shared_directory, ""},
        {"everyone may write", a, a, 0777, nothing, R::shared_directory, ""},
        {"sticky, everyone may write (/tmp)", 0, 0, 01777, nothing, R::shared_directory, ""},
        {"B's folder open to all", b, b, 0777, nothing, R::shared_directory, ""},
        {"B's journal in A's folder", a, a, 0755,
         [&](const std::string& f) { return file_of(b, f + "journal", 0666); }, R::not_own_file,
         "journal"},
        {"B's lock file in A's folder", a, a, 0755,
         [&](const std::string& f) { return file_of(b, f + "velimo.lock", 0644); }, R::not_own_file,
         "velimo.lock"},
        {"A's settings file with another name", a, a, 0755,
         [&](const std::string& f) {
             return file_of(a, f + "velimo.prm", 0644) &&
                    ::link((f + "velimo.prm").c_str(), (f + "ailleurs.prm").c_str()) == 0;
         },
         R::not_own_file, "velimo.prm"},
        {"a link at a history picture's name", a, a, 0755,
         [&](const std::string& f) {
             return file_of(a, f + "vrai.bmp", 0644) &&
                    ::symlink("vrai.bmp", (f + "~109.bmp").c_str()) == 0 &&
                    ::lchown((f + "~109.bmp").c_str(), a, a) == 0;
         },
         R::not_own_file, "~109.bmp"},
        {"a named pipe at the journal's name", a, a, 0755,
         [&](const std::string& f) { return ::mkfifo((f + "journal").c_str(), 0666) == 0; },
         R::not_own_file, "journal"},
    };
    for (const auto& c : cases) {
        test::TempDir d;
        ::chmod(d.path().c_str(), 0755);
        const std::string folder = d.file("portable/"), home = d.file("maison");
        ::mkdir(folder.c_str(), 0755);
        ::mkdir(home.c_str(), 0700);
        ::chown(home.c_str(), a, a);
        ASSERT_TRUE(c.prepare(folder)) << c.name;
        ::chown(folder.c_str(), c.owner, c.group);
        ::chmod(folder.c_str(), c.mode);  // with an access list, the group's bits: its mask
        const int r = test::in_a_child([&] {
            if (!test::enter_private_space() || !test::name_the_users(d.path())) return 10;
            if (!test::become(a, a, {a, test::kSharedGroup})) return 11;
            ::setenv("HOME", home.c_str(), 1);
            ::unsetenv("XDG_STATE_HOME");
            ::unsetenv("XDG_CONFIG_HOME");
            const Locations e = choose_locations(folder);
            if (e.refusal != c.refusal) return 1;
            const std::string refused = c.refusal == R::shared_directory ? folder
                                        : c.refusal == R::none           ? std::string()
                                                                         : folder + c.refused_file;
            if (e.refused != refused) return 2;
            const bool beside =
                e.history == folder && e.settings == folder + "velimo.prm" && e.images == folder;
            const bool users = e.history == home + "/.local/state/velimo/" &&
                               e.settings == home + "/.config/velimo/velimo.prm" &&
                               e.images == home + "/";
            return (c.refusal == R::none ? beside : users) ? 0 : 3;
        });
        EXPECT_EQ(r, 0) << c.name;
    }
}

struct SharedFolderCase {
    const char* name;
    uid_t owner;
    mode_t mode;
    std::vector<std::string> files_of_b;  // open to all
    std::string message;  // %1 the folder, %2 the history's directory, %3 the settings file
};

TEST_F(FileLocations, AFolderOthersCanWriteNeverGetsTheUsersFilesAndWhyIsReportedOnce) {
    VELIMO_REQUIRE_ROOT();
    // B has put files under the program's names.
    const std::vector<SharedFolderCase> cases = {
        {"a sticky folder everyone may write",
         0,
         01777,
         {"journal", "velimo.lock", "velimo.prm", "~100.bmp"},
         "D'autres utilisateurs peuvent écrire dans %1 : Velimo garde donc votre historique "
         "dans %2 et vos réglages dans %3."},
        {"A's own folder, B's journal in it",
         test::kUserA,
         0755,
         {"journal"},
         "%1journal n'est pas un fichier à vous : Velimo garde donc votre historique dans %2 "
         "et vos réglages dans %3."},
    };
    for (const auto& c : cases) {
        test::TempDir d;
        ::chmod(d.path().c_str(), 0755);
        const std::string folder = d.file("partage/"), home = d.file("maison");
        ::mkdir(folder.c_str(), 0755);
        ::mkdir(home.c_str(), 0700);
        ::chown(home.c_str(), test::kUserA, test::kUserA);
        for (const std::string& name : c.files_of_b)
            ASSERT_TRUE(file_of(test::kUserB, folder + name, 0666));
        ::chown(folder.c_str(), c.owner, c.owner);
        ::chmod(folder.c_str(), c.mode);
        const std::string state = home + "/.local/state/velimo/",
                          settings = home + "/.config/velimo/velimo.prm";
        const int r = test::in_a_child([&] {
            if (!test::become(test::kUserA, test::kUserA)) return 10;
            ::setenv("HOME", home.c_str(), 1);
            ::unsetenv("XDG_STATE_HOME");
            ::unsetenv("XDG_CONFIG_HOME");
            test::FakePlatform pf;
            pf.width = 64;
            pf.height = 48;
            pf.directory = folder;
            Editor e(pf);
            e.start();
            e.on_activation();
            e.on_press(MouseButton::left, 10, 10);
            e.on_move(20, 15);
            e.on_release(MouseButton::left, 20, 15);
            e.controls().thickness_field.type_text("7");
            pf.answers = {true};
            e.ask_to_quit();
            const std::string said = fill(c.message, {folder, state, settings});
            if (pf.messages != std::vector<std::string>{said}) {
                for (const auto& m : pf.messages) std::fprintf(stderr, "%s\n", m.c_str());
                return 1;
            }
            if (contents(state + "~100.bmp").substr(0, 2) != "BM") return 2;
            if (contents(settings).substr(0, 3) != "7\r\n") return 3;
            return e.parts().journal.on_disk() && e.parts().journal.path() == state + "journal" ? 0
                                                                                                : 4;
        });
        EXPECT_EQ(r, 0) << c.name;
        for (const std::string& name : c.files_of_b) {
            EXPECT_EQ(contents(folder + name), "de quelqu'un") << c.name << ": " << name;
            struct stat state_of {};
            ::lstat((folder + name).c_str(), &state_of);
            EXPECT_EQ(state_of.st_uid, test::kUserB) << c.name << ": " << name;
        }
    }
}

}  // namespace
}  // namespace velimo
