// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing's journal replayed: the picture after every input is the live one, bit for bit.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "base/error.h"
#include "base/random.h"
#include "base/state.h"
#include "editor/editor.h"
#include "editor/journal.h"
#include "editor/poster.h"
#include "editor/replay.h"
#include "formats/picture_files.h"
#include "panel/keyboard.h"
#include "pixels/picture.h"
#include "support/arrows.h"
#include "support/fake_platform.h"
#include "support/pictures.h"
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
// picture's hash taken before each input is recorded, and each journal kept as a new picture
// lets it go.
class Drawing : public ::testing::Test {
protected:
    TempDir dir;
    FakePlatform pf;
    Editor e{pf};
    PanelControls& c = e.controls();
    std::vector<std::uint64_t> live;         // before each input
    std::vector<std::size_t> input_entries;  // each input's place in the journal of its time
    std::vector<std::string> let_go;         // the journals that checkpoints replaced

    Drawing() {
        e.parts().history.in_background = false;
        e.parts().journal.before_add = [this](EntryKind k) {
            if (!is_input(k)) return;
            live.push_back(hash(e.picture()));
            input_entries.push_back(e.journal().entries());
        };
        e.parts().journal.before_restart = [this](const std::string& b) { let_go.push_back(b); };
        pf.directory = dir.path();
        pf.width = 320;
        pf.height = 240;
        replace_clock(0);
    }

    // Every journal of the drawing, replayed: the picture before each input is the live one.
    // The inputs of the current journal are the last `current_inputs`.
    void expect_every_input_replayed(std::size_t* current_inputs = nullptr) {
        std::vector<std::string> journals = let_go;
        journals.push_back(e.journal().bytes());
        std::vector<std::uint64_t> replayed;
        for (const std::string& j : journals) {
            const std::size_t before = replayed.size();
            Replay r(j, [&](std::size_t, const Picture& p) { replayed.push_back(hash(p)); });
            r.to_end();
            EXPECT_FALSE(r.cut());
            if (current_inputs) *current_inputs = replayed.size() - before;
        }
        // The last journal ends on the live picture.
        Replay last(journals.back());
        last.to_end();
        EXPECT_EQ(hash(last.picture()), hash(e.picture()));
        ASSERT_EQ(replayed.size(), live.size());
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < replayed.size(); ++i)
            if (replayed[i] != live[i])
                ADD_FAILURE() << "input " << i << ", entry " << input_entries[i], ++mismatches;
        EXPECT_EQ(mismatches, 0u) << "of " << live.size() << " inputs";
    }

    void stroke(std::initializer_list<Point> points, MouseButton b = MouseButton::left) {
        auto p = points.begin();
        e.on_press(b, p->x, p->y);
        for (++p; p != points.end(); ++p) e.on_move(p->x, p->y);
        const Point last = *(points.end() - 1);
        e.on_release(b, last.x, last.y);
    }
    void key(std::uint16_t code, Modifiers m = {}) { e.key_down(code, m); }
    // "Ouvrir" on this picture.
    void open_picture(const Picture& p) {
        write_picture(p, dir.path() + "external.bmp", true);
        pf.open_paths.push_back(dir.path() + "external.bmp");
        e.user_click(c.open_button);
    }

    // Every stroke kind under every symmetry, pen modes of each family, fills, the sweep
    // (stopped on its way), random colours and thickness, curves with shadows, clones, the
    // spiral, the colour dialog, the history both ways, a melody's seed, an opened picture.
    void draw_everything() {
        e.start();
        e.on_activation();
        set_by_arrows(e, c.thickness_arrows, 3);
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
        set_by_arrows(e, c.turns_arrows, 3);
        e.user_step(c.petals_arrows, +1);
        stroke({{170, 40}, {200, 60}});
        e.user_check(c.spiral_box, false);
        set_by_arrows(e, c.clones_arrows, 2);
        stroke({{10, 10}, {40, 30}});
        set_by_arrows(e, c.clones_arrows, 0);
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
        // Ctrl alone: the next click moves the centre; Ctrl with a key arms nothing.
        key(keys::control, {.ctrl = true});
        e.key_up(keys::control);
        stroke({{150, 110}});
        key(keys::control, {.ctrl = true});
        key(65, {.ctrl = true});
        e.key_up(keys::control);
        stroke({{20, 110}, {300, 130}});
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
        // A new picture: the journal starts again from there.
        key(keys::letter_e);
        e.user_index(c.stroke_kind_choice, 2);
        stroke({{80, 80}, {120, 150}, {200, 100}});
        // The history: back twice, forth once, then drawing on.
        key(keys::f8);
        key(keys::f8);
        key(keys::f9);
        stroke({{10, 230}, {310, 10}});
        // A picture opened, drawn over.
        Picture external(100, 80, rgb(255, 255, 0));
        external.set_pixel(3, 4, rgb(0, 0, 255));
        write_picture(external, dir.path() + "external.bmp", true);
        pf.open_paths.push_back(dir.path() + "external.bmp");
        e.user_click(c.open_button);
        e.user_index(c.stroke_kind_choice, 3);
        stroke({{150, 120}, {170, 130}});
        e.user_index(c.stroke_kind_choice, 4);
        stroke({{60, 60}, {90, 100}});
    }
};

TEST_F(Drawing, ReplayGivesThePictureOfEveryInputBitForBit) {
    draw_everything();
    ASSERT_GT(live.size(), 150u);
    // Start-up, E and "Ouvrir" each started the journal again from a checkpoint.
    ASSERT_EQ(let_go.size(), 3u);
    // The external answers are in them: the pointer the sweeps read, the looks at "stop" (one
    // of them with the click nested before it), the chosen colour, the seeds of the start and
    // the melody, the pictures of F8 and F9.
    std::map<EntryKind, int> kinds;
    for (const std::string& j : {let_go[0], let_go[1], let_go[2], e.journal().bytes()})
        for (const Entry& en : read_journal(j).entries) ++kinds[en.kind];
    EXPECT_GE(kinds[EntryKind::pointer], 2);
    EXPECT_GE(kinds[EntryKind::stop_seen], 5);
    EXPECT_EQ(kinds[EntryKind::colour], 1);
    EXPECT_EQ(kinds[EntryKind::seed], 2);
    // E, a stroke, then F8, F8, F9: the new picture (its checkpoint's), the drawing E
    // cleared, the new picture again.
    EXPECT_EQ(kinds[EntryKind::picture], 1);
    EXPECT_EQ(kinds[EntryKind::picture_again], 2);
    EXPECT_EQ(kinds[EntryKind::open_seen], 1);
    EXPECT_EQ(kinds[EntryKind::checkpoint], 3);
    // The journal on the disk is the journal in memory: since the last new picture.
    EXPECT_EQ(file_bytes(dir.path() + "journal"), e.journal().bytes());
    EXPECT_EQ(read_journal(e.journal().bytes()).entries.front().kind, EntryKind::checkpoint);
    // From each start: every input meets the picture the live drawing had there.
    expect_every_input_replayed();
}

