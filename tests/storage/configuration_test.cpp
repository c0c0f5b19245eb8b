// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration a grown-up sets: the system's file, the user's, the options, the keys the
// system locks, what is reported, odd files; and many programs saving into one class folder.
#include "storage/configuration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <barrier>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "formats/picture_files.h"
#include "pixels/picture.h"
#include "storage/saved_pictures.h"
#include "support/temp_dir.h"

using namespace velimo;

namespace {

bool reported(const Configuration& c, const std::string& part) {
    return std::any_of(c.reports.begin(), c.reports.end(),
                       [&](const std::string& r) { return r.find(part) != std::string::npos; });
}

std::string all_reports(const Configuration& c) {
    std::string r;
    for (const std::string& line : c.reports) r += line + "\n";
    return r;
}

}  // namespace

TEST(Configuration, DefaultsWithoutFilesOrOptions) {
    const Configuration c = read_configuration("", "", {}, "alice");
    EXPECT_FALSE(c.window.has_value());
    EXPECT_TRUE(c.quit);
    EXPECT_EQ(c.pictures, "");
    EXPECT_TRUE(c.sound);
    EXPECT_TRUE(c.print);
    EXPECT_EQ(c.print_delay, 0);
    EXPECT_FALSE(c.start_blank);
    EXPECT_EQ(c.language, "");
    EXPECT_EQ(c.panel, PanelMode::words);
    EXPECT_FALSE(c.panel_locked);
    EXPECT_TRUE(c.reports.empty());
}

// Options over the user's file over the system's file, but for the keys the system locks.
TEST(Configuration, TheOptionsWinOverTheUsersFileOverTheSystemsButNotOverALock) {
    test::TempDir dir;
    const std::string system = dir.file("system.conf"), user = dir.file("user.conf");
    test::write(system,
                "# the class of Mrs Martin\n"
                "quit = no\n"
                "pictures = /srv/class/%u\n"
                "locked = quit, pictures\n"
                "sound = no\n"
                "print-delay = 60\n"
                "start = blank\n");
    test::write(user,
                "quit = yes\n"
                "sound = yes\n"
                "\n"
                "   # a comment after blanks\n"
                "print-delay = 30\n"
                "window = window\n");
    const Configuration c = read_configuration(
        system, user, {{"pictures", "/tmp"}, {"print-delay", "5"}, {"language", "en"}}, "alice");
    EXPECT_FALSE(c.quit);
    EXPECT_EQ(c.pictures, "/srv/class/alice");
    EXPECT_TRUE(c.sound);         // the user's file
    EXPECT_EQ(c.print_delay, 5);  // the option
    EXPECT_TRUE(c.start_blank);   // the system's, no one said otherwise
    EXPECT_EQ(c.window, WindowMode::window);
    EXPECT_EQ(c.language, "en");
    // The user's file and the option that tried, each once, with where they tried.
    ASSERT_EQ(c.reports.size(), 2u) << all_reports(c);
    EXPECT_NE(c.reports[0].find(user + ":1"), std::string::npos) << c.reports[0];
    EXPECT_NE(c.reports[0].find("quit"), std::string::npos) << c.reports[0];
    EXPECT_NE(c.reports[1].find("--pictures"), std::string::npos) << c.reports[1];
}

