// SPDX-License-Identifier: GPL-3.0-or-later
// The journal fuzzers' seeds: a drawing of every kind of entry made through the editor's entry
// points, up to the fuzzers' largest input (64 KB), its journal written into the given
// directory, and with a scale before it into the second (the poster's target); scripts/fuzz
// makes them before each run, so that the seeds always have the journal's present form.
#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "base/random.h"
#include "editor/editor.h"
#include "editor/journal.h"
#include "editor/replay.h"
#include "panel/keyboard.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

using namespace velimo;

namespace {

void stroke(Editor& e, std::initializer_list<Point> points, MouseButton b = MouseButton::left) {
    auto p = points.begin();
    e.on_press(b, p->x, p->y);
    for (++p; p != points.end(); ++p) e.on_move(p->x, p->y);
    e.on_release(b, (points.end() - 1)->x, (points.end() - 1)->y);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) return 2;
    const std::string out = std::string(argv[1]) + "/";
    replace_clock(1);
    test::TempDir dir;
    test::FakePlatform pf;
    pf.directory = dir.path();
    pf.width = 64;
    pf.height = 48;
    Editor e(pf);
    e.parts().history.in_background = false;
    e.start();
    e.on_activation();
    PanelControls& c = e.controls();
    // Every stroke kind, a fill, the history both ways, a sweep.
    for (int kind = 0; kind < 6; ++kind) {
        e.user_index(c.stroke_kind_choice, kind);
        stroke(e, {{5 + kind, 6}, {30, 20 + kind}, {50, 40}});
        if (kind == 5) stroke(e, {{20, 30}}, MouseButton::right);
    }
    e.user_step(c.petals_arrows, -1);
    e.user_check(c.spiral_box, true);
    e.user_index(c.stroke_kind_choice, 0);
    stroke(e, {{10, 10}, {40, 30}});
    e.key_down(keys::letter_p, {});
    stroke(e, {{32, 24}});
    e.key_down(keys::f8, {});
    e.key_down(keys::f8, {});
    e.key_down(keys::f9, {});
    e.key_down(keys::letter_k, {});
    // Ctrl alone: the next click sets the centre.
    e.key_down(keys::control, {.ctrl = true});
    e.key_up(keys::control);
    stroke(e, {{30, 30}});
    // The drawing so far again in the kaleidoscope (Shift+R), then back to the rosette.
    e.user_index(c.symmetry_choice, 6);
    e.key_down(keys::letter_r, {.shift = true});
    e.user_index(c.symmetry_choice, 0);
    // Fingers at once, a line by a finger, the curve's taps and hold, the pen with its
    // pressure and eraser, a palm while it is near.
    e.user_index(c.stroke_kind_choice, 0);
    e.touch_begin(1, 5, 5);
    e.touch_begin(2, 40, 40);
    e.touch_move(1, 20, 10);
    e.touch_move(2, 30, 20);
    e.touch_end(1, 20, 10, 120);
    e.touch_end(2, 30, 20, 120);
    e.user_index(c.stroke_kind_choice, 1);
    e.touch_begin(3, 10, 40);
    e.touch_move(3, 50, 10);
    e.touch_end(3, 55, 8, 300);
    e.user_index(c.stroke_kind_choice, 5);
    for (Point p : {Point{10, 10}, Point{30, 40}, Point{50, 20}}) {
        e.touch_begin(4, p.x, p.y);
        e.touch_end(4, p.x, p.y, 80);
    }
    e.touch_begin(4, 20, 20);
    e.touch_end(4, 20, 20, 700);
    e.user_index(c.stroke_kind_choice, 0);
    e.pen_near();
    e.pen_press(5, 40, kFullPressure / 3, false);
    e.touch_begin(5, 30, 30);
    e.pen_move(60, 5, kFullPressure);
    e.touch_move(5, 40, 40);
    e.pen_release(60, 5, 200);
    e.touch_end(5, 40, 40, 100);
    e.pen_press(30, 5, kFullPressure, true);
    e.pen_move(30, 45, kFullPressure);
    e.pen_release(30, 45, 200);
    e.pen_away();
    e.touch_begin(6, 1, 1);
    e.touch_cancel();
    // Every other kind: the boxes and their answers (a question, the colour box, the save and
    // open boxes), what comes while they wait (a tick), the panel's controls, typed text and
    // characters, a new screen size, the help closed; then the drawing again and again, so
    // that the journal reaches the fuzzer's largest input (64 KB) with entries of every kind.
    pf.answers = {false, false};
    pf.colours = {rgb(10, 200, 30), std::nullopt};
    for (int round = 0; e.journal().bytes().size() < 54000 && round < 200; ++round) {
        e.ask_to_quit();
        e.user_click(c.pen_colour_button);
        e.user_click(c.paint_colour_button);
        // Once a save that fails (reported), else the box cancelled.
        pf.save_paths = {round == 1 ? std::optional<std::string>(dir.path() + "no/such.bmp")
                                    : std::nullopt};
        e.user_click(c.save_button);
        pf.open_paths = {std::nullopt};
        e.user_click(c.open_button);
        e.tick(c.slow_timer);
        e.tick(c.fast_timer);
        e.user_check(c.shadow_1_box, round % 8 == 0);
        e.user_check(c.random_width_box, round % 3 == 0);
        e.user_step(c.thickness_arrows, round % 2 ? 1 : -1);
        e.user_step(c.clones_arrows, round % 2 ? -1 : 1);
        e.user_index(c.symmetry_choice, round % 8);
        e.user_index(c.paint_mode_choice, round % 3);
        e.user_index(c.stroke_kind_choice, round % 6);
        e.user_enter(c.symmetry_choice);
        e.panel_hover(3, 4);
        e.panel_press(MouseButton::left);
        e.pointer_at_bottom();
        char ch = 'a';
        e.character_typed(ch);
        e.user_text(c.factor_field, "1200");
        // The panel in pictures and back, now and then.
        if (round % 4 == 2) e.switch_panel();
        e.on_move(20 + round % 30, 10, false);
        stroke(e, {{5 + round % 40, 6}, {30, 20 + round % 20}, {50 - round % 30, 40}});
        stroke(e, {{40, 8}, {10 + round % 50, 30}});
        if (round % 5 == 0) e.resize(64 + round % 3, 48);
        e.key_down(keys::f8, {});
        e.key_down(keys::f9, {});
        if (round % 7 == 3) e.key_down(keys::letter_k, {});
        if (round % 9 == 1) e.key_down(keys::letter_m, {});
        e.close_help();
    }
    // Each journal as it is, and as its records' bodies alone, each after its length on two
    // bytes (the fuzz target gives them their checksums).
    const std::string& j = e.journal().bytes();
    // Seeds that replay, with entries of every kind but those a journal holds only at its
    // start (the checkpoint, or the start itself when it has none).
    Replay(j).to_end();
    std::set<EntryKind> kinds;
    for (const Entry& en : read_journal(j).entries) kinds.insert(en.kind);
    for (int k = int(EntryKind::start); k <= int(EntryKind::last); ++k)
        // A number field takes no typing: its character is no entry a journal replays.
        if (!kinds.count(static_cast<EntryKind>(k)) && k != int(EntryKind::field_character) &&
            k != int(EntryKind::start))
            std::fprintf(stderr, "journal_seed: no entry of kind %d\n", k);
    std::ofstream(out + "journal", std::ios::binary) << j;
    std::string bodies;
    for (const Entry& en : read_journal(j).entries) {
        std::string record = encode_entry(en);
        // [length][body][checksum]: the body after its variable-length length.
        std::size_t skip = 0;
        while (static_cast<unsigned char>(record[skip]) & 0x80) ++skip;
        const std::string body = record.substr(skip + 1, record.size() - skip - 1 - 4);
        if (body.size() > 0xFFFF) return 1;
        bodies.push_back(static_cast<char>(body.size() & 0xFF));
        bodies.push_back(static_cast<char>(body.size() >> 8));
        bodies += body;
    }
    std::ofstream(out + "bodies", std::ios::binary) << bodies;
    // A journal from the program's start, without a checkpoint, whose questions and sweeps
    // come inside each other: no journal the program writes.
    std::string nested(journal_header);
    nested += encode_entry({EntryKind::start, 0, {64, 48, 64, 48, '.'}, {}});
    for (int i = 0; i < 200; ++i) {
        nested += encode_entry({EntryKind::ask_to_quit, 16, {}, {}});
        nested += encode_entry({EntryKind::key, 16, {keys::letter_k, 0, 0, 0, 0}, {}});
    }
    std::ofstream(out + "nested", std::ios::binary) << nested;
    // A picture without height, drawn on.
    std::string empty(journal_header);
    empty += encode_entry({EntryKind::start, 0, {100, 0, 100, 0, '.'}, {}});
    empty += encode_entry({EntryKind::press, 16, {0, 5, 0}, {}});
    empty += encode_entry({EntryKind::move, 16, {60, 0, 1}, {}});
    empty += encode_entry({EntryKind::release, 16, {0, 90, 3}, {}});
    std::ofstream(out + "empty", std::ios::binary) << empty;
    // The poster's target: a byte for the scale (2 to 4), then the journal.
    if (argc == 3) {
        const std::string poster = std::string(argv[2]) + "/";
        for (char scale = 0; scale < 3; ++scale) {
            std::ofstream(poster + "journal-" + std::to_string(2 + scale), std::ios::binary)
                << scale << j;
            std::ofstream(poster + "bodies-" + std::to_string(2 + scale), std::ios::binary)
                << scale << bodies;
            std::ofstream(poster + "nested-" + std::to_string(2 + scale), std::ios::binary)
                << scale << nested;
            std::ofstream(poster + "empty-" + std::to_string(2 + scale), std::ios::binary)
                << scale << empty;
        }
    }
    return 0;
}