// The screen changes under a drawing, which goes on at each new size: the replay gives the
// live picture after every input, and the film is the whole drawing, no new picture started
// at a change.
TEST_F(Drawing, ANewScreenKeepsTheDrawingInTheReplayToo) {
    e.start();
    e.on_activation();
    set_by_arrows(e, c.thickness_arrows, 3);
    stroke({{10, 10}, {300, 230}});
    struct Screen {
        int w, h;
    };
    int k = 0;
    for (const Screen s : {Screen{200, 150}, Screen{400, 300}, Screen{400, 300}, Screen{320, 100},
                           Screen{320, 240}}) {
        pf.width = s.w;
        pf.height = s.h;
        e.resize(s.w, s.h);
        e.user_index(c.stroke_kind_choice, k % 6);
        stroke({{5 + 20 * k, 20}, {s.w - 10, s.h - 5 - 10 * k}});
        if (k % 6 == 5) stroke({{30, 40}}, MouseButton::right);
        ++k;
    }
    // F8 back over the changes of size, and a stroke on what it gave.
    for (int i = 0; i < 4; ++i) key(keys::f8);
    stroke({{60, 60}, {90, 20}});
    const Picture finished = e.picture();
    std::map<EntryKind, int> kinds;
    for (const Entry& en : read_journal(e.journal().bytes()).entries) ++kinds[en.kind];
    EXPECT_EQ(kinds[EntryKind::checkpoint], 1);  // the start's picture only
    Replay whole(e.journal().bytes());
    whole.to_end();
    EXPECT_TRUE(whole.picture() == finished);
    expect_every_input_replayed();
    // The film begins with the start's blank picture.
    Replay film(e.journal().bytes());
    EXPECT_EQ(film.picture().width(), 320);
    EXPECT_EQ(test::span_count(film.picture(), colours::black), 320 * 240);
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
    std::size_t current_inputs = 0;
    expect_every_input_replayed(&current_inputs);
    ASSERT_GT(current_inputs, 3u);
    for (std::size_t i = live.size() - current_inputs + 1; i < live.size(); i += 3) {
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
    // The last record's kind (a release: its length takes one byte).
    const std::size_t body =
        bytes.size() - encode_entry(read_journal(bytes).entries.back()).size() + 1;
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

// A history whose files cannot be written changes nothing the user does: each click places
// its point, Escape asks its question, the dialogs open; each failure is reported once, after the
// input, through the journal, so that the replay takes the same road after every input.
TEST_F(Drawing, AHistoryThatCannotBeWrittenChangesNothingTheUserDoes) {
    // The same drawing again, with a history that works, from the same seed.
    TempDir working;
    FakePlatform wpf;
    wpf.directory = working.path();
    wpf.width = pf.width;
    wpf.height = pf.height;
    Editor w{wpf};
    w.parts().history.in_background = false;
    std::vector<Picture> after_curve;
    std::vector<std::size_t> reported_before_curve;
    auto session = [&](Editor& x, FakePlatform& p) {
        PanelControls& k = x.controls();
        x.start();
        // No history picture can be made.
        if (&x == &e) x.parts().history.directory = dir.path() + "absent/";
        x.on_activation();
        reported_before_curve.push_back(p.messages.size());
        // A curve of three points, ended by the right button.
        x.user_index(k.stroke_kind_choice, 5);
        for (Point at : {Point{40, 40}, Point{200, 60}, Point{120, 200}}) {
            x.on_press(MouseButton::left, at.x, at.y);
            x.on_release(MouseButton::left, at.x, at.y);
        }
        x.on_press(MouseButton::right, 150, 150);
        x.on_release(MouseButton::right, 150, 150);
        after_curve.push_back(x.picture());
        // Escape during a held stroke asks the question; the dialogs open; quitting asks.
        x.user_index(k.stroke_kind_choice, 0);
        x.on_press(MouseButton::left, 30, 30);
        x.on_move(90, 120);
        x.key_down(keys::escape, {});
        x.on_move(100, 130, false);
        x.user_click(k.save_button);
        x.user_click(k.open_button);
        x.user_click(k.quit_button);
        x.key_down(keys::f8, {});
        x.on_press(MouseButton::left, 10, 200);
        x.on_move(300, 20);
        x.on_release(MouseButton::left, 300, 20);
    };
    replace_clock(99);
    session(e, pf);
    session(w, wpf);
    replace_clock(0);
    // Every point was placed: the curve is drawn, as with a working history.
    EXPECT_NE(after_curve[0], Picture(320, 240, colours::black));
    EXPECT_EQ(after_curve[0], after_curve[1]);
    // Each picture that could not be written is reported once, after the input that wrote it.
    ASSERT_GT(pf.messages.size(), reported_before_curve[0]);
    int reported = 0;
    for (std::size_t i = reported_before_curve[0]; i < pf.messages.size(); ++i)
        reported += pf.messages[i].find("Impossible de créer le fichier") != std::string::npos;
    // The curve's start and end, the stroke Escape ended; "Sauve" made the history directory, so
    // the last stroke's picture was written.
    EXPECT_EQ(reported, 3);
    EXPECT_EQ(wpf.messages.size() + reported, pf.messages.size());
    EXPECT_EQ(pf.questions.size(), 2u);
    EXPECT_EQ(pf.saves.size(), 1u);
    EXPECT_EQ(pf.openings.size(), 1u);
    EXPECT_EQ(wpf.questions.size(), 2u);
    // The live picture and the replay's after every input.
    expect_every_input_replayed();
    std::map<EntryKind, int> kinds;
    for (const Entry& en : read_journal(e.journal().bytes()).entries) ++kinds[en.kind];
    EXPECT_EQ(kinds[EntryKind::reported], 3);
}

// Pictures brought back from the history are stored once: a photograph stepped through two
// hundred times costs the journal one photograph.
TEST_F(Drawing, APictureFromTheHistoryIsStoredOnce) {
    e.start();
    // A picture that does not compress, and two strokes over it: the undo history holds both.
    const Picture photo = random_picture(320, 240, 7);
    open_picture(photo);
    stroke({{10, 10}, {300, 200}});
    stroke({{10, 200}, {300, 10}});
    const std::size_t one_photo = compress_picture(photo).size();
    key(keys::letter_e);
    key(keys::f8);  // the drawing E cleared, whole
    // Round the history's ten files: the new picture (the checkpoint's), the first stroke over the
    // photograph (whole again: after the new picture, not a difference), the second.
    for (int i = 0; i < 200; ++i) key(keys::f9);
    for (int i = 0; i < 50; ++i) {
        e.user_click(c.previous_button);
        key(keys::f9);
    }
    EXPECT_LT(e.journal().bytes().size(), 2 * one_photo + one_photo / 4);
    EXPECT_EQ(file_bytes(dir.path() + "journal"), e.journal().bytes());
    expect_every_input_replayed();
}

// Stepping back over a stroke stores the stroke, not the picture.
TEST_F(Drawing, AStepBackStoresItsDifference) {
    e.start();
    const Picture photo = random_picture(320, 240, 8);
    open_picture(photo);
    stroke({{10, 10}, {300, 200}});
    stroke({{10, 200}, {300, 10}});
    const std::size_t before = e.journal().bytes().size();
    key(keys::f8);
    EXPECT_LT(e.journal().bytes().size() - before, compress_picture(photo).size() / 5);
    key(keys::f8);
    stroke({{100, 100}, {150, 120}});
    expect_every_input_replayed();
}

// An idle hour with the tool panel hiding by itself: the timers' ticks that change nothing
// are not kept.
TEST_F(Drawing, TicksThatChangeNothingCostNothing) {
    e.start();
    e.on_activation();
    e.user_check(c.auto_hide_box, true);
    stroke({{10, 10}, {100, 100}});
    for (int i = 0; i < 2000; ++i) e.tick(c.slow_timer), e.tick(c.fast_timer);
    // The panel slid away; then nothing moves.
    EXPECT_FALSE(e.parts().auto_hide.armed);
    const std::size_t entries = e.journal().entries();
    for (int i = 0; i < 20000; ++i) e.tick(i % 500 ? c.fast_timer : c.slow_timer);
    EXPECT_EQ(e.journal().entries(), entries);
    stroke({{20, 20}, {60, 100}});
    expect_every_input_replayed();
}

// A new picture lets go of everything before it: the journal (and its file) holds the new
// picture's making only, and a replay starts from its checkpoint at once.
TEST_F(Drawing, ANewPictureStartsTheJournalAgain) {
    e.start();
    set_by_arrows(e, c.petals_arrows, 24);
    e.user_check(c.spiral_box, true);
    set_by_arrows(e, c.turns_arrows, 20);
    for (int i = 0; i < 40; ++i) {
        e.on_press(MouseButton::left, 10 + i, 10);
        for (int m = 0; m < 60; ++m) e.on_move(10 + i + 3 * m, 10 + 2 * m);
        e.on_release(MouseButton::left, 200, 130);
    }
    const std::size_t long_journal = e.journal().bytes().size();
    key(keys::letter_e);
    const std::string& bytes = e.journal().bytes();
    const ReadJournal read = read_journal(bytes);
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0].kind, EntryKind::checkpoint);
    EXPECT_LT(bytes.size(), long_journal / 4);
    EXPECT_EQ(file_bytes(dir.path() + "journal"), bytes);
    Replay r(bytes);
    EXPECT_EQ(r.picture(), e.picture());
    EXPECT_EQ(r.length(), 0);
    stroke({{50, 50}, {60, 70}});
    expect_every_input_replayed();
}

