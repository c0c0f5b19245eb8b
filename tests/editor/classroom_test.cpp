// SPDX-License-Identifier: GPL-3.0-or-later
// The editor under a grown-up's configuration: quitting only with Shift+Ctrl+Escape, saving
// into the class folder without a dialog, opening from there only, the melody key silent,
// printing off or spaced out; and the whole road as real users, with the system's file locking
// keys that the user's file and the options try to change.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/text.h"
#include "editor/editor.h"
#include "editor/replay.h"
#include "formats/picture_files.h"
#include "panel/keyboard.h"
#include "storage/configuration.h"
#include "support/fake_platform.h"
#include "support/private_space.h"
#include "support/temp_dir.h"

using namespace velimo;

namespace {

constexpr Modifiers kNone{}, kShiftCtrl{true, false, true};
const std::string kNote = "Un adulte quitte Velimo avec Maj+Ctrl+Échap.";

struct Classroom {
    test::TempDir dir;
    test::FakePlatform pf;
    Editor e;
    explicit Classroom(Configuration c) : e(pf, EditorMode::live, std::move(c)) {
        e.parts().history.in_background = false;
        pf.directory = dir.path();
        pf.width = 320;
        pf.height = 240;
        e.start();
        e.on_activation();
    }
};

Configuration class_rules(const std::string& folder) {
    Configuration c;
    c.quit = false;
    c.pictures = folder;
    return c;
}

}  // namespace

// Escape, F12, "Quitter" and the window's closing only say how a grown-up quits; Shift+Ctrl+
// Escape asks, and a yes ends the program.
TEST(Classroom, OnlyAGrownUpQuits) {
    test::TempDir folder;
    Classroom room(class_rules(folder.file("class")));
    Editor& e = room.e;
    e.key_down(keys::escape, kNone);
    e.key_down(keys::f12, kNone);
    e.user_click(e.controls().quit_button);
    e.ask_to_quit();  // the window's closing
    EXPECT_TRUE(room.pf.questions.empty());
    EXPECT_EQ(room.pf.ends, 0);
    EXPECT_EQ(room.pf.notes, std::vector<std::string>(4, kNote));
    EXPECT_TRUE(room.pf.messages.empty());

    room.pf.answers = {false, true};
    e.key_down(keys::escape, kShiftCtrl);
    EXPECT_EQ(room.pf.questions, std::vector<std::string>{"Confirmation: Quitter ?"});
    EXPECT_EQ(room.pf.ends, 0);
    e.key_down(keys::escape, kShiftCtrl, true);  // a held key asks no more
    EXPECT_EQ(room.pf.questions.size(), 1u);
    e.key_down(keys::escape, kShiftCtrl);
    EXPECT_EQ(room.pf.questions.size(), 2u);
    EXPECT_EQ(room.pf.ends, 1);
}

TEST(Classroom, WithoutRulesEscapeAsksAsEver) {
    Classroom room{Configuration{}};
    room.pf.answers = {false};
    room.e.key_down(keys::escape, kNone);
    EXPECT_EQ(room.pf.questions, std::vector<std::string>{"Confirmation: Quitter ?"});
    EXPECT_TRUE(room.pf.notes.empty());
}

