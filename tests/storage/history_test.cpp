// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/error.h"
#include "formats/bmp.h"
#include "panel/keyboard.h"
#include "support/editor_fixture.h"
#include "support/pictures.h"
#include "support/private_space.h"
#include "support/privileges.h"
#include "support/temp_dir.h"

namespace velimo {
namespace {

using test::contents;
using test::write;

class PictureHistory : public test::EditorFixture {
protected:
    void SetUp() override { start(64, 48); }
    // A test's look at the box goes with the test's own variables.
    void TearDown() override { pf.on_message = nullptr; }
    // w: a snapshot (the picture marked with its number first), b: back, f: forward.
    void play(const std::string& ops) {
        for (char op : ops) {
            if (op == 'w') {
                e.parts().image.set_pixel(0, 0, static_cast<Colour>(++snapshots_));
                e.parts().history.snapshot();
            } else if (op == 'b') {
                e.parts().history.previous();
            } else {
                e.parts().history.next();
            }
        }
    }
    Colour mark() const { return e.picture().pixel(0, 0); }
    std::pair<int, int> counters() { return {e.parts().history.current, e.parts().history.last}; }
    int snapshots_ = 0;
};

TEST_F(PictureHistory, FirstSnapshotWritesTheFirstFileAndTheLabels) {
    play("w");
    EXPECT_EQ(counters(), std::make_pair(0, 0));
    EXPECT_EQ(e.parts().history.current_file, dir.file("~100.bmp"));
    EXPECT_FALSE(contents(dir.file("~100.bmp")).empty());
    EXPECT_EQ(e.controls().counters_before_trace.caption(), "-1/-1");
    EXPECT_EQ(e.controls().counters_after_trace.caption(), " -> 0/0");
    EXPECT_EQ(e.controls().history_file_trace.caption(), "save " + dir.file("~100.bmp"));
    play("b");
    EXPECT_EQ(e.controls().counters_before_trace.caption(), "0/0");
    EXPECT_EQ(e.controls().counters_after_trace.caption(), "!! -> 0/0");
}

struct StepCase {
    const char* preparation;
    const char* step;
    std::vector<std::pair<int, int>> counters;  // after each step
    std::vector<Colour> marks;                  // the picture shown after each step
};

TEST_F(PictureHistory, CounterSequences) {
    const std::vector<StepCase> cases = {
        {"www", "bbbb", {{1, 2}, {0, 2}, {2, 2}, {1, 2}}, {2, 1, 3, 2}},
        {"www", "f", {{0, 2}}, {1}},
        {"wwwwwbb", "wfff", {{3, 5}, {4, 5}, {5, 5}, {0, 5}}, {6, 5, 5, 1}},
    };
    for (const auto& c : cases) {
        test::TempDir d;
        e.parts().history.directory = d.path();
        e.parts().history.current = e.parts().history.last = -1;
        snapshots_ = 0;
        play(c.preparation);
        for (std::size_t i = 0; i < c.counters.size(); ++i) {
            play(std::string(1, c.step[i]));
            EXPECT_EQ(counters(), c.counters[i]) << c.preparation << " + " << c.step << " #" << i;
            EXPECT_EQ(mark(), c.marks[i]) << c.preparation << " + " << c.step << " #" << i;
        }
    }
}

TEST_F(PictureHistory, TheEleventhSnapshotOverwritesTheFirstFile) {
    play("wwwwwwwwww");
    EXPECT_EQ(counters(), std::make_pair(9, 9));
    play("w");
    EXPECT_EQ(counters(), std::make_pair(0, 9));
    EXPECT_EQ(read_bmp(e.parts().history.file(0)).pixel(0, 0), 11u);
    EXPECT_EQ(read_bmp(e.parts().history.file(9)).pixel(0, 0), 10u);
}

TEST_F(PictureHistory, SteppingBeforeAnySnapshot) {
    Picture old_picture(64, 48, colours::red);
    write_bmp(old_picture, dir.file("~100.bmp"));  // left by an earlier run
    play("b");
    EXPECT_EQ(counters(), std::make_pair(-1, -1));
    EXPECT_EQ(e.parts().history.current_file, dir.file("~99.bmp"));
    EXPECT_EQ(test::span_count(e.parts().image, colours::black), 64 * 48);
    play("f");
    EXPECT_EQ(counters(), std::make_pair(0, -1));
    EXPECT_EQ(test::span_count(e.parts().image, colours::red), 64 * 48);
    play("w");
    EXPECT_EQ(counters(), std::make_pair(1, 0));
}

// The undo history an earlier run left, taken up at start-up: its newest file by modification time
// (between equal times, the last of a run in the history's order) is the current picture, the
// first step back shows it, and the next snapshot comes after it.
TEST_F(PictureHistory, TheUndoHistoryIsTakenUpWhereItStands) {
    struct File {
        int index;
        long time;             // seconds; 0 for something that is not a regular file
        const char* odd = "";  // "directory", "link" (to ~100.bmp), "fifo"
    };
    struct Case {
        const char* name;
        std::vector<File> files;
        int current, last;
        int second_back;  // the picture the second step back shows (-1: none)
    };
    const std::vector<Case> cases = {
        {"three strokes", {{0, 1000}, {1, 2000}, {2, 3000}}, 2, 2, 1},
        {"a full history, wrapped",
         {{0, 5000},
          {1, 6000},
          {2, 7000},
          {3, 8000},
          {4, 1400},
          {5, 1500},
          {6, 1600},
          {7, 1700},
          {8, 1800},
          {9, 1900}},
         3,
         9,
         2},
        {"one second for three files", {{0, 1000}, {1, 1000}, {2, 1000}}, 2, 2, 1},
        {"one second across the wrap",
         {{0, 9000},
          {1, 9000},
          {2, 100},
          {3, 200},
          {4, 300},
          {5, 400},
          {6, 500},
          {7, 600},
          {8, 9000},
          {9, 9000}},
         1,
         9,
         0},
        {"all ten at once",
         {{0, 7}, {1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}, {8, 7}, {9, 7}},
         9,
         9,
         8},
        {"a file missing", {{0, 1000}, {1, 2000}, {3, 500}}, 1, 3, 0},
        {"odd files are missing ones",
         {{0, 1000}, {1, 2000}, {3, 0, "directory"}, {4, 0, "link"}, {5, 0, "fifo"}},
         1,
         1,
         0},
        {"nothing there", {}, -1, -1, -1},
    };
    History& h = e.parts().history;
    for (const Case& c : cases) {
        test::TempDir d;
        h.directory = d.path();
        for (const File& f : c.files) {
            const std::string path = h.file(f.index);
            const std::string odd = f.odd;
            if (odd == "directory") {
                ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
            } else if (odd == "link") {
                std::filesystem::create_symlink(d.file("~100.bmp"), path);
            } else if (odd == "fifo") {
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            } else {
                Picture p(64, 48, colours::black);
                p.set_pixel(0, 0, static_cast<Colour>(100 + f.index));
                write_bmp(p, path);
                const timespec times[2] = {{f.time, 0}, {f.time, 0}};
                ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
            }
        }
        // The odd ones are the newest of all.
        for (const File& f : c.files) {
            if (std::string(f.odd).empty()) continue;
            const std::string path = h.file(f.index);
            const timespec times[2] = {{99999, 0}, {99999, 0}};
            ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
        }
        h.reset();
        e.parts().sheet.new_picture(64, 48);  // as at start-up: no step of the history
        h.take_up();
        EXPECT_EQ(counters(), std::make_pair(c.current, c.last)) << c.name;
        // Nothing drawn onto the picture yet: the first step back shows the newest.
        EXPECT_EQ(mark(), colours::black) << c.name;
        play("b");
        EXPECT_EQ(counters().first, c.current < 0 ? -1 : c.current) << c.name;
        EXPECT_EQ(mark(), c.current < 0 ? colours::black : Colour(100 + c.current)) << c.name;
        play("b");
        EXPECT_EQ(mark(), c.second_back < 0 ? colours::black : Colour(100 + c.second_back))
            << c.name;
        // Drawing on after a new start: the next picture after the newest, the older ones kept.
        e.parts().sheet.new_picture(64, 48);
        h.reset();
        h.take_up();
        play("w");
        EXPECT_EQ(counters().first, (c.current + 1) % 10) << c.name;
        EXPECT_EQ(read_bmp(h.file((c.current + 1) % 10)).pixel(0, 0), mark()) << c.name;
        if (c.current < 0) continue;
        EXPECT_EQ(read_bmp(h.file(c.current)).pixel(0, 0), Colour(100 + c.current)) << c.name;
        play("b");
        EXPECT_EQ(mark(), Colour(100 + c.current)) << c.name;
    }
}

// A new picture (E, "nouveau", "nouveau blanc") is a step of the history as a stroke is: the
// step back right after it gives the drawing it cleared, whole; a step forward the new
// picture again. A picture with nothing drawn on it takes no place in the undo history.
TEST_F(PictureHistory, ANewPictureIsAStepOfTheHistory) {
    struct Case {
        const char* name;
        std::function<void()> clear;
        Colour cleared_to;
    };
    const std::vector<Case> cases = {
        {"E", [&] { e.key_down(keys::letter_e, {}); }, colours::black},
        {"keypad 5", [&] { e.key_down(keys::keypad_5, {}); }, colours::black},
        {"nouveau", [&] { e.user_click(e.controls().new_black_button); }, colours::black},
        {"nouveau blanc", [&] { e.user_click(e.controls().new_white_button); }, colours::white},
    };
    e.controls().symmetry_choice.click_select(Symmetry::single);
    for (const Case& c : cases) {
        e.user_click(e.controls().new_black_button);
        const std::pair<int, int> before = counters();
        // Stroke A, then stroke B.
        e.on_press(MouseButton::left, 5, 5);
        e.on_move(40, 5);
        e.on_release(MouseButton::left, 40, 5);
        const Picture a = e.picture();
        e.on_press(MouseButton::left, 5, 30);
        e.on_move(40, 30);
        e.on_release(MouseButton::left, 40, 30);
        const Picture a_and_b = e.picture();
        ASSERT_FALSE(a_and_b == a) << c.name;
        c.clear();
        ASSERT_TRUE(e.picture().filled_with(c.cleared_to)) << c.name;
        EXPECT_EQ(counters().first, (before.first + 3) % 10) << c.name;
        e.key_down(keys::f8, {});
        EXPECT_TRUE(e.picture() == a_and_b) << c.name;
        e.key_down(keys::f8, {});
        EXPECT_TRUE(e.picture() == a) << c.name;
        e.key_down(keys::f9, {});
        e.key_down(keys::f9, {});
        EXPECT_TRUE(e.picture().filled_with(c.cleared_to)) << c.name;
    }
    // A picture with nothing on it cleared again: no step.
    e.user_click(e.controls().new_white_button);
    const std::pair<int, int> blank = counters();
    e.key_down(keys::letter_e, {});
    e.user_click(e.controls().new_white_button);
    EXPECT_EQ(counters(), blank);
}

TEST_F(PictureHistory, PicturesReadBackPixelForPixel) {
    const Picture original = test::random_picture(64, 48, 5);
    e.parts().image.draw(0, 0, original);
    e.parts().history.snapshot();
    e.parts().image.set_brush_colour(colours::white);
    e.parts().image.fill_rect({0, 0, 64, 48});
    e.parts().history.previous();
    EXPECT_EQ(test::differences(e.parts().image, original), 0);
    // A smaller stored picture covers only the top-left part.
    write_bmp(Picture(10, 6, colours::aqua), e.parts().history.file(0));
    e.parts().image.fill_rect({0, 0, 64, 48});
    e.controls().next_button.click();
    EXPECT_EQ(test::span_count(e.parts().image, colours::aqua), 60);
    EXPECT_EQ(e.parts().image.pixel(9, 5), colours::aqua);
    EXPECT_EQ(e.parts().image.pixel(10, 5), colours::white);
    EXPECT_EQ(e.parts().image.width(), 64);
}

std::string bmp_bytes(int w, int h) {
    const auto v = encode_bmp(Picture(w, h, colours::green));
    return std::string(v.begin(), v.end());
}

TEST_F(PictureHistory, FilesThatAreNotReadableBmpsChangeNothing) {
    std::string huge = bmp_bytes(4, 4);
    const std::int32_t side = 100000;
    huge.replace(18, 4, reinterpret_cast<const char*>(&side), 4);
    huge.replace(22, 4, reinterpret_cast<const char*>(&side), 4);
    std::string depth = bmp_bytes(4, 4);
    depth[28] = 7;  // 7 bits per pixel
    std::string offset = bmp_bytes(4, 4);
    offset[10] = char(0xF0);  // pixels said to start beyond the end of the file
    offset[11] = char(0xFF);
    // The message of old, then the history's file and what is wrong with it.
    const std::string file = dir.file("~100.bmp");
    auto bad = [&](const std::string& why) {
        return "Image bitmap incorrecte : le fichier " + file + " " + why;
    };
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(40, '\0')},
        {"truncated", bmp_bytes(64, 48).substr(0, 2000)},
        {"100000 x 100000", huge},
        {"bad depth", depth},
        {"bad offset", offset},
        {"empty", ""},
    };
    const std::vector<std::string> messages = {
        bad("n'est pas une image BMP mais une image PNG."),
        bad("est tronqué."),
        "Image trop grande (maximum 16384 × 16384) : le fichier " + file +
            " a 100000 × 100000 pixels.",
        bad("est abîmé."),
        bad("est tronqué."),
        bad("est vide."),
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const auto& [name, bytes] = cases[k];
        write(file, bytes);
        e.parts().image.set_pixel(3, 3, colours::red);
        e.parts().history.current = -1;
        try {
            e.parts().history.next();
            ADD_FAILURE() << name << " was read";
        } catch (const Error& err) {
            EXPECT_EQ(std::string(err.what()), messages[k]) << name;
        }
        EXPECT_EQ(e.parts().image.pixel(3, 3), colours::red) << name;
        EXPECT_EQ(test::span_count(e.parts().image, colours::black), 64 * 48 - 1) << name;
    }
}