// A checkpoint takes the whole state along: a line waiting for its second end with its rubber
// band, a curve half made, a centre being chosen, an armed auto-hide, the colour dialog's
// colours, the panel moved, the pen mode and random colours; and reads back to the same bytes.
TEST_F(Drawing, ACheckpointCarriesEveryStateAlong) {
    const Picture external(100, 80, rgb(20, 200, 30));
    e.start();
    e.on_activation();
    e.user_check(c.auto_hide_box, true);
    pf.colours.push_back(rgb(12, 200, 99));
    e.user_click(c.paint_colour_button);
    e.user_index(c.pen_mode_list, 13);
    e.user_index(c.colour_type_choice, 2);
    set_by_arrows(e, c.clones_arrows, 2);
    e.user_check(c.shadow_1_box, true);
    e.user_index(c.stroke_kind_choice, 1);
    auto open_here = [&] { open_picture(external); };
    // A line's first end, then a picture opened under its rubber band.
    stroke({{30, 30}});
    e.on_move(120, 90, false);
    open_here();
    e.on_move(140, 100, false);
    stroke({{160, 110}});
    // A curve half made.
    e.user_index(c.stroke_kind_choice, 5);
    stroke({{40, 150}});
    stroke({{100, 170}});
    e.on_move(130, 180, false);
    open_here();
    stroke({{200, 200}});
    stroke({{210, 120}}, MouseButton::right);
    // The auto-hide armed, a centre being chosen.
    e.user_index(c.stroke_kind_choice, 0);
    stroke({{50, 60}, {80, 90}});
    key(keys::letter_c);
    open_here();
    stroke({{160, 120}});
    stroke({{10, 10}, {200, 150}});
    for (int i = 0; i < 300; ++i) e.tick(i % 10 ? c.fast_timer : c.slow_timer);
    stroke({{30, 200}, {250, 20}});
    ASSERT_EQ(let_go.size(), 4u);
    expect_every_input_replayed();

    // Read back into an editor of its own, the state writes the same bytes again.
    const std::string state = e.checkpoint();
    FakePlatform other;
    other.width = pf.width;
    other.height = pf.height;
    Editor copy(other, EditorMode::replay);
    copy.restore(state, Replay::kLargestScreen);
    EXPECT_EQ(copy.checkpoint(), state);
    EXPECT_EQ(copy.picture(), e.picture());
    EXPECT_THROW(copy.restore(state.substr(0, state.size() - 1), Replay::kLargestScreen),
                 DamagedState);
    EXPECT_THROW(copy.restore(state, 100), DamagedState);
}