// "Sauve" writes the next free names into the folder, with no dialog and a note naming each;
// the settings file's own directory gives way to the folder.
TEST(Classroom, SauveWritesTheNextFreeNamesWithoutADialog) {
    test::TempDir folder;
    const std::string class_folder = folder.file("class");
    std::filesystem::create_directory(class_folder);
    test::write(class_folder + "/image.bmp", "someone else's");
    Classroom room(class_rules(class_folder));
    Editor& e = room.e;
    EXPECT_EQ(e.controls().directory_label.caption(), class_folder + "/");
    e.user_click(e.controls().save_button);
    e.draw({10, 10}, {200, 100}, PenMode::copy, colours::red);
    e.user_click(e.controls().save_button);
    EXPECT_TRUE(room.pf.saves.empty());
    EXPECT_TRUE(room.pf.messages.empty());
    EXPECT_EQ(test::names(class_folder),
              (std::vector<std::string>{"image.bmp", "image_1.bmp", "image_2.bmp"}));
    EXPECT_EQ(test::contents(class_folder + "/image.bmp"), "someone else's");
    EXPECT_TRUE(read_picture(class_folder + "/image_2.bmp", 0) == e.picture());
    EXPECT_FALSE(read_picture(class_folder + "/image_1.bmp", 0) == e.picture());
    ASSERT_EQ(room.pf.notes.size(), 2u);
    EXPECT_NE(room.pf.notes[0].find("image_1.bmp"), std::string::npos) << room.pf.notes[0];
    EXPECT_NE(room.pf.notes[1].find("image_2.bmp"), std::string::npos) << room.pf.notes[1];
    EXPECT_EQ(e.controls().directory_label.caption(), class_folder + "/");
}

// "Ouvrir" shows the folder's pictures in the gallery, newest first, links and hidden files
// left out; it opens the one chosen, and refuses one elsewhere.
TEST(Classroom, OuvrirOpensFromTheGalleryOfTheFolder) {
    test::TempDir folder;
    const std::string class_folder = folder.file("class");
    std::filesystem::create_directory(class_folder);
    Picture inside(40, 30);
    inside.set_pixel(3, 4, colours::red);
    write_picture(inside, class_folder + "/mine.bmp", false);
    write_picture(inside, class_folder + "/older.png", false);
    test::write(class_folder + "/.velimo-abcdef", "a temporary");
    Picture outside(40, 30);
    outside.set_pixel(5, 5, colours::navy);
    write_picture(outside, folder.file("elsewhere.bmp"), false);
    std::filesystem::create_symlink(folder.file("elsewhere.bmp"), class_folder + "/link.bmp");
    const timespec older[2] = {{1000, 0}, {1000, 0}}, newer[2] = {{2000, 0}, {2000, 0}};
    ::utimensat(AT_FDCWD, (class_folder + "/older.png").c_str(), older, 0);
    ::utimensat(AT_FDCWD, (class_folder + "/mine.bmp").c_str(), newer, 0);
    Classroom room(class_rules(class_folder));
    Editor& e = room.e;
    room.pf.gallery_answers = {std::nullopt, folder.file("elsewhere.bmp"),
                               class_folder + "/mine.bmp"};
    const Picture before = e.picture();
    e.user_click(e.controls().open_button);  // closed
    e.user_click(e.controls().open_button);  // a file elsewhere
    EXPECT_TRUE(e.picture() == before);
    ASSERT_EQ(room.pf.messages.size(), 1u);
    EXPECT_NE(room.pf.messages[0].find(class_folder), std::string::npos);
    e.user_click(e.controls().open_button);
    EXPECT_EQ(e.picture().pixel(3, 4), colours::red);
    EXPECT_TRUE(room.pf.openings.empty());  // no file dialog
    ASSERT_EQ(room.pf.galleries.size(), 3u);
    EXPECT_EQ(room.pf.galleries[0],
              (std::vector<std::string>{class_folder + "/mine.bmp", class_folder + "/older.png"}));
}

// The melody key plays nothing and says nothing; printing off, or spaced out.
TEST(Classroom, NoSoundNoPrintOrAPrintNowAndThen) {
    Configuration quiet;
    quiet.sound = false;
    quiet.print = false;
    Classroom room(quiet);
    room.pf.print_answers = {true};
    room.e.key_down(keys::letter_m, kNone);
    room.e.key_down(keys::letter_p, Modifiers{false, false, true});
    EXPECT_TRUE(room.pf.output.buffers.empty());
    EXPECT_EQ(room.pf.output.openings, 0);
    EXPECT_EQ(room.pf.print_dialogs, 0);
    EXPECT_TRUE(room.pf.messages.empty());
    EXPECT_TRUE(room.pf.notes.empty());

    Configuration spaced;
    spaced.print_delay = 600;
    Classroom other(spaced);
    other.e.key_down(keys::letter_p, Modifiers{false, false, true});
    other.e.key_down(keys::letter_p, Modifiers{false, false, true});
    EXPECT_EQ(other.pf.print_dialogs, 1);
    ASSERT_EQ(other.pf.notes.size(), 1u);
    EXPECT_NE(other.pf.notes[0].find("600 s"), std::string::npos) << other.pf.notes[0];
}