// The release's own work is done first (the stroke over, a new random pen colour, the
// auto-hide armed); the picture that could not be written is reported after it, once.
TEST_F(PictureHistory, AReleaseWhoseSnapshotFailsEndsTheStrokeThenReportsTheFailureOnce) {
    e.controls().symmetry_choice.click_select(Symmetry::single);
    e.parts().history.directory = dir.file("absent/");
    const Colour before = e.parts().colours.pen;
    e.parts().auto_hide.disarm();
    ASSERT_FALSE(e.parts().auto_hide.armed);
    struct Seen {
        bool held, armed;
        Colour pen;
    };
    std::vector<Seen> seen;  // when the box shows
    pf.on_message = [&](const std::string&) {
        seen.push_back(
            {e.parts().mouse_stroke.stroke_held, e.parts().auto_hide.armed, e.parts().colours.pen});
    };
    e.on_press(MouseButton::left, 10, 10);
    e.on_move(20, 10);
    EXPECT_TRUE(pf.messages.empty());
    EXPECT_NO_THROW(e.on_release(MouseButton::left, 20, 10));
    EXPECT_EQ(pf.messages, std::vector<std::string>{
                               "Impossible de créer le fichier " + dir.file("absent/~100.bmp") +
                               " : le répertoire " + dir.file("absent") + " n'existe pas."});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].held);
    EXPECT_TRUE(seen[0].armed);
    EXPECT_NE(seen[0].pen, before);
    EXPECT_FALSE(e.parts().mouse_stroke.stroke_held);
    EXPECT_NE(e.parts().colours.pen, before);
    EXPECT_TRUE(e.parts().auto_hide.armed);
    // A move without a button draws nothing, and reports nothing again.
    const Picture image = e.parts().image;
    e.on_move(60, 40);
    EXPECT_EQ(test::differences(e.parts().image, image), 0);
    EXPECT_EQ(pf.messages.size(), 1u);
}