// The horizontal mirror, the kaleidoscope and the tiles replay exactly, and a checkpoint taken
// in each (a line waiting for its second end) reads back to the same bytes.
TEST_F(Drawing, TheMirrorCellsReplayAndTheirCheckpointsReadBack) {
    e.start();
    e.on_activation();
    set_by_arrows(e, c.petals_arrows, 5);
    for (int s : {5, 6, 7}) {
        e.user_index(c.symmetry_choice, s);
        e.user_index(c.stroke_kind_choice, 0);
        stroke({{40, 50}, {90, 70}, {120, 140}});
        e.user_check(c.shadow_1_box, true);
        stroke({{200, 30}, {230, 90}});
        e.user_check(c.shadow_1_box, false);
        e.user_index(c.paint_mode_choice, 1);
        stroke({{60, 60}});
        e.user_index(c.paint_mode_choice, 0);
        e.user_index(c.stroke_kind_choice, 1);
        stroke({{30, 30}});
        e.on_move(150, 100, false);
        const std::string state = e.checkpoint();
        FakePlatform other;
        other.width = pf.width;
        other.height = pf.height;
        Editor copy(other, EditorMode::replay);
        copy.restore(state, Replay::kLargestScreen);
        EXPECT_EQ(copy.checkpoint(), state) << s;
        EXPECT_EQ(copy.picture(), e.picture()) << s;
        EXPECT_EQ(copy.controls().symmetry_choice.index(), s);
        stroke({{160, 110}});
    }
    expect_every_input_replayed();
}

// ---- Shift+R: the drawing drawn again in the symmetry on the panel ----

// Strokes of several kinds, a shadow, clones, fills and a colouring sweep, in `petals`
// petals of the rosette, with the history and the journal of an editor of its own.
struct PetalDrawing {
    TempDir dir;
    FakePlatform pf;
    Editor e{pf};
    explicit PetalDrawing(int petals) {
        e.parts().history.in_background = false;
        pf.directory = dir.path();
        pf.width = 320;
        pf.height = 240;
        pf.pointer_at = {77, 55};
        replace_clock(7);
        e.start();
        e.on_activation();
        PanelControls& c = e.controls();
        e.user_index(c.symmetry_choice, static_cast<int>(Symmetry::rosette));
        set_by_arrows(e, c.petals_arrows, petals);
        set_by_arrows(e, c.thickness_arrows, 3);
        set_by_arrows(e, c.clones_arrows, 3);
    }
    void stroke(std::initializer_list<Point> points) {
        auto p = points.begin();
        e.on_press(MouseButton::left, p->x, p->y);
        for (++p; p != points.end(); ++p) e.on_move(p->x, p->y);
        const Point last = *(points.end() - 1);
        e.on_release(MouseButton::left, last.x, last.y);
    }
    void draw() {
        PanelControls& c = e.controls();
        e.user_index(c.stroke_kind_choice, 0);
        stroke({{60, 50}, {90, 70}, {120, 140}, {170, 150}});
        e.user_check(c.random_width_box, true);
        stroke({{200, 40}, {230, 90}, {250, 60}});
        e.user_check(c.random_width_box, false);
        e.user_check(c.shadow_1_box, true);
        stroke({{40, 200}, {90, 180}});
        e.user_check(c.shadow_1_box, false);
        e.user_index(c.stroke_kind_choice, 1);
        stroke({{150, 100}});
        stroke({{190, 30}});
        e.user_index(c.stroke_kind_choice, 0);
        e.user_index(c.paint_mode_choice, 1);
        stroke({{165, 125}});
        e.user_index(c.paint_mode_choice, 0);
        e.key_down(keys::letter_k, {});
        stroke({{10, 10}, {300, 230}});
    }
};

TEST(Redraw, ADrawingRedrawnInAnotherPetalCountIsTheSameDrawnLive) {
    for (auto [from, to] : {std::pair{6, 12}, std::pair{12, 7}}) {
        // Each started and drawn in turn: the random generator is the process's own.
        PetalDrawing live(to);
        live.draw();
        PetalDrawing redrawn(from);
        redrawn.draw();
        const Picture before = redrawn.e.picture();
        ASSERT_FALSE(before == live.e.picture());
        set_by_arrows(redrawn.e, redrawn.e.controls().petals_arrows, to);
        redrawn.e.key_down(keys::letter_r, {.shift = true});
        EXPECT_TRUE(redrawn.e.picture() == live.e.picture()) << from << " -> " << to;
        EXPECT_EQ(differences(redrawn.e.picture(), live.e.picture()), 0);
        // One history step: F8 gives the drawing back, F9 the redrawn one again.
        redrawn.e.key_down(keys::f8, {});
        EXPECT_TRUE(redrawn.e.picture() == before);
        redrawn.e.key_down(keys::f9, {});
        EXPECT_TRUE(redrawn.e.picture() == live.e.picture());
    }
}

// Into a kaleidoscope, then back with another redraw: each redraw draws the journal's inputs
// again (not the picture of the redraw before); R, films and posters replay to the redrawn
// picture, and the strokes after it go on over it.
TEST(Redraw, RAndPostersEndOnTheRedrawnPicture) {
    PetalDrawing d(6);
    d.draw();
    const Picture rosette = d.e.picture();
    PanelControls& c = d.e.controls();
    d.e.user_index(c.symmetry_choice, static_cast<int>(Symmetry::kaleidoscope));
    d.e.key_down(keys::letter_r, {.shift = true});
    const Picture kaleidoscope = d.e.picture();
    EXPECT_FALSE(kaleidoscope == rosette);
    d.e.user_index(c.symmetry_choice, static_cast<int>(Symmetry::rosette));
    d.e.key_down(keys::letter_r, {.shift = true});
    EXPECT_TRUE(d.e.picture() == rosette);
    d.e.user_index(c.symmetry_choice, static_cast<int>(Symmetry::kaleidoscope));
    d.e.key_down(keys::letter_r, {.shift = true});
    EXPECT_TRUE(d.e.picture() == kaleidoscope);
    d.stroke({{30, 30}, {60, 90}});
    Replay r(d.e.journal().bytes());
    r.to_end();
    EXPECT_TRUE(r.picture() == d.e.picture());
    const std::optional<Picture> poster = draw_poster(d.e.journal().bytes(), 1);
    ASSERT_TRUE(poster);
    EXPECT_TRUE(*poster == d.e.picture());
}