// Each wrong line is reported once with its file and line, and the rest is read.
TEST(Configuration, WrongLinesAreReportedWithTheirLineAndLeftOut) {
    const struct {
        std::string line;
        std::string reported;  // a part of the report
    } cases[] = {
        {"colour = red", "colour"},
        {"quit = maybe", "maybe"},
        {"quit=", "quit"},
        {"window = full", "full"},
        {"print-delay = -1", "-1"},
        {"print-delay = 10s", "10s"},
        {"print-delay = 99999999999", "99999999999"},
        {"start = first", "first"},
        {"language = xx", "xx"},
        {"panel = images", "images"},
        {"panel = Pictures", "Pictures"},
        {"panel =", "panel"},
        {"pictures = relative/dir", "relative/dir"},
        {"pictures = /srv/%x", "/srv/%x"},
        {"just words", ":2"},
        {"= no", ":2"},
        {std::string("sound = n\0o", 11), ":2"},
        {"locked = colour", "colour"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const std::string file = dir.file("velimo.conf");
        test::write(file, "sound = no\n" + c.line + "\nprint = no\n");
        const Configuration read = read_configuration(file, "", {}, "bob");
        ASSERT_EQ(read.reports.size(), 1u) << c.line << "\n" << all_reports(read);
        EXPECT_NE(read.reports[0].find(file + ":2"), std::string::npos) << read.reports[0];
        EXPECT_NE(read.reports[0].find(c.reported), std::string::npos) << read.reports[0];
        // The lines around it hold.
        EXPECT_FALSE(read.sound) << c.line;
        EXPECT_FALSE(read.print) << c.line;
        EXPECT_TRUE(read.quit) << c.line;
    }
}

TEST(Configuration, OnlyTheSystemsFileLocks) {
    test::TempDir dir;
    const std::string user = dir.file("user.conf");
    test::write(user, "locked = sound\nsound = no\n");
    const Configuration c = read_configuration("", user, {{"sound", "yes"}}, "bob");
    EXPECT_TRUE(c.sound);
    ASSERT_EQ(c.reports.size(), 1u) << all_reports(c);
    EXPECT_NE(c.reports[0].find(user + ":1"), std::string::npos);
}

// The tool panel's mode from each source; the system's lock keeps its value and tells the
// window to show no switch.
TEST(Configuration, ThePanelsModeFromEachSourceAndItsLock) {
    const struct {
        std::string system, user;
        std::vector<ConfigurationOption> options;
        PanelMode mode;
        bool locked;
        std::size_t reports;
    } cases[] = {
        {"", "", {{"panel", "pictures"}}, PanelMode::pictures, false, 0},
        {"", "", {{"panel", "simple"}}, PanelMode::simple, false, 0},
        {"panel = simple\n", "panel = words\n", {}, PanelMode::words, false, 0},
        {"panel = simple\n", "", {{"panel", "pictures"}}, PanelMode::pictures, false, 0},
        {"panel = simple\nlocked = panel\n",
         "panel = words\n",
         {{"panel", "pictures"}},
         PanelMode::simple,
         true,
         2},
        {"locked = panel\n", "", {}, PanelMode::words, true, 0},
        {"", "locked = panel\npanel = simple\n", {}, PanelMode::simple, false, 1},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const std::string system = dir.file("system.conf"), user = dir.file("user.conf");
        test::write(system, c.system);
        test::write(user, c.user);
        const Configuration read = read_configuration(system, user, c.options, "bob");
        EXPECT_EQ(read.panel, c.mode) << c.system << "|" << c.user;
        EXPECT_EQ(read.panel_locked, c.locked) << c.system << "|" << c.user;
        EXPECT_EQ(read.reports.size(), c.reports) << all_reports(read);
    }
}

// "%u" is the login name, "%%" a "%"; a trailing "/" goes.
TEST(Configuration, TheFolderOfEachChild) {
    const struct {
        std::string value, folder;
    } cases[] = {
        {"/srv/class/%u", "/srv/class/léa"},
        {"/srv/%u/pictures/", "/srv/léa/pictures"},
        {"/srv/100%%", "/srv/100%"},
        {"/", "/"},
    };
    for (const auto& c : cases) {
        const Configuration read = read_configuration("", "", {{"pictures", c.value}}, "léa");
        EXPECT_EQ(read.pictures, c.folder) << c.value;
        EXPECT_TRUE(read.reports.empty()) << all_reports(read);
    }
}

// A named pipe is not waited on, a directory or a huge file not read, binary bytes and a file
// with no line end give reports or values, never a failure; a link to a file is read.
TEST(Configuration, OddFilesNeverHangNorFail) {
    test::TempDir dir;
    const std::string fifo = dir.file("fifo.conf");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Configuration c = read_configuration(fifo, "", {}, "bob");
    EXPECT_TRUE(reported(c, fifo)) << all_reports(c);

    c = read_configuration(dir.path(), "", {}, "bob");
    EXPECT_TRUE(reported(c, dir.path())) << all_reports(c);

    const std::string huge = dir.file("huge.conf");
    test::write(huge, "quit = no\n" + std::string(200 * 1024, '#'));
    c = read_configuration(huge, "", {}, "bob");
    EXPECT_TRUE(c.quit);
    EXPECT_TRUE(reported(c, huge)) << all_reports(c);

    const std::string binary = dir.file("binary.conf");
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 7919) % 256);
    test::write(binary, bytes + "\nquit = no");
    c = read_configuration(binary, "", {}, "bob");
    EXPECT_FALSE(c.quit);
    EXPECT_FALSE(c.reports.empty());

    const std::string target = dir.file("target.conf"), link = dir.file("link.conf");
    test::write(target, "sound = no\n");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    c = read_configuration(link, "", {}, "bob");
    EXPECT_FALSE(c.sound);
    EXPECT_TRUE(c.reports.empty()) << all_reports(c);

    const std::string loop = dir.file("loop.conf");
    ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
    c = read_configuration(loop, "", {}, "bob");
    EXPECT_TRUE(reported(c, loop)) << all_reports(c);

    c = read_configuration(dir.file("missing.conf"), "", {}, "bob");
    EXPECT_TRUE(c.reports.empty());
}