TEST_F(PictureHistory, AFailedSnapshotLeavesTheHistoryInStep) {
    // A full disk, then space freed: the undo history goes on from the last picture written, and
    // stepping reaches every picture of this run.
    VELIMO_REQUIRE_PRIVATE_SPACE();
    const int r = test::in_a_child([&] {
        if (!test::enter_private_space() || !test::mount_tmpfs(dir.path(), "size=256k")) return 10;
        play("www");  // marks 1, 2, 3 at indexes 0, 1, 2
        if (!e.parts().history.unreported().empty()) return 17;
        test::fill_blocks(dir.file("plein"));
        play("w");  // mark 4: the disk is full, which waits to be reported
        if (e.parts().history.unreported() != "Impossible de créer le fichier " +
                                                  dir.file("~103.bmp") +
                                                  " : il n'y a plus de place sur le disque.")
            return 11;
        if (counters() != std::make_pair(2, 2)) return 12;
        ::unlink(dir.file("plein").c_str());
        play("w");  // mark 5, at index 3
        if (counters() != std::make_pair(3, 3)) return 13;
        if (!e.parts().history.unreported().empty()) return 18;
        const std::vector<Colour> expected_ones = {3, 2, 1, 5, 3};  // back 4 times
        for (Colour m : expected_ones) {
            play("b");
            if (mark() != m) return 14;
        }
        play("f");  // from index 2
        if (mark() != 5) return 15;
        play("f");
        return mark() == 1 ? 0 : 16;
    });
    EXPECT_EQ(r, 0);
}