// A redraw longer than half a second shows its progress; cancelled, the picture, the history
// and the journal stay as they were.
TEST(Redraw, ACancelledRedrawLeavesThePictureUntouched) {
    PetalDrawing d(6);
    d.draw();
    auto t = std::chrono::steady_clock::now();
    d.e.parts().journal.set_clock([&t] { return t += std::chrono::milliseconds(200); });
    const Picture before = d.e.picture();
    const int history = d.e.parts().history.current;
    set_by_arrows(d.e, d.e.controls().petals_arrows, 9);
    d.pf.progress_answers = {false};
    d.e.key_down(keys::letter_r, {.shift = true});
    EXPECT_EQ(d.pf.progress_seen.size(), 1u);
    EXPECT_EQ(d.pf.progress_ends, 1);
    EXPECT_TRUE(d.e.picture() == before);
    EXPECT_EQ(d.e.parts().history.current, history);
    const ReadJournal read = read_journal(d.e.journal().bytes());
    for (const Entry& e : read.entries) EXPECT_NE(e.kind, EntryKind::redrawn);
    // Let through, the same redraw is done with its box closed at the end.
    d.pf.progress_answers = {};
    d.e.key_down(keys::letter_r, {.shift = true});
    EXPECT_FALSE(d.e.picture() == before);
    EXPECT_EQ(d.pf.progress_ends, 2);
    EXPECT_EQ(d.pf.progress_seen.back().done, d.pf.progress_seen.back().total);
}

// A journal that cannot be written is reported once; the drawing, R and films go on from memory.
TEST_F(Drawing, AJournalThatCannotBeWrittenIsReportedOnce) {
    e.start();
    // The journal's folder is gone.
    const std::string path = dir.path() + "absent/journal";
    e.parts().journal.open(path);
    e.on_activation();
    ASSERT_EQ(pf.messages.size(), 1u);
    EXPECT_EQ(pf.messages[0], "Impossible d'écrire le journal du dessin " + path +
                                  " (No such file or directory) : le dessin continue, R et les "
                                  "films le montrent encore, mais il ne survivra pas à l'arrêt "
                                  "du programme.");
    for (int i = 0; i < 5; ++i) stroke({{10 + i, 10}, {100, 50 + i}});
    key(keys::letter_e);
    stroke({{10, 10}, {100, 50}});
    EXPECT_EQ(pf.messages.size(), 1u);
    EXPECT_FALSE(e.parts().journal.on_disk());
    expect_every_input_replayed();
}

// What fails while a stroke is held waits for the stroke's end: a box would end it.
TEST_F(Drawing, AFailureDuringAHeldStrokeIsReportedAtItsEnd) {
    e.start();
    e.on_press(MouseButton::left, 10, 10);
    e.on_move(50, 40);
    e.parts().journal.open(dir.path() + "absent/journal");
    e.on_move(90, 70);
    e.on_move(120, 60);
    EXPECT_TRUE(pf.messages.empty());
    EXPECT_TRUE(e.parts().mouse_stroke.stroke_held);
    e.on_release(MouseButton::left, 120, 60);
    EXPECT_EQ(pf.messages.size(), 1u);
    expect_every_input_replayed();
}