// A replay of a classroom's drawing takes the same road: its checkpoint holds the rules.
TEST(Classroom, AReplayKnowsTheRules) {
    test::TempDir folder;
    Classroom room(class_rules(folder.file("class")));
    Editor& e = room.e;
    e.on_press(MouseButton::left, 20, 20);
    e.on_move(120, 90);
    e.on_release(MouseButton::left, 120, 90);
    e.key_down(keys::escape, kNone);
    e.user_click(e.controls().save_button);
    e.on_press(MouseButton::left, 200, 20);
    e.on_move(100, 200);
    e.on_release(MouseButton::left, 100, 200);
    Replay replay(e.journal().bytes());
    replay.to_end();
    EXPECT_TRUE(replay.picture() == e.picture());
    // A replay's editor takes the rules from the drawing's checkpoint.
    test::FakePlatform other;
    Editor replaying(other, EditorMode::replay);
    replaying.restore(e.checkpoint(), 1 << 14);
    EXPECT_FALSE(replaying.configuration().quit);
    EXPECT_EQ(replaying.configuration().pictures, folder.file("class"));
    EXPECT_TRUE(replaying.configuration().sound);
    // A state written before the rules existed (without them at its end) still restores.
    Classroom plain{Configuration{}};
    std::string old_state = plain.e.checkpoint();
    // The panel's mode and its switch after the rules (two numbers of one byte each), then the
    // three rules: two flags of one byte and the empty folder's length.
    old_state.resize(old_state.size() - 2 - 3);
    Editor old(other, EditorMode::replay);
    EXPECT_NO_THROW(old.restore(old_state, 1 << 14));
    EXPECT_TRUE(old.configuration().quit);
}

// The panel's mode is the checkpoint's: a replay of a simple panel ignores the pen modes' keys
// as the drawing did; a state written before the modes existed is in words.
TEST(Classroom, AReplayKnowsThePanelsMode) {
    Configuration simple;
    simple.panel = PanelMode::simple;
    Classroom room{simple};
    Editor& e = room.e;
    ASSERT_EQ(e.controls().mode(), PanelMode::simple);
    test::FakePlatform other;
    Editor replaying(other, EditorMode::replay);
    replaying.restore(e.checkpoint(), 1 << 14);
    EXPECT_EQ(replaying.controls().mode(), PanelMode::simple);
    EXPECT_FALSE(replaying.controls().pen_mode_list.visible());
    Classroom plain{Configuration{}};
    std::string old_state = plain.e.checkpoint();
    old_state.resize(old_state.size() - 2);
    Editor old(other, EditorMode::replay);
    EXPECT_NO_THROW(old.restore(old_state, 1 << 14));
    EXPECT_EQ(old.controls().mode(), PanelMode::words);
}