// The history itself reports nothing to the user: the text waits in unreported() for the editor,
// once.
TEST_F(PictureHistory, ASnapshotThatCannotBeWrittenIsReportedAndKeepsTheOldFile) {
    e.parts().history.directory = dir.file("absent/");
    EXPECT_NO_THROW(e.parts().history.snapshot());
    EXPECT_EQ(e.parts().history.unreported(),
              "Impossible de créer le fichier " + dir.file("absent/~100.bmp") +
                  " : le répertoire " + dir.file("absent") + " n'existe pas.");
    EXPECT_EQ(e.parts().history.unreported(), "");
    EXPECT_TRUE(pf.messages.empty());
    // The counters move only once a picture is written; the file looked for is traced.
    EXPECT_EQ(counters(), std::make_pair(-1, -1));
    EXPECT_EQ(e.controls().history_file_trace.caption(), "save " + dir.file("absent/~100.bmp"));
    EXPECT_EQ(e.controls().counters_after_trace.caption(), " -> -1/-1");

    // In a read-only directory the picture already there stays whole.
    e.parts().history.directory = dir.path();
    e.parts().history.current = e.parts().history.last = -1;
    e.parts().history.snapshot();
    ASSERT_EQ(e.parts().history.unreported(), "");
    const std::string before = contents(dir.file("~100.bmp"));
    ::chmod(dir.path().c_str(), 0555);
    e.parts().history.current = -1;
    e.parts().image.set_pixel(1, 1, colours::white);
    EXPECT_EXIT(
        {
            test::without_privileges();
            e.parts().history.snapshot();
            if (e.parts().history.unreported() !=
                "Impossible de créer le fichier " + dir.file("~100.bmp"))
                ::_exit(2);
            ::_exit(contents(dir.file("~100.bmp")) == before ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---- The writer's own thread ----

std::string bmp_of(const Picture& p) {
    const auto v = encode_bmp(p);
    return std::string(v.begin(), v.end());
}

// A disk the test holds: each picture waits at its gate until the test lets it through; the
// ones the test names are then refused, the others written as the program writes them. Nothing
// waits for ever: a picture the test does not let through goes on by itself after a while,
// marked overdue (which fails the test), and the test's own wait for the pictures gives up
// after the same while, so that a fault fails the test instead of hanging it.
class HeldDisk {
public:
    static constexpr std::chrono::seconds kPatience{10};
    History::Output output() {
        return [state = state_](const Picture& image, const std::string& path) {
            std::unique_lock l(state->m);
            const int k = state->arrivals++;
            state->cv.notify_all();
            if (!state->cv.wait_for(l, kPatience, [&] { return state->allowed > k; }))
                state->overdue = true;
            const bool refuse = state->refusal.count(k) > 0;
            l.unlock();
            if (refuse) throw creation_error(path);
            write_bmp(image, path);
        };
    }
    // Lets n more pictures through.
    void leave(int n = 1000) {
        const std::lock_guard l(state_->m);
        state_->allowed += n;
        state_->cv.notify_all();
    }
    // The k-th picture (from 0) will be refused.
    void refuse(int k) {
        const std::lock_guard l(state_->m);
        state_->refusal.insert(k);
    }
    int arrivals() {
        const std::lock_guard l(state_->m);
        return state_->arrivals;
    }
    // Waits until n pictures have reached the disk's gate; false if they did not come.
    [[nodiscard]] bool wait_for_arrivals(int n) {
        std::unique_lock l(state_->m);
        return state_->cv.wait_for(l, kPatience, [&] { return state_->arrivals >= n; });
    }
    // A picture went through without the test letting it.
    bool overdue() {
        const std::lock_guard l(state_->m);
        return state_->overdue;
    }

private:
    struct State {
        std::mutex m;
        std::condition_variable cv;
        int arrivals = 0, allowed = 0;
        bool overdue = false;
        std::set<int> refusal;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

class HistoryWriter : public PictureHistory {
protected:
    void SetUp() override {
        PictureHistory::SetUp();
        e.parts().history.in_background = true;
        e.parts().history.output = disk.output();
        e.controls().symmetry_choice.click_select(Symmetry::single);
        e.controls().pen_colour_choice.click_select(ColourSource::chosen);
        e.controls().thickness_field.type_text("1");
    }
    void TearDown() override {
        PictureHistory::TearDown();
        disk.leave();
        EXPECT_FALSE(disk.overdue()) << "a picture waited at the disk's gate for nothing";
    }
    // One stroke marked with its number in the top left pixel.
    void stroke() {
        e.parts().image.set_pixel(0, 0, static_cast<Colour>(++snapshots_));
        e.on_press(MouseButton::left, 10, 10 + snapshots_);
        e.on_move(30, 12 + snapshots_);
        e.on_release(MouseButton::left, 30, 12 + snapshots_);
    }
    HeldDisk disk;
};

TEST_F(HistoryWriter, TheReleaseHandsThePictureToTheWriterAndGoesOn) {
    stroke();  // the disk holds it: the release came back all the same
    ASSERT_TRUE(disk.wait_for_arrivals(1));
    EXPECT_EQ(e.parts().history.waiting(), 1);
    EXPECT_EQ(counters(), std::make_pair(-1, -1));  // nothing written yet
    EXPECT_FALSE(e.parts().mouse_stroke.stroke_held);
    const Picture on_release = e.parts().image;
    // Drawing goes on while the writer reads the picture: it reads the picture of the release.
    e.parts().image.set_pixel(0, 0, colours::white);
    e.on_press(MouseButton::left, 5, 40);
    e.on_move(60, 40);
    disk.leave();
    e.parts().history.wait();
    EXPECT_EQ(e.parts().history.waiting(), 0);
    EXPECT_EQ(counters(), std::make_pair(0, 0));
    EXPECT_EQ(contents(dir.file("~100.bmp")), bmp_of(on_release));
    // The labels as the snapshot leaves them.
    EXPECT_EQ(e.controls().counters_before_trace.caption(), "-1/-1");
    EXPECT_EQ(e.controls().counters_after_trace.caption(), " -> 0/0");
    EXPECT_EQ(e.controls().history_file_trace.caption(), "save " + dir.file("~100.bmp"));
}

// The same strokes with the writer's thread and without it: the same files byte for byte, the
// same counters and labels.
TEST_F(HistoryWriter, PicturesAreWrittenInTheirOrderAsTheyWereWrittenBefore) {
    disk.leave();
    test::TempDir here;
    struct State {
        std::vector<std::string> files;
        std::pair<int, int> counters;
        std::string before, after, file;
    };
    auto play_all = [&](bool in_background, const std::string& directory) {
        e.parts().history.directory = directory;
        e.parts().history.in_background = in_background;
        e.parts().history.current = e.parts().history.last = -1;
        for (int i = 0; i < 13; ++i) {
            e.parts().image.draw(0, 0, test::random_picture(64, 48, static_cast<std::uint32_t>(i)));
            e.parts().history.snapshot();
            if (i == 6) {  // two steps back, and on
                e.parts().history.previous();
                e.parts().history.previous();
            }
        }
        e.parts().history.wait();
        State r;
        for (int i = 0; i < 10; ++i) r.files.push_back(contents(e.parts().history.file(i)));
        r.counters = counters();
        r.before = e.controls().counters_before_trace.caption();
        r.after = e.controls().counters_after_trace.caption();
        r.file = e.controls().history_file_trace.caption();
        return r;
    };
    const State alone = play_all(false, here.path());
    const State background = play_all(true, dir.path());
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(background.files[i].empty()) << i;
        EXPECT_TRUE(background.files[i] == alone.files[i]) << i;
    }
    EXPECT_EQ(background.counters, alone.counters);
    EXPECT_EQ(background.before, alone.before);
    EXPECT_EQ(background.after, alone.after);
    EXPECT_EQ(background.file.substr(0, 5), "save ");
}

// The failure of a picture is known at the next snapshot that takes the writer's results; it
// is reported once that release's own work is done.
TEST_F(HistoryWriter, AFailedWriteIsReportedOnceAfterTheWorkOfTheNextRelease) {
    const std::string failure = "Impossible de créer le fichier " + dir.file("~100.bmp");
    disk.refuse(0);
    stroke();  // held at the disk's gate, to be refused
    stroke();  // nothing reported: the first is not done
    disk.leave(1);
    ASSERT_TRUE(
        disk.wait_for_arrivals(2));  // the second at the gate: the writer is done with the first
    EXPECT_TRUE(pf.messages.empty());
    e.controls().auto_hide_box.click_check(true);
    e.parts().auto_hide.disarm();
    struct Seen {
        bool held, armed;
        int waiting;
    };
    std::vector<Seen> seen;  // when the box shows
    pf.on_message = [&](const std::string&) {
        seen.push_back({e.parts().mouse_stroke.stroke_held, e.parts().auto_hide.armed,
                        e.parts().history.waiting()});
    };
    stroke();
    EXPECT_EQ(pf.messages, std::vector<std::string>{failure});
    // Reported after the release's own work was done, and its picture handed over.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].held);
    EXPECT_TRUE(seen[0].armed);
    EXPECT_EQ(seen[0].waiting, 2);
    EXPECT_FALSE(e.parts().mouse_stroke.stroke_held);
    EXPECT_TRUE(e.parts().auto_hide.armed);
    EXPECT_EQ(e.parts().history.waiting(), 2);
    disk.leave();
    e.ask_to_quit();  // waits for the writer; reported once: nothing more
    EXPECT_EQ(pf.questions.size(), 1u);
    EXPECT_EQ(pf.messages.size(), 1u);
    // The counters moved only for the pictures written, from the file the refused one missed.
    EXPECT_EQ(counters(), std::make_pair(1, 1));
    EXPECT_EQ(read_bmp(dir.file("~100.bmp")).pixel(0, 0), 2u);
    EXPECT_EQ(read_bmp(dir.file("~101.bmp")).pixel(0, 0), 3u);
}

TEST_F(HistoryWriter, SeveralFailuresAreReportedTogetherAndTheHistoryStaysInStep) {
    disk.refuse(2);
    disk.refuse(3);
    for (int i = 0; i < 5; ++i) stroke();  // all held at the disk's gate
    EXPECT_TRUE(pf.messages.empty());
    std::vector<std::size_t> questions_seen;  // when the box shows
    pf.on_message = [&](const std::string&) { questions_seen.push_back(pf.questions.size()); };
    disk.leave();
    e.ask_to_quit();  // waits for the writer, reports both failures in one box, then asks
    EXPECT_EQ(pf.messages,
              std::vector<std::string>{"Impossible de créer le fichier " + dir.file("~102.bmp") +
                                       "\nImpossible de créer le fichier " + dir.file("~102.bmp")});
    EXPECT_EQ(questions_seen, std::vector<std::size_t>{0});
    EXPECT_EQ(pf.questions.size(), 1u);
    EXPECT_EQ(pf.ends, 0);
    EXPECT_EQ(counters(), std::make_pair(2, 2));
    EXPECT_EQ(read_bmp(dir.file("~100.bmp")).pixel(0, 0), 1u);
    EXPECT_EQ(read_bmp(dir.file("~101.bmp")).pixel(0, 0), 2u);
    EXPECT_EQ(read_bmp(dir.file("~102.bmp")).pixel(0, 0), 5u);
}

// Stepping, opening, saving, quitting and the sweep's own picture wait for the writer: each
// sees the undo history as every earlier picture left it. A picture that could not be written
// changes nothing of what was asked: the command acts, then the failure is reported, once; the quit
// question comes after it, so that the drawing can still be saved.
TEST_F(HistoryWriter, CommandsThatNeedTheHistoryWaitForTheWriterActAndThenReportAFailure) {
    auto after = [&] { return e.controls().counters_after_trace.caption(); };
    struct Case {
        const char* name;
        std::function<void()> command;
        std::function<bool(bool refused)> acted;  // what the command does, seen
    };
    const std::vector<Case> cases = {
        {"F8", [&] { e.key_down(keys::f8, {}); },
         [&](bool refused) {
             // From the one history picture back to it; from an empty history nowhere.
             return refused ? after() == "!! -> -1/-1" && mark() == colours::white
                            : after() == "!! -> 0/0" && mark() == 1u;
         }},
        {"F9", [&] { e.key_down(keys::f9, {}); },
         [&](bool refused) {
             return refused ? after() == " -> 0/-1" && mark() == colours::white
                            : after() == " -> 0/0" && mark() == 1u;
         }},
        {"Ouvrir", [&] { e.user_click(e.controls().open_button); },
         [&](bool) { return pf.openings.size() == 1; }},
        {"Sauve", [&] { e.user_click(e.controls().save_button); },
         [&](bool) { return pf.saves.size() == 1; }},
        {"Quitter", [&] { e.ask_to_quit(); }, [&](bool) { return pf.questions.size() == 1; }},
    };
    int k = 0;
    for (const Case& c : cases) {
        for (bool refuse : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (refuse ? ", refused" : ""));
            test::TempDir history_dir;  // no file left by an earlier case
            e.parts().history.directory = history_dir.path();
            e.parts().history.current = e.parts().history.last = -1;
            e.controls().counters_after_trace.set_caption("");
            snapshots_ = 0;
            pf.openings.clear();
            pf.saves.clear();
            pf.questions.clear();
            pf.messages.clear();
            const std::string failure =
                "Impossible de créer le fichier " + history_dir.file("~100.bmp");
            std::vector<bool> acted_when_reported;
            pf.on_message = [&](const std::string& text) {
                if (text == failure) acted_when_reported.push_back(c.acted(refuse));
            };
            stroke();  // mark 1, the only history picture when written
            if (refuse) disk.refuse(k);
            ++k;
            ASSERT_TRUE(disk.wait_for_arrivals(k));
            e.parts().image.set_pixel(0, 0, colours::white);
            // The disk lets the picture through a moment after the command started.
            std::thread later([this] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                disk.leave(1);
            });
            EXPECT_NO_THROW(c.command());
            later.join();
            EXPECT_TRUE(c.acted(refuse));
            EXPECT_EQ(counters().second, refuse ? -1 : 0);
            EXPECT_EQ(e.parts().history.waiting(), 0);
            // Reported once, after the command's own work (before the quit question), and last.
            const bool before_question = std::string(c.name) == "Quitter";
            EXPECT_EQ(std::count(pf.messages.begin(), pf.messages.end(), failure), refuse ? 1 : 0);
            EXPECT_EQ(acted_when_reported, std::vector<bool>(refuse ? 1 : 0, !before_question));
            if (refuse && !pf.messages.empty()) {
                EXPECT_EQ(pf.messages.back(), failure);
            }
        }
    }
    EXPECT_EQ(pf.ends, 0);  // no answer to the question: the program goes on
}

// The sweep's picture is written before the sweep's input ends; a picture that could not be
// written before it is reported once that picture is on the disk.
TEST_F(HistoryWriter, TheSweepsPictureIsOnTheDiskWhenTheSweepEnds) {
    disk.refuse(0);
    stroke();
    ASSERT_TRUE(disk.wait_for_arrivals(1));
    EXPECT_TRUE(pf.messages.empty());
    std::vector<bool> on_the_disk_when_reported;
    pf.on_message = [&](const std::string&) {
        on_the_disk_when_reported.push_back(e.parts().history.waiting() == 0 &&
                                            contents(dir.file("~100.bmp")) ==
                                                bmp_of(e.parts().image));
    };
    std::thread later([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        disk.leave();
    });
    EXPECT_NO_THROW(e.user_click(e.controls().sweep_button));
    later.join();
    EXPECT_EQ(pf.messages,
              std::vector<std::string>{"Impossible de créer le fichier " + dir.file("~100.bmp")});
    EXPECT_EQ(on_the_disk_when_reported, std::vector<bool>{true});
    EXPECT_EQ(e.parts().history.waiting(), 0);
    EXPECT_EQ(counters(), std::make_pair(0, 0));
    EXPECT_EQ(test::differences(read_bmp(dir.file("~100.bmp")), e.parts().image), 0);
}

// A failure already known when the sweep ends is reported after the sweep's own picture is
// written: the sweep's picture is on the disk all the same.
TEST_F(HistoryWriter, AFailureKnownBeforeTheSweepStillLeavesTheSweepsPictureOnTheDisk) {
    disk.refuse(0);
    stroke();  // refused
    stroke();  // held at the disk's gate once the first is done
    disk.leave(1);
    ASSERT_TRUE(disk.wait_for_arrivals(2));
    EXPECT_TRUE(pf.messages.empty());
    std::vector<bool> on_the_disk_when_reported;
    pf.on_message = [&](const std::string&) {
        on_the_disk_when_reported.push_back(e.parts().history.waiting() == 0 &&
                                            contents(dir.file("~101.bmp")) ==
                                                bmp_of(e.parts().image));
    };
    std::thread later([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        disk.leave();
    });
    EXPECT_NO_THROW(e.user_click(e.controls().sweep_button));
    later.join();
    EXPECT_EQ(pf.messages,
              std::vector<std::string>{"Impossible de créer le fichier " + dir.file("~100.bmp")});
    EXPECT_EQ(on_the_disk_when_reported, std::vector<bool>{true});
    EXPECT_EQ(e.parts().history.waiting(), 0);
    EXPECT_EQ(counters(), std::make_pair(1, 1));
    EXPECT_EQ(read_bmp(dir.file("~100.bmp")).pixel(0, 0), 2u);
    EXPECT_EQ(test::differences(read_bmp(dir.file("~101.bmp")), e.parts().image), 0);
}

TEST_F(HistoryWriter, ADiskFarBehindLeavesTheOldestWaitingPicturesOut) {
    stroke();  // mark 1, held at the disk's gate
    ASSERT_TRUE(disk.wait_for_arrivals(1));
    for (int i = 0; i < 12; ++i) stroke();  // marks 2 to 13 wait behind it
    disk.leave();
    e.parts().history.wait();  // nothing to say
    EXPECT_EQ(e.parts().history.waiting(), 0);
    EXPECT_EQ(disk.arrivals(), 11);
    // Marks 2 and 3 were left out; the undo history holds the last ten, the newest at index 0.
    EXPECT_EQ(counters(), std::make_pair(0, 9));
    std::vector<Colour> seen_colours;
    for (int i = 0; i < 10; ++i) {
        e.parts().history.previous();
        seen_colours.push_back(mark());
    }
    EXPECT_EQ(seen_colours, (std::vector<Colour>{12, 11, 10, 9, 8, 7, 6, 5, 4, 13}));
}

// wait() returns once every picture handed over is written, whenever it is called: also while
// the writer has just taken the last picture from its queue and not yet begun writing it. The
// window's thread calls it at every moment of the writer's round, a snapshot after another.
TEST_F(PictureHistory, AWaitAtAnyMomentOfTheWritersRoundFindsEveryPictureWritten) {
    History& h = e.parts().history;
    h.in_background = true;
    h.output = [](const Picture&, const std::string&) {};  // a disk with no delay
    constexpr int kRounds = 5000;
    int wrong = 0, first_wrong = -1;
    for (int i = 0; i < kRounds; ++i) {
        h.snapshot();
        // A few moments of the window's own work, of a length that varies, before the wait.
        for (int k = 0; k < i % 64; ++k) std::this_thread::yield();
        h.wait();
        if (h.waiting() != 0 || h.current != i % 10) {
            if (first_wrong < 0) first_wrong = i;
            ++wrong;
            h.wait();  // and on, in step again
        }
    }
    EXPECT_EQ(wrong, 0) << "first at snapshot " << first_wrong << " of " << kRounds;
    EXPECT_EQ(counters(), std::make_pair((kRounds - 1) % 10, 9));
}

TEST_F(HistoryWriter, PicturesStillWaitingAreWrittenWhenTheProgramEnds) {
    test::TempDir elsewhere;
    {
        test::FakePlatform pf2;
        pf2.width = 64;
        pf2.height = 48;
        pf2.directory = elsewhere.path();
        Editor e2(pf2);
        e2.start();
        e2.parts().history.output = [](const Picture& image, const std::string& path) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            write_bmp(image, path);
        };
        for (Colour m = 1; m <= 3; ++m) {
            e2.parts().image.set_pixel(0, 0, m);
            e2.parts().history.snapshot();
        }
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(read_bmp(elsewhere.file("~10" + std::to_string(i) + ".bmp")).pixel(0, 0),
                  static_cast<Colour>(i + 1));
}

}  // namespace
}  // namespace velimo