TEST(Configuration, WhereTheFilesAre) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.file("second/velimo"));
    test::write(dir.file("second/velimo/velimo.conf"), "");
    std::map<std::string, std::string> variables;
    const Environment environment = [&](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
    // The first directory of the list that holds one; relative entries are not looked in.
    variables["XDG_CONFIG_DIRS"] = "relative:" + dir.file("first") + ":" + dir.file("second");
    EXPECT_EQ(system_configuration_file(environment), dir.file("second/velimo/velimo.conf"));
    variables["XDG_CONFIG_DIRS"] = dir.file("first");
    EXPECT_EQ(system_configuration_file(environment), "");
    variables.erase("XDG_CONFIG_DIRS");
    EXPECT_EQ(
        system_configuration_file(environment),
        ::access("/etc/xdg/velimo/velimo.conf", F_OK) == 0 ? "/etc/xdg/velimo/velimo.conf" : "");

    variables["HOME"] = "/home/léa";
    EXPECT_EQ(user_configuration_file(environment), "/home/léa/.config/velimo/velimo.conf");
    variables["XDG_CONFIG_HOME"] = "/conf";
    EXPECT_EQ(user_configuration_file(environment), "/conf/velimo/velimo.conf");
    variables["XDG_CONFIG_HOME"] = "relative";
    EXPECT_EQ(user_configuration_file(environment), "/home/léa/.config/velimo/velimo.conf");
    variables.erase("HOME");
    EXPECT_EQ(user_configuration_file(environment), "");
}

namespace {
Picture painted(int w, int h, std::uint32_t seed) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.set_pixel(x, y, (seed * 2654435761u + std::uint32_t(x * 31 + y * 17)) & 0xFFFFFF);
    return p;
}
}  // namespace