// Fingers and the pen, as the window hands them over: several fingers at once in every kind,
// lines from touch to lift, fills, the curve's taps, held presses and second finger, the pen's
// pressures and its eraser, a palm while it is near, a box and a cancel cutting fingers short,
// a new picture while the pen is near; replayed, the picture before every input is the live
// one.
TEST_F(Drawing, FingersAndThePenReplayBitForBit) {
    e.start();
    e.on_activation();
    set_by_arrows(e, c.thickness_arrows, 4);
    auto fingers = [&](std::int64_t first, std::initializer_list<std::vector<Point>> paths,
                       std::int64_t held = 120) {
        std::int64_t id = first;
        for (const auto& p : paths) e.touch_begin(id++, p[0].x, p[0].y);
        for (std::size_t step = 1; step < 4; ++step) {
            id = first;
            for (const auto& p : paths) {
                if (step < p.size()) e.touch_move(id, p[step].x, p[step].y);
                ++id;
            }
        }
        id = first;
        for (const auto& p : paths) e.touch_end(id++, p.back().x, p.back().y, held);
    };
    for (int symmetry : {0, 1, 3}) {
        e.user_index(c.symmetry_choice, symmetry);
        for (int kind = 0; kind < 5; ++kind) {
            e.user_index(c.stroke_kind_choice, kind);
            const int d = 9 * (kind + symmetry);
            fingers(10 * kind, {{{20 + d, 30}, {60, 40 + d}, {90, 20}},
                                {{200, 200 - d}, {240, 180}, {260, 150 + d}, {280, 160}},
                                {{150, 100}, {170, 130 - d}}});
            // The mouse between the fingers' gestures, and during one.
            stroke({{30 + d, 220}, {100, 200 - d}});
        }
    }
    e.user_index(c.stroke_kind_choice, 0);
    e.touch_begin(1, 10, 10);
    stroke({{300, 10}, {250, 60}});
    e.touch_move(1, 50, 60);
    e.touch_end(1, 50, 60, 80);
    // Fills at each finger's touch.
    key(keys::letter_p);
    fingers(50, {{{161, 119}}, {{20, 20}, {40, 40}}});
    e.user_index(c.paint_mode_choice, 0);
    // The curve: taps, a press held, a second finger.
    e.user_index(c.stroke_kind_choice, 5);
    for (Point p : {Point{40, 150}, Point{100, 170}, Point{160, 120}, Point{220, 200}}) {
        e.touch_begin(3, p.x - 20, p.y);
        e.touch_move(3, p.x - 10, p.y + 4);
        e.touch_end(3, p.x, p.y, 200);
    }
    e.touch_begin(3, 200, 60);
    e.touch_end(3, 200, 60, 700);
    for (Point p : {Point{30, 30}, Point{120, 40}, Point{200, 100}}) {
        e.touch_begin(4, p.x, p.y);
        e.touch_end(4, p.x, p.y, 90);
    }
    e.touch_begin(4, 250, 220);
    e.touch_begin(5, 10, 220);
    e.touch_end(5, 10, 220, 60);
    e.touch_end(4, 250, 220, 60);
    // The pen: pressures, the eraser, a line, dots; a palm while it is near.
    e.user_index(c.stroke_kind_choice, 0);
    e.pen_near();
    e.touch_begin(6, 100, 100);
    for (int i = 0; i < 8; ++i) {
        e.pen_press(20 + 30 * i, 40, kFullPressure / (i + 1), i % 3 == 2);
        e.touch_move(6, 110 + i, 120);
        e.pen_move(40 + 30 * i, 200, kFullPressure / (8 - i));
        e.pen_move(60 + 30 * i, 100, kFullPressure / 2);
        e.pen_release(60 + 30 * i, 100, 300);
    }
    e.touch_end(6, 110, 120, 500);
    e.user_index(c.stroke_kind_choice, 1);
    e.pen_press(10, 230, kFullPressure, false);
    e.pen_move(150, 130, kFullPressure / 3);
    e.pen_move(310, 10, kFullPressure / 3);
    e.pen_release(300, 20, 900);
    e.user_index(c.stroke_kind_choice, 3);
    e.pen_press(100, 100, kFullPressure, true);
    e.pen_move(110, 110, kFullPressure);
    e.pen_away();
    e.pen_release(110, 110, 100);
    // A box, then the screen giving the touches up, cutting fingers short.
    e.user_index(c.stroke_kind_choice, 4);
    e.touch_begin(7, 30, 30);
    e.touch_move(7, 130, 80);
    pf.colours.push_back(rgb(200, 20, 20));
    e.user_click(c.pen_colour_button);
    e.touch_move(7, 140, 90);
    e.touch_end(7, 140, 90, 100);
    e.touch_begin(8, 30, 30);
    e.touch_move(8, 160, 50);
    e.touch_cancel();
    // A new picture with the pen near: the touches after it are a palm in the replay too.
    e.pen_near();
    key(keys::letter_e);
    e.user_index(c.stroke_kind_choice, 0);
    fingers(60, {{{10, 10}, {100, 100}}});
    e.pen_away();
    fingers(70, {{{10, 200}, {100, 150}}});
    ASSERT_EQ(let_go.size(), 2u);
    std::map<EntryKind, int> kinds;
    for (const std::string& j : {let_go[1], e.journal().bytes()})
        for (const Entry& en : read_journal(j).entries) ++kinds[en.kind];
    for (EntryKind k : {EntryKind::touch_begin, EntryKind::touch_move, EntryKind::touch_end,
                        EntryKind::touch_cancel, EntryKind::pen_press, EntryKind::pen_move,
                        EntryKind::pen_release, EntryKind::pen_near, EntryKind::pen_away})
        EXPECT_GT(kinds[k], 0) << int(k);
    // The palm after the new picture drew nothing; the finger after the pen went, did.
    EXPECT_EQ(e.picture().pixel(55, 55), colours::black);
    EXPECT_NE(test::span_count(e.picture(), colours::black), 320 * 240);
    expect_every_input_replayed();
}

// A checkpoint taken with fingers down (a line's band following one, another on the curve),
// and one with the pen near, read back to the same bytes and go on as the drawing does.
TEST_F(Drawing, ACheckpointCarriesTheFingersAndThePen) {
    e.start();
    FakePlatform other;
    other.width = pf.width;
    other.height = pf.height;
    Editor copy(other, EditorMode::replay);
    auto carried = [&] {
        const std::string state = e.checkpoint();
        copy.restore(state, Replay::kLargestScreen);
        EXPECT_EQ(copy.checkpoint(), state);
    };
    e.user_index(c.stroke_kind_choice, 1);
    e.touch_begin(1, 30, 30);
    e.touch_move(1, 120, 90);
    e.user_index(c.stroke_kind_choice, 5);
    e.touch_begin(2, 200, 200);
    e.user_index(c.stroke_kind_choice, 0);
    carried();
    for (Editor* x : {&e, &copy}) {
        x->touch_move(1, 150, 60);
        x->touch_end(2, 200, 200, 50);  // a lift with another finger down
        x->touch_end(1, 160, 50, 400);
    }
    EXPECT_EQ(copy.picture(), e.picture());
    EXPECT_NE(e.picture().pixel(95, 40), colours::black);
    e.pen_near();
    carried();
    for (Editor* x : {&e, &copy}) {
        x->touch_begin(3, 10, 200);  // a palm
        x->touch_move(3, 100, 200);
        x->touch_end(3, 100, 200, 400);
        x->pen_away();
        x->touch_begin(4, 10, 100);
        x->touch_move(4, 300, 120);
        x->touch_end(4, 300, 120, 400);
    }
    EXPECT_EQ(copy.picture(), e.picture());
    EXPECT_EQ(e.picture().pixel(60, 200), colours::black);
    EXPECT_NE(e.picture().pixel(155, 110), colours::black);
}

