// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing's journal replayed: the picture after every input is the live one, bit for bit.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <map>

#include "base/error.h"
#include "editor/editor.h"
#include "editor/journal.h"
#include "editor/replay.h"
#include "panel/keyboard.h"
#include "pixels/picture.h"
#include "storage/picture_files.h"
#include "support/fake_platform.h"
#include "support/private_space.h"
#include "support/temp_dir.h"

namespace velimo::test {
namespace {

std::uint64_t hash(const Picture& p) {
    std::uint64_t h = 1469598103934665603ull ^ std::uint64_t(p.width()) << 32 ^ p.height();
    const std::size_t n = std::size_t(p.width()) * std::size_t(p.height());
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p.bits()[i]) * 1099511628211ull;
    return h;
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A drawing made through the editor's entry points only, as the window makes it, with the
// picture's hash taken before each input is recorded.
class Drawing : public ::testing::Test {
protected:
    TempDir dir;
    FakePlatform pf;
    Editor e{pf};
    PanelControls& c = e.controls();
    std::vector<std::uint64_t> live;  // before each input
    std::vector<std::size_t> input_entries;

    Drawing() {
        e.rooms().history.in_background = false;
        e.rooms().journal.before_add = [this](EntryKind k) {
            if (!is_input(k)) return;
            live.push_back(hash(e.picture()));
            input_entries.push_back(e.journal().entries());
        };
        pf.directory = dir.path();
        pf.width = 320;
        pf.height = 240;
        replace_clock(0);
    }

    void stroke(std::initializer_list<Point> points, MouseButton b = MouseButton::left) {
        auto p = points.begin();
        e.on_press(b, p->x, p->y);
        for (++p; p != points.end(); ++p) e.on_move(p->x, p->y);
        const Point last = *(points.end() - 1);
        e.on_release(b, last.x, last.y);
    }
    void key(std::uint16_t code, Modifiers m = {}) { e.key_down(code, m); }