// Thirty savers at the same moment into one folder: thirty names, each with its own picture
// whole; nothing else left there.
TEST(ClassFolder, ThirtySaversAtOnceLeaveThirtyWholePictures) {
    for (const std::string generic : {"image.bmp", "dessin.png"}) {
        test::TempDir dir;
        const std::string folder = dir.file("class");
        constexpr int kSavers = 30;
        std::vector<Picture> pictures;
        for (int i = 0; i < kSavers; ++i) pictures.push_back(painted(64, 48, i + 1));
        std::vector<std::string> names(kSavers);
        std::barrier together(kSavers);
        std::vector<std::thread> savers;
        for (int i = 0; i < kSavers; ++i)
            savers.emplace_back([&, i] {
                together.arrive_and_wait();
                names[i] = save_under_free_name(pictures[i], folder, generic, false);
            });
        for (std::thread& t : savers) t.join();
        std::vector<std::string> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
        EXPECT_EQ(test::names(folder), sorted);
        const std::string base = generic.substr(0, generic.find('.')),
                          extension = generic.substr(generic.find('.'));
        for (int i = 0; i < kSavers; ++i) {
            std::string expected = base;
            if (i > 0) expected.append("_").append(std::to_string(i));
            expected.append(extension);
            EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
            EXPECT_TRUE(read_picture(folder + "/" + names[i], 0) == pictures[i]) << names[i];
        }
    }
}

// The last part of the generic name alone: no name climbs out of the folder.
TEST(ClassFolder, TheNameStaysInTheFolder) {
    test::TempDir dir;
    const std::string folder = dir.file("class");
    const Picture p = painted(8, 8, 3);
    EXPECT_EQ(save_under_free_name(p, folder, "../../escape.bmp", false), "escape.bmp");
    EXPECT_EQ(save_under_free_name(p, folder, "/etc/escape.bmp", false), "escape_1.bmp");
    EXPECT_EQ(save_under_free_name(p, folder, "noextension", false), "noextension.bmp");
    EXPECT_EQ(save_under_free_name(p, folder, "..", false), "image.bmp");
    EXPECT_EQ(test::names(folder), (std::vector<std::string>{"escape.bmp", "escape_1.bmp",
                                                             "image.bmp", "noextension.bmp"}));
    EXPECT_EQ(test::names(dir.path()), std::vector<std::string>{"class"});
    EXPECT_THROW(save_under_free_name(p, folder, "notes.txt", false), Error);
    EXPECT_THROW(save_under_free_name(p, dir.file("missing/deeper"), "a.bmp", false), Error);
}

// The file the package installs: nothing set as it is; every key's line, once its "#" goes,
// a value the program reads, the defaults where there is one.
TEST(Configuration, TheInstalledFileIsEveryKeyAtItsDefault) {
    const std::string installed = VELIMO_SYSTEM_CONFIGURATION;
    Configuration c = read_configuration(installed, "", {}, "bob");
    EXPECT_TRUE(c.reports.empty()) << all_reports(c);
    EXPECT_EQ(c.quit, Configuration{}.quit);
    EXPECT_EQ(c.pictures, "");

    std::string text = test::contents(installed), uncommented;
    std::set<std::string> keys;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.size() > 1 && line[0] == '#' && line[1] != ' ' &&
            line.find(" = ") != std::string::npos) {
            line.erase(0, 1);
            keys.insert(line.substr(0, line.find(' ')));
        }
        uncommented += line + "\n";
    }
    std::set<std::string> every(configuration_keys.begin(), configuration_keys.end());
    every.insert("locked");
    EXPECT_EQ(keys, every);
    test::TempDir dir;
    test::write(dir.file("velimo.conf"), uncommented);
    c = read_configuration(dir.file("velimo.conf"), "", {}, "bob");
    EXPECT_TRUE(c.reports.empty()) << all_reports(c);
    const Configuration defaults;
    EXPECT_EQ(c.quit, defaults.quit);
    EXPECT_EQ(c.sound, defaults.sound);
    EXPECT_EQ(c.print, defaults.print);
    EXPECT_EQ(c.print_delay, defaults.print_delay);
    EXPECT_EQ(c.start_blank, defaults.start_blank);
    EXPECT_EQ(c.window, WindowMode::full_screen);
    EXPECT_EQ(c.panel, defaults.panel);
}