// A checkpoint stored on disk reads back to the same state, and the same drawing writes the
// same bytes: the mouse's stroke held on a line with its rubber band, the pointer, an armed
// centre choice, the pen's eraser pressing on a line of its own. The file was written by the
// program before the mouse's stroke, the drawing steps and what the strokes share became
// separate classes.
TEST(StoredCheckpoint, ReadsBackAndTheSameDrawingWritesTheSameBytes) {
    const std::string stored = file_bytes(VELIMO_TEST_DATA "/checkpoints/strokes_under_way");
    // An editor of a replay's: no files of its own, so that nothing of this machine's goes
    // into the state.
    FakePlatform pf;
    pf.width = 96;
    pf.height = 64;
    Editor e(pf, EditorMode::replay);
    replace_clock(31);
    e.start();
    replace_clock(0);
    e.user_index(e.controls().stroke_kind_choice, 1);
    e.pen_press(70, 50, kFullPressure / 3, true);
    e.pen_move(80, 20, kFullPressure / 2);
    e.on_press(MouseButton::left, 10, 12);
    e.on_move(40, 30);
    e.key_down(keys::letter_c, {});
    // Compared whole, not printed: the state is some ten thousand bytes.
    EXPECT_TRUE(e.checkpoint() == stored);

    FakePlatform other;
    Editor copy(other, EditorMode::replay);
    copy.restore(stored, Replay::kLargestScreen);
    EXPECT_TRUE(copy.checkpoint() == stored);
    EXPECT_TRUE(copy.parts().mouse_stroke.stroke_held);
    EXPECT_TRUE(copy.parts().mouse_stroke.line_pending);
    EXPECT_TRUE(copy.parts().mouse_stroke.rubber_band_shown());
    EXPECT_EQ(copy.parts().mouse_stroke.start, (Point{10, 12}));
    EXPECT_EQ(copy.parts().mouse_stroke.end, (Point{40, 30}));
    EXPECT_EQ(copy.parts().pointer.position, (Point{40, 30}));
    EXPECT_TRUE(copy.parts().pointer.centre_pick);
    EXPECT_TRUE(copy.parts().touches.down());
    EXPECT_EQ(copy.picture(), e.picture());
    // The two go on alike: the line ends, the pen lifts (each from the random numbers the
    // state holds: the generator is the process's).
    const std::string numbers = random_generator_state();
    for (Editor* x : {&e, &copy}) {
        ASSERT_TRUE(set_random_generator_state(numbers));
        x->on_release(MouseButton::left, 40, 30);
        x->on_press(MouseButton::left, 50, 40);
        x->on_release(MouseButton::left, 50, 40);
        x->pen_release(85, 25, 300);
    }
    EXPECT_EQ(copy.picture(), e.picture());
    EXPECT_TRUE(copy.checkpoint() == e.checkpoint());
}

