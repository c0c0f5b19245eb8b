// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "storage/bmp.h"
#include "storage/picture_files.h"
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
    // w: a snapshot (the picture marked with its number first), b: back, f: forward.
    void play(const std::string& ops) {
        for (char op : ops) {
            if (op == 'w') {
                e.rooms().image.set_pixel(0, 0, static_cast<Colour>(++snapshots_));
                e.rooms().history.snapshot();
            } else if (op == 'b') {
                e.rooms().history.previous();
            } else {
                e.rooms().history.next();
            }
        }
    }
    Colour mark() const { return e.picture().pixel(0, 0); }
    std::pair<int, int> counters() { return {e.rooms().history.current, e.rooms().history.last}; }
    int snapshots_ = 0;
};

TEST_F(PictureHistory, FirstSnapshotWritesTheFirstFileAndTheLabels) {
    play("w");
    EXPECT_EQ(counters(), std::make_pair(0, 0));
    EXPECT_EQ(e.rooms().history.current_file, dir.file("~100.bmp"));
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
        e.rooms().history.directory = d.path();
        e.rooms().history.current = e.rooms().history.last = -1;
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
    EXPECT_EQ(read_bmp(e.rooms().history.file(0)).pixel(0, 0), 11u);
    EXPECT_EQ(read_bmp(e.rooms().history.file(9)).pixel(0, 0), 10u);
}

TEST_F(PictureHistory, SteppingBeforeAnySnapshot) {
    Picture old_picture(64, 48, colours::red);
    write_bmp(old_picture, dir.file("~100.bmp"));  // left by an earlier run
    play("b");
    EXPECT_EQ(counters(), std::make_pair(-1, -1));
    EXPECT_EQ(e.rooms().history.current_file, dir.file("~99.bmp"));
    EXPECT_EQ(test::span_count(e.rooms().image, colours::black), 64 * 48);
    play("f");
    EXPECT_EQ(counters(), std::make_pair(0, -1));
    EXPECT_EQ(test::span_count(e.rooms().image, colours::red), 64 * 48);
    play("w");
    EXPECT_EQ(counters(), std::make_pair(1, 0));
}

TEST_F(PictureHistory, PicturesReadBackPixelForPixel) {
    const Picture original = test::random_picture(64, 48, 5);
    e.rooms().image.draw(0, 0, original);
    e.rooms().history.snapshot();
    e.rooms().image.set_brush_colour(colours::white);
    e.rooms().image.fill_rect({0, 0, 64, 48});
    e.rooms().history.previous();
    EXPECT_EQ(test::differences(e.rooms().image, original), 0);
    // A smaller stored picture covers only the top-left part.
    write_bmp(Picture(10, 6, colours::aqua), e.rooms().history.file(0));
    e.rooms().image.fill_rect({0, 0, 64, 48});
    e.controls().next_button.click();
    EXPECT_EQ(test::span_count(e.rooms().image, colours::aqua), 60);
    EXPECT_EQ(e.rooms().image.pixel(9, 5), colours::aqua);
    EXPECT_EQ(e.rooms().image.pixel(10, 5), colours::white);
    EXPECT_EQ(e.rooms().image.width(), 64);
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
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(40, '\0')},
        {"truncated", bmp_bytes(64, 48).substr(0, 2000)},
        {"100000 x 100000", huge},
        {"bad depth", depth},
        {"bad offset", offset},
        {"empty", ""},
    };
    for (const auto& [name, bytes] : cases) {
        write(dir.file("~100.bmp"), bytes);
        e.rooms().image.set_pixel(3, 3, colours::red);
        e.rooms().history.current = -1;
        try {
            e.rooms().history.next();
            ADD_FAILURE() << name << " was read";
        } catch (const Error& err) {
            EXPECT_EQ(std::string(err.what()), "Image bitmap incorrecte") << name;
        }
        EXPECT_EQ(e.rooms().image.pixel(3, 3), colours::red) << name;
        EXPECT_EQ(test::span_count(e.rooms().image, colours::black), 64 * 48 - 1) << name;
    }
}

