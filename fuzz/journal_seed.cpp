// SPDX-License-Identifier: GPL-3.0-or-later
// The journal fuzzer's seeds: small drawings made through the editor's entry points, their
// journals written into the given directory (scripts/fuzz makes them before each run, so that
// the seeds always have the journal's present form).
#include <fstream>
#include <string>

#include "base/random.h"
#include "editor/editor.h"
#include "editor/journal.h"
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
    if (argc != 2) return 2;
    const std::string out = std::string(argv[1]) + "/";
    replace_clock(1);
    test::TempDir dir;
    test::FakePlatform pf;
    pf.directory = dir.path();
    pf.width = 64;
    pf.height = 48;
    Editor e(pf);
    e.rooms().history.in_background = false;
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
    // Each journal as it is, and as its records' bodies alone, each after its length on two
    // bytes (the fuzz target gives them their checksums).
    const std::string& j = e.journal().bytes();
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
    return 0;
}