// The film's time: what the user did, with each pause shortened to 400 ms, however much the
// timers ticked meanwhile.
TEST(ReplayTime, PausesAreShortenedFromTheLastThingTheUserDid) {
    std::string j(journal_header);
    auto add = [&j](EntryKind k, std::uint32_t ms, std::vector<std::int64_t> n = {}) {
        j += encode_entry({k, ms, std::move(n), {}});
    };
    add(EntryKind::start, 0, {320, 240, 320, 240, '.'});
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
        {EntryKind::reported, 0, {}, {"Impossible de créer le fichier /tmp/~100.bmp"}},
        {EntryKind::touch_begin, 2, {-7, 12, 34}, {}},
        {EntryKind::touch_move, 16, {4294967296, -1, 2}, {}},
        {EntryKind::touch_end, 1, {4294967296, 5, 6, 600}, {}},
        {EntryKind::touch_cancel, 0, {}, {}},
        {EntryKind::pen_press, 3, {10, 20, 65536, 1}, {}},
        {EntryKind::pen_move, 4, {11, 21, 16384}, {}},
        {EntryKind::pen_release, 5, {12, 22, 250}, {}},
        {EntryKind::pen_near, 6, {}, {}},
        {EntryKind::pen_away, 7, {}, {}},
        {EntryKind::key_up, 8, {17}, {}},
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

// Each kind is an input, an answer or neither: a replay gives inputs their turn, takes answers
// where they are asked for, and passes over the rest.
TEST(JournalRecords, EveryKindIsAnInputAnAnswerOrNeither) {
    const std::set<EntryKind> answers = {
        EntryKind::seed,   EntryKind::pointer,   EntryKind::message_seen, EntryKind::question,
        EntryKind::colour, EntryKind::save_seen, EntryKind::open_seen,    EntryKind::stop_seen};
    const std::set<EntryKind> neither = {EntryKind::picture, EntryKind::picture_again,
                                         EntryKind::checkpoint, EntryKind::reported,
                                         EntryKind::redrawn};
    int inputs = 0;
    for (int k = int(EntryKind::start); k <= int(EntryKind::last); ++k) {
        const auto kind = static_cast<EntryKind>(k);
        EXPECT_EQ(is_answer(kind), answers.count(kind) == 1) << k;
        const bool input = !answers.count(kind) && !neither.count(kind);
        EXPECT_EQ(is_input(kind), input) << k;
        inputs += input;
    }
    EXPECT_EQ(inputs, 32);
    // The kinds keep their numbers: those after `reported` are the fingers' and the pen's.
    EXPECT_EQ(int(EntryKind::reported), 33);
    EXPECT_EQ(int(EntryKind::touch_begin), 34);
    EXPECT_EQ(int(EntryKind::pen_away), 42);
    EXPECT_EQ(int(EntryKind::redrawn), 43);
    EXPECT_EQ(int(EntryKind::key_up), 44);
    EXPECT_EQ(int(EntryKind::panel_mode), 45);
    EXPECT_TRUE(is_input(EntryKind::key_up));
    EXPECT_TRUE(is_input(EntryKind::panel_mode));
    EXPECT_FALSE(is_input(EntryKind::reported));
    EXPECT_TRUE(is_input(EntryKind::pen_away));
}

// The journal of a drawing just started on a screen of this size, then these entries.
std::string journal_of(const std::vector<Entry>& entries, int width = 64, int height = 48) {
    TempDir dir;
    FakePlatform pf;
    pf.directory = dir.path();
    pf.width = width;
    pf.height = height;
    Editor e(pf);
    e.parts().history.in_background = false;
    e.start();
    e.on_activation();
    std::string j = e.journal().bytes();
    for (const Entry& en : entries) j += encode_entry(en);
    return j;
}

Entry entry(EntryKind k, std::vector<std::int64_t> n = {}, std::vector<std::string> s = {}) {
    return {k, 0, std::move(n), std::move(s)};
}

// Journals the live program cannot write: a question asked while another waits for its
// answer, keys while a box or a sweep has them, thousands of times over. Each is refused as
// damaged; none takes the replay deeper than one wait, however many entries there are.
TEST(ReplayBounds, JournalsTheProgramCannotWriteAreRefusedWithoutGoingDeep) {
    struct Case {
        const char* what;
        std::vector<Entry> entries;
    };
    const Entry quit = entry(EntryKind::ask_to_quit);
    const Entry sweep = entry(EntryKind::key, {keys::letter_k, 0, 0, 0, 0});
    std::vector<Case> cases = {
        {"a question inside a question",
         {quit, quit, entry(EntryKind::question, {0}), entry(EntryKind::question, {0})}},
        {"a key during a sweep", {sweep, entry(EntryKind::key, {keys::letter_p, 0, 0, 0, 0})}},
        {"a key under a question",
         {quit, entry(EntryKind::key, {keys::letter_e, 0, 0, 0, 0}),
          entry(EntryKind::question, {0})}},
        {"20 000 questions without an answer", {}},
        {"20 000 sweeps one inside the other", {}},
    };
    for (int i = 0; i < 20000; ++i) {
        cases[3].entries.push_back(quit);
        cases[4].entries.push_back(sweep);
    }
    for (const Case& c : cases) {
        const std::string j = journal_of(c.entries);
        try {
            Replay r(j);
            r.to_end();
            ADD_FAILURE() << c.what << ": replayed";
        } catch (const Error& x) {
            EXPECT_EQ(x.kind(), journal_error_kind) << c.what;
            EXPECT_EQ(x.text(), "Le journal du dessin est abîmé.") << c.what;
        }
    }
    // What the program does write: a tick under the question, the question answered, then
    // the next one.
    Replay fine(journal_of({quit, entry(EntryKind::tick, {0}), entry(EntryKind::question, {0}),
                            quit, entry(EntryKind::question, {0})}));
    fine.to_end();
    EXPECT_TRUE(fine.ended());
}

// A picture kept for every one that a later entry names again, each a pixel away from the one
// before on a noisy picture: what the replay keeps stays within twice the journal and one
// picture, and each picture comes back exactly.
TEST(ReplayBounds, PicturesNamedAgainAreKeptWithinTheJournalsSize) {
    std::vector<Entry> entries;
    const Picture blank = Replay(journal_of({}, 640, 480)).picture();
    const int w = blank.width(), h = blank.height();
    ASSERT_GT(w * h, 100000);
    std::vector<Picture> pictures = {test::random_picture(w, h, 11)};
    entries.push_back(entry(EntryKind::picture, {w, h, 0}, {compress_picture(pictures[0])}));
    for (int k = 1; k <= 400; ++k) {
        Picture next = pictures.back();
        next.set_pixel((k * 37) % w, (k * 53) % h, rgb(k % 256, 7, 200));
        entries.push_back(
            entry(EntryKind::picture, {w, h, 1}, {compress_picture(next, &pictures.back())}));
        pictures.push_back(std::move(next));
    }
    for (int k = 400; k >= 1; --k) entries.push_back(entry(EntryKind::picture_again, {k}));
    const std::string j = journal_of(entries, 640, 480);
    Replay r(j);
    // Each picture named again, one entry at a time.
    const std::size_t first_again = r.entry_count() - 400;
    r.advance_by(first_again - r.entries_replayed());
    EXPECT_TRUE(r.picture() == pictures.back());
    for (int k = 400; k >= 1; --k) {
        r.advance_by(1);
        ASSERT_TRUE(r.picture() == pictures[std::size_t(k) - 1]) << k;
    }
    EXPECT_TRUE(r.ended());
    const std::size_t bound =
        Replay::kKeptPerJournalByte * j.size() + std::size_t(w) * std::size_t(h) * 4;
    EXPECT_LE(r.kept_bytes(), bound) << "journal of " << j.size() << " bytes";
    EXPECT_GT(r.kept_bytes(), 0u);
}

// Pictures that cost the journal little but the replay much: two noisy pictures, and again
// and again one of them brought back and a pixel changed, each result named again later. Past
// the bound the journal is refused as too large, before memory runs out.
TEST(ReplayBounds, AJournalThatWouldKeepTooMuchIsRefusedAsTooLarge) {
    std::vector<Entry> entries;
    const Picture blank = Replay(journal_of({}, 320, 240)).picture();
    const int w = blank.width(), h = blank.height();
    const Picture a = test::random_picture(w, h, 21), b = test::random_picture(w, h, 22);
    entries.push_back(entry(EntryKind::picture, {w, h, 0}, {compress_picture(a)}));
    entries.push_back(entry(EntryKind::picture, {w, h, 0}, {compress_picture(b)}));
    constexpr int kChanged = 200;
    for (int k = 0; k < kChanged; ++k) {
        const Picture& back = k % 2 ? b : a;
        entries.push_back(entry(EntryKind::picture_again, {k % 2 ? 2 : 1}));
        Picture next = back;
        next.set_pixel(k % w, 3, rgb(k % 256, 1, 2));
        entries.push_back(entry(EntryKind::picture, {w, h, 1}, {compress_picture(next, &back)}));
    }
    for (int k = 3; k < 3 + kChanged; ++k) entries.push_back(entry(EntryKind::picture_again, {k}));
    const std::string j = journal_of(entries, 320, 240);
    Replay r(j);
    try {
        r.to_end();
        ADD_FAILURE() << "replayed, keeping " << r.kept_bytes() << " bytes";
    } catch (const Error& x) {
        EXPECT_EQ(x.kind(), journal_too_large_kind);
        EXPECT_EQ(x.text(), "Le journal du dessin est trop grand pour être redessiné.");
    }
    // Refused at the bound: what it kept stays within it and one more picture.
    EXPECT_LE(r.kept_bytes(),
              Replay::kKeptPerJournalByte * j.size() + 2 * std::size_t(w) * std::size_t(h) * 4);
}

// A picture without pixels (no height) drawn with a stroke into a poster: nothing drawn, no
// memory touched (the sanitizer build checks it), and no picture to save.
TEST(ReplayBounds, APosterOfAPictureWithoutPixelsDrawsNothing) {
    for (int scale : {1, 2, 4}) {
        const std::string j =
            journal_of({entry(EntryKind::press, {0, 5, 0}), entry(EntryKind::move, {60, 0, 1}),
                        entry(EntryKind::move, {90, 3, 1}), entry(EntryKind::release, {0, 90, 3})},
                       100, 0);
        const std::optional<Picture> poster = draw_poster(j, scale);
        ASSERT_TRUE(poster.has_value()) << scale;
        EXPECT_EQ(poster->height(), 0) << scale;
    }
}

}  // namespace
}  // namespace velimo::test