TEST(Bmp, EveryDepthAndCompressionOfTheSeedCorpusReads) {
    int files = 0;
    for (const auto& f : std::filesystem::directory_iterator(VELIMO_PICTURE_CORPUS)) {
        const std::string path = f.path().string();
        // BMPs as the history reads them, PNGs as "Ouvrir" does.
        const Picture p = png_name(path) ? read_picture(path, colours::black) : read_bmp(path);
        EXPECT_EQ(p.width(), 5) << f.path();
        EXPECT_EQ(p.height(), 3) << f.path();
        ++files;
    }
    EXPECT_GE(files, 18);
    // The 24-bit picture stored from the top down reads the right way up: all green.
    const Picture green = read_bmp(std::string(VELIMO_PICTURE_CORPUS) + "/24bit_top_down.bmp");
    EXPECT_EQ(test::span_count(green, rgb(0, 255, 0)), 15);
}

TEST_F(PictureHistory, AReleaseWhoseSnapshotFailsStillEndsTheStroke) {
    e.controls().symmetry_choice.click_select(Symmetry::single);
    e.rooms().history.directory = dir.file("absent/");
    const Colour before = e.rooms().colours.pen;
    e.on_press(MouseButton::left, 10, 10);
    e.on_move(20, 10);
    EXPECT_THROW(e.on_release(MouseButton::left, 20, 10), Error);
    // The bookkeeping of the release is done all the same: the stroke is over, a new random
    // pen colour drawn, the auto-hide armed.
    EXPECT_FALSE(e.rooms().gestures.stroke_held);
    EXPECT_NE(e.rooms().colours.pen, before);
    EXPECT_TRUE(e.rooms().auto_hide.armed);
    // A move without a button draws nothing.
    const Picture image = e.rooms().image;
    e.on_move(60, 40);
    EXPECT_EQ(test::differences(e.rooms().image, image), 0);
}

TEST_F(PictureHistory, AFailedSnapshotLeavesTheRingInStep) {
    // A full disk, then space freed: the ring goes on from the last picture written, and
    // stepping reaches every picture of this run.
    VELIMO_REQUIRE_PRIVATE_SPACE();
    const int r = test::in_a_child([&] {
        if (!test::enter_private_space() || !test::mount_tmpfs(dir.path(), "size=256k")) return 10;
        play("www");  // marks 1, 2, 3 at indexes 0, 1, 2
        test::fill_blocks(dir.file("plein"));
        try {
            play("w");  // mark 4: the disk is full
            return 11;
        } catch (const Error&) {
        }
        if (counters() != std::make_pair(2, 2)) return 12;
        ::unlink(dir.file("plein").c_str());
        play("w");  // mark 5, at index 3
        if (counters() != std::make_pair(3, 3)) return 13;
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

TEST_F(PictureHistory, ASnapshotThatCannotBeWrittenIsReportedAndKeepsTheOldFile) {
    e.rooms().history.directory = dir.file("absent/");
    try {
        e.rooms().history.snapshot();
        ADD_FAILURE();
    } catch (const Error& err) {
        EXPECT_EQ(std::string(err.what()),
                  "Impossible de créer le fichier " + dir.file("absent/~100.bmp"));
    }
    // The counters move only once a picture is written; the file looked for is traced.
    EXPECT_EQ(counters(), std::make_pair(-1, -1));
    EXPECT_EQ(e.controls().history_file_trace.caption(), "save " + dir.file("absent/~100.bmp"));
    EXPECT_EQ(e.controls().counters_after_trace.caption(), " -> -1/-1");

    // In a read-only directory the picture already there stays whole.
    e.rooms().history.directory = dir.path();
    e.rooms().history.current = e.rooms().history.last = -1;
    e.rooms().history.snapshot();
    const std::string before = contents(dir.file("~100.bmp"));
    ::chmod(dir.path().c_str(), 0555);
    e.rooms().history.current = -1;
    e.rooms().image.set_pixel(1, 1, colours::white);
    EXPECT_EXIT(
        {
            test::without_privileges();
            try {
                e.rooms().history.snapshot();
            } catch (const Error&) {
                ::_exit(contents(dir.file("~100.bmp")) == before ? 0 : 1);
            }
            ::_exit(2);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace velimo