    // Every stroke kind under every symmetry, pen modes of each family, fills, the sweep
    // (stopped on its way), random colours and thickness, curves with shadows, clones, the
    // spiral, the colour dialog, the history both ways, a melody's seed, an opened picture.
    void draw_everything() {
        e.start();
        e.on_activation();
        e.user_text(c.thickness_field, "3");
        int k = 0;
        for (int symmetry = 0; symmetry < 5; ++symmetry) {
            e.user_index(c.symmetry_choice, symmetry);
            for (int kind = 0; kind < 6; ++kind, ++k) {
                e.user_index(c.stroke_kind_choice, kind);
                const int d = 7 * k % 60;
                stroke({{40 + d, 50}, {90, 60 + d}, {130 - d, 110}, {150, 140}});
                if (kind == 5) {  // a curve goes on with more clicks
                    stroke({{200, 80 + d}});
                    stroke({{180, 170}}, MouseButton::right);
                }
            }
        }
        // Pen modes: copy, black, xor, not-merge; then by a typed character with the panel
        // hidden.
        for (int line : {5, 6, 13, 0}) {
            e.user_index(c.pen_mode_list, line);
            stroke({{20, 20}, {300, 220}});
        }
        key(keys::space);
        char typed = '7';
        e.character_typed(typed);
        stroke({{30, 200}, {280, 30}});
        key(keys::space);
        e.user_index(c.pen_mode_list, 0);
        // The kinds of random colour: vivid, gradient, grey.
        for (int type : {1, 2, 3}) {
            e.user_index(c.colour_type_choice, type);
            stroke({{40, 40 + 20 * type}, {280, 200 - 20 * type}});
        }
        e.user_index(c.colour_type_choice, 0);
        // Random thickness, the spiral, clones, shadows on curves.
        e.user_index(c.stroke_kind_choice, 0);
        e.user_check(c.random_width_box, true);
        stroke({{60, 60}, {100, 90}, {140, 70}});
        e.user_check(c.random_width_box, false);
        e.user_check(c.spiral_box, true);
        e.user_text(c.turns_field, "3");
        e.user_step(c.petals_arrows, +1);
        stroke({{170, 40}, {200, 60}});
        e.user_check(c.spiral_box, false);
        e.user_text(c.clones_field, "2");
        stroke({{10, 10}, {40, 30}});
        e.user_text(c.clones_field, "0");
        e.user_index(c.stroke_kind_choice, 5);
        e.user_check(c.shadow_1_box, true);
        stroke({{50, 180}});
        stroke({{120, 200}});
        stroke({{220, 190}}, MouseButton::right);
        e.user_check(c.shadow_2_box, true);
        stroke({{60, 100}});
        stroke({{260, 120}}, MouseButton::right);
        e.user_check(c.shadow_2_box, false);
        // A colour from the dialog, then the chosen colour drawn.
        pf.colours.push_back(rgb(12, 200, 99));
        e.user_click(c.pen_colour_button);
        e.user_index(c.stroke_kind_choice, 1);
        stroke({{5, 120}, {315, 121}});
        e.user_index(c.pen_colour_choice, 0);
        // Fills: the area under the click, and up to the pen colour.
        key(keys::letter_p);
        stroke({{161, 119}});
        e.user_index(c.paint_mode_choice, 2);
        stroke({{100, 30}});
        e.user_index(c.paint_mode_choice, 0);
        // The sweep on the quarters' grid, then on the rosette's row, stopped on its way.
        pf.pointer_at = {37, 51};
        e.user_index(c.symmetry_choice, 3);
        key(keys::letter_k);
        e.user_index(c.symmetry_choice, 0);
        int polls = 0;
        pf.during_sweep = [&] {
            if (++polls == 5) e.user_click(c.stop_button);
        };
        key(keys::letter_k);
        pf.during_sweep = nullptr;
        // A melody seeds the generator afresh: the random colours after it follow.
        key(keys::letter_m);
        e.user_index(c.stroke_kind_choice, 2);
        stroke({{80, 80}, {120, 150}, {200, 100}});
        // The history: back twice, forth once, then drawing on.
        key(keys::f8);
        key(keys::f8);
        key(keys::f9);
        stroke({{10, 230}, {310, 10}});
        // A picture opened, drawn over.
        Picture outside(100, 80, rgb(255, 255, 0));
        outside.set_pixel(3, 4, rgb(0, 0, 255));
        write_picture(outside, dir.path() + "outside.bmp", true);
        pf.open_paths.push_back(dir.path() + "outside.bmp");
        e.user_click(c.open_button);
        e.user_index(c.stroke_kind_choice, 3);
        stroke({{150, 120}, {170, 130}});
        e.user_index(c.stroke_kind_choice, 4);
        stroke({{60, 60}, {90, 100}});
    }
};

TEST_F(Drawing, ReplayGivesThePictureOfEveryInputBitForBit) {
    draw_everything();
    const std::uint64_t finished = hash(e.picture());
    ASSERT_GT(live.size(), 150u);
    // What came from outside is in it: the pointer the sweeps read, the looks at "stop" (one
    // of them with the click nested before it), the chosen colour, the seeds of the start and
    // the melody, the pictures of F8, F9 and "Ouvrir".
    std::map<EntryKind, int> kinds;
    for (const Entry& en : read_journal(e.journal().bytes()).entries) ++kinds[en.kind];
    EXPECT_GE(kinds[EntryKind::pointer], 2);
    EXPECT_GE(kinds[EntryKind::stop_seen], 5);
    EXPECT_EQ(kinds[EntryKind::colour], 1);
    EXPECT_EQ(kinds[EntryKind::seed], 2);
    EXPECT_EQ(kinds[EntryKind::picture], 4);
    EXPECT_EQ(kinds[EntryKind::open_seen], 1);
    // The journal on the disk is the journal in memory.
    EXPECT_EQ(file_bytes(dir.path() + "journal"), e.journal().bytes());

    // From its start: every input meets the picture the live drawing had there.
    std::size_t inputs = 0, mismatches = 0;
    std::vector<std::uint64_t> replayed;
    Replay whole(e.journal().bytes(),
                 [&](std::size_t, const Picture& p) { replayed.push_back(hash(p)); });
    whole.to_end();
    EXPECT_EQ(hash(whole.picture()), finished);
    EXPECT_FALSE(whole.cut());
    ASSERT_EQ(replayed.size(), live.size());
    for (std::size_t i = 0; i < replayed.size(); ++i, ++inputs)
        if (replayed[i] != live[i])
            ADD_FAILURE() << "input " << i << ", entry " << input_entries[i], ++mismatches;
    EXPECT_EQ(mismatches, 0u) << "of " << inputs << " inputs";
}

TEST_F(Drawing, TheFilmStartsWithTheLastPictureStartedAndTheLiveGeneratorIsLeftAlone) {
    draw_everything();
    // Random colours drawn after the replay are those the live drawing would draw.
    set_seed(77);
    const int expected = random_below(1000000);
    set_seed(77);
    Replay r(e.journal().bytes());
    // The film begins with the opened picture: yellow, the drawing under it gone.
    EXPECT_EQ(r.picture().pixel(3, 4), rgb(0, 0, 255));
    EXPECT_EQ(r.picture().pixel(50, 50), rgb(255, 255, 0));
    EXPECT_GT(r.length(), 0);
    r.to_end();
    EXPECT_EQ(r.picture(), e.picture());
    EXPECT_EQ(random_below(1000000), expected);
}

TEST_F(Drawing, ACutJournalReplaysUpToItsLastWholeEntry) {
    draw_everything();
    const std::string bytes = e.journal().bytes();
    // At each input's first byte, the picture the live drawing had there; between, no fault.
    const ReadJournal whole = read_journal(bytes);
    std::vector<std::size_t> starts;  // each entry's first byte
    std::size_t at = journal_header.size();
    for (const Entry& en : whole.entries) {
        starts.push_back(at);
        at += encode_entry(en).size();
    }
    ASSERT_EQ(at, bytes.size());
    for (std::size_t i = 1; i < live.size(); i += 17) {
        const std::size_t entry = input_entries[i];
        Replay r(std::string_view(bytes).substr(0, starts[entry]));
        r.to_end();
        EXPECT_EQ(hash(r.picture()), live[i]) << "cut before entry " << entry;
    }
    for (std::size_t cut = 0; cut < bytes.size(); cut += 211) {
        Replay r(std::string_view(bytes).substr(0, cut));
        r.to_end();
        const bool on_a_boundary = std::find(starts.begin(), starts.end(), cut) != starts.end();
        EXPECT_EQ(r.cut(), !on_a_boundary) << cut;
    }
}

TEST_F(Drawing, ADamagedJournalIsRefusedWithTheMessage) {
    e.start();
    stroke({{10, 10}, {100, 100}});
    const std::string bytes = e.journal().bytes();
    struct Damage {
        const char* what;
        std::size_t offset;
        char value;
    };
    const std::size_t body = journal_header.size() + 1;  // the first record's kind
    for (const Damage& d : {Damage{"header", 3, 'X'}, Damage{"kind", body, char(0x7F)},
                            Damage{"number", body + 3, char(0x55)},
                            Damage{"checksum", bytes.size() - 1, char(~bytes.back())}}) {
        std::string damaged = bytes;
        damaged[d.offset] = d.value;
        try {
            Replay r(damaged);
            ADD_FAILURE() << d.what << " accepted";
        } catch (const Error& x) {
            EXPECT_EQ(x.text(), "Le journal du dessin est abîmé.") << d.what;
        }
    }
}

// A program killed while drawing leaves every entry it had recorded in the file.
TEST_F(Drawing, AKilledProgramLeavesEveryEntryItRecorded) {
    const std::string marker = dir.path() + "recorded";
    const int status = in_a_child([&] {
        e.start();
        for (int i = 0; i < 30; ++i) stroke({{10 + i, 10}, {100, 50 + i}, {200, 20}});
        std::ofstream(marker) << e.journal().entries() << ' ' << hash(e.picture());
        ::raise(SIGKILL);
        return 1;
    });
    ASSERT_EQ(status, 128 + SIGKILL);
    std::size_t entries = 0;
    std::uint64_t picture = 0;
    std::ifstream(marker) >> entries >> picture;
    const std::string bytes = file_bytes(dir.path() + "journal");
    const ReadJournal read = read_journal(bytes);
    EXPECT_EQ(read.entries.size(), entries);
    EXPECT_FALSE(read.cut);
    Replay r(bytes);
    r.to_end();
    EXPECT_EQ(hash(r.picture()), picture);
}

// A disk that fills up keeps the journal's file whole up to its last whole entry; the drawing
// goes on, and its journal in memory.
TEST_F(Drawing, AFullDiskLeavesTheFileWholeUpToAnEntry) {
    VELIMO_REQUIRE_PRIVATE_SPACE();
    const int status = in_a_child([&] {
        // The program's own directory: its user's alone (a tmpfs is open to all by default).
        if (!enter_private_space() || !mount_tmpfs(dir.path(), "size=96k,mode=0700")) return 2;
        e.start();
        fill_blocks(dir.path() + "filler");
        // The history's pictures cannot be written either: said, as the window would.
        for (int i = 0; i < 400; ++i) {
            try {
                stroke({{10 + i, 10}, {100, 50 + i}, {200, 20}, {20, 200}});
            } catch (const Error&) {
            }
        }
        const std::string bytes = file_bytes(dir.path() + "journal");
        const ReadJournal read = read_journal(bytes);
        if (bytes.size() >= e.journal().bytes().size()) return 3;  // the disk never filled
        if (e.journal().bytes().compare(0, bytes.size(), bytes) != 0) return 4;
        if (read.cut || read.entries.empty()) return 5;
        Replay r(bytes);
        r.to_end();
        return 0;
    });
    EXPECT_EQ(status, 0);
}

// The film's time: what the user did, with each pause shortened to 400 ms, however much the
// timers ticked meanwhile.
TEST(ReplayTime, PausesAreShortenedFromTheLastThingTheUserDid) {
    std::string j(journal_header);
    auto add = [&j](EntryKind k, std::uint32_t ms, std::vector<std::int64_t> n = {}) {
        j += encode_entry({k, ms, std::move(n), {}});
    };
    add(EntryKind::start, 0, {320, 240, 320, 240, '.'});
    add(EntryKind::picture_start, 0);
    add(EntryKind::seed, 0, {5});
    add(EntryKind::press, 100, {0, 10, 10});
    for (int i = 1; i <= 10; ++i) add(EntryKind::move, 16, {10 + i, 10, 1});
    add(EntryKind::release, 16, {0, 20, 10});
    // A minute of nothing but the timers and the pointer wandering.
    for (int i = 0; i < 60; ++i) {
        add(EntryKind::tick, 1000, {0});
        add(EntryKind::move, 0, {i, i, 0});
    }
    add(EntryKind::press, 500, {0, 50, 50});
    add(EntryKind::release, 16, {0, 60, 50});
    Replay r(j);
    EXPECT_EQ(r.length(), 100 + 11 * 16 + 400 + 16);
    // Halfway through the first stroke, the second has not begun.
    r.advance_to(100 + 5 * 16);
    EXPECT_FALSE(r.ended());
    EXPECT_EQ(r.picture().pixel(55, 50), colours::black);
    r.to_end();
    EXPECT_TRUE(r.ended());
}

TEST(JournalRecords, EveryShapeReadsBackAsWritten) {
    const std::vector<Entry> entries = {
        {EntryKind::start, 0, {1920, 1080, 1280, 720, '.'}, {}},
        {EntryKind::activation, 5, {}, {"10", "", "2", "true", "4227327", "/tmp/é", "image.bmp"}},
        {EntryKind::move, 70000, {-5, 2147483647, 1}, {}},
        {EntryKind::type_text, 1, {12}, {std::string("a\0b\n", 4)}},
        {EntryKind::colour, 0, {1, 0xFFEEDD}, {}},
        {EntryKind::seed, 3, {4294967295}, {}},
        {EntryKind::picture_start, 0, {}, {}},
    };
    std::string bytes(journal_header);
    for (const Entry& en : entries) bytes += encode_entry(en);
    const ReadJournal r = read_journal(bytes);
    ASSERT_EQ(r.entries.size(), entries.size());
    EXPECT_FALSE(r.cut);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(r.entries[i].kind, entries[i].kind) << i;
        EXPECT_EQ(r.entries[i].ms, entries[i].ms) << i;
        EXPECT_EQ(r.entries[i].numbers, entries[i].numbers) << i;
        EXPECT_EQ(r.entries[i].strings, entries[i].strings) << i;
    }
}

}  // namespace
}  // namespace velimo::test