// As real users: the system's file (root's) sets the class's rules and locks two of them; the
// user's file and the options try to change them, and change a key that is not locked.
TEST(ClassroomAsUsers, TheSystemsLocksHoldAgainstTheUsersFileAndOptions) {
    VELIMO_REQUIRE_PRIVATE_SPACE();
    test::TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    const std::string etc = dir.file("etc"), home = dir.file("home"), program = dir.file("prog/"),
                      classes = dir.file("classes");
    std::filesystem::create_directories(etc + "/velimo");
    test::write(etc + "/velimo/velimo.conf",
                "# Mrs Martin's class\n"
                "quit = no\n"
                "pictures = " +
                    classes +
                    "/%u\n"
                    "locked = quit, pictures\n"
                    "print-delay = ten\n"
                    "sound = yes\n");
    std::filesystem::create_directories(home + "/.config/velimo");
    test::write(home + "/.config/velimo/velimo.conf", "quit = yes\nsound = no\n");
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(classes);
    ::chmod(classes.c_str(), 01777);
    for (const std::string& p : {home, home + "/.config", home + "/.config/velimo",
                                 home + "/.config/velimo/velimo.conf", program})
        ASSERT_EQ(::chown(p.c_str(), test::kUserA, test::kUserA), 0) << p;
    const int status = test::in_a_child([&] {
        if (!test::enter_private_space() || !test::name_the_users(dir.path())) return 1;
        if (!test::become(test::kUserA, test::kUserA)) return 2;
        ::setenv("XDG_CONFIG_DIRS", etc.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        Configuration c = read_configuration({{"pictures", "/tmp"}});
        const std::string folder = classes + "/velimo-a";
        if (c.quit || c.pictures != folder) return 3;
        if (c.sound) return 4;  // not locked: the user's file changes it
        if (c.reports.size() != 3) return 5;
        const std::string user_file = home + "/.config/velimo/velimo.conf";
        if (c.reports[0].find(etc + "/velimo/velimo.conf:5") == std::string::npos) return 6;
        if (c.reports[1].find(user_file + ":1") == std::string::npos) return 7;
        if (c.reports[2].find("--pictures") == std::string::npos) return 8;
        test::FakePlatform pf;
        pf.directory = program;
        pf.width = 320;
        pf.height = 240;
        Editor e(pf, EditorMode::live, std::move(c));
        e.parts().history.in_background = false;
        e.start();
        e.on_activation();
        e.key_down(keys::escape, kNone);
        if (!pf.questions.empty() || pf.ends != 0 || pf.notes.size() != 1) return 9;
        e.user_click(e.controls().save_button);
        e.user_click(e.controls().save_button);
        if (!pf.saves.empty() || !pf.messages.empty()) return 10;
        if (test::names(folder) != std::vector<std::string>{"image.bmp", "image_1.bmp"}) return 11;
        struct stat s {};
        if (::stat((folder + "/image_1.bmp").c_str(), &s) != 0 || s.st_uid != test::kUserA)
            return 12;
        pf.answers = {true};
        e.key_down(keys::escape, kShiftCtrl);
        if (pf.questions != std::vector<std::string>{"Confirmation: Quitter ?"} || pf.ends != 1)
            return 13;
        return 0;
    });
    EXPECT_EQ(status, 0);
}

// The panel's switch: words to pictures and back, the panel laid out again at its home; the
// simple panel and a locked mode have no switch, and a switch there changes nothing.
TEST(Classroom, ThePanelsSwitch) {
    const struct {
        PanelMode start;
        bool locked;
        PanelMode after;
    } cases[] = {
        {PanelMode::words, false, PanelMode::pictures},
        {PanelMode::pictures, false, PanelMode::words},
        {PanelMode::simple, false, PanelMode::simple},
        {PanelMode::words, true, PanelMode::words},
        {PanelMode::pictures, true, PanelMode::pictures},
    };
    for (const auto& c : cases) {
        Configuration rules;
        rules.panel = c.start;
        rules.panel_locked = c.locked;
        Classroom room{rules};
        PanelControls& p = room.e.controls();
        const int height = p.tool_panel.height();
        EXPECT_EQ(p.panel_switch.visible(), !c.locked && c.start != PanelMode::simple);
        room.e.switch_panel();
        EXPECT_EQ(p.mode(), c.after) << int(c.start) << c.locked;
        EXPECT_EQ(p.tool_panel.height() != height, c.after != c.start);
        // Docked at the bottom of the client area, whatever its height.
        EXPECT_EQ(p.tool_panel.top() + p.tool_panel.height(), p.client_height());
        room.e.switch_panel();
        EXPECT_EQ(p.mode(), c.start);
        EXPECT_EQ(p.tool_panel.height(), height);
    }
}
