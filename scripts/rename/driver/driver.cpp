// SPDX-License-Identifier: GPL-3.0-or-later
// The behaviour driver: the editor headless over the scripted fake platform,
// through every symmetry and stroke kind with their options, the paint modes,
// curves, sweeps, history steps, keys, New, save and quit. After each step it
// prints a hash of the picture, of every control model's state and of what the
// platform saw; at the end the hashes of the files written.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/random.h"
#include "editor/editor.h"
#include "panel/keyboard.h"
#include "support/fake_platform.h"

using namespace velimo;

namespace {

const std::string kDir = "/tmp/velimo-driver/";

struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    void i(long long v) { bytes(&v, sizeof v); }
    void s(const std::string& t) {
        i(static_cast<long long>(t.size()));
        bytes(t.data(), t.size());
    }
};

std::string file_hash(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return "missing";
    std::string d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    Hash h;
    h.s(d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%016llx (%zu bytes)", static_cast<unsigned long long>(h.h),
                  d.size());
    return buf;
}

std::uint64_t picture_hash(const Picture& p) {
    Hash h;
    h.i(p.width());
    h.i(p.height());
    for (int y = 0; y < p.height(); ++y) h.bytes(p.line(y), sizeof(std::uint32_t) * p.width());
    return h.h;
}

void control_state(Hash& h, const Control& c) {
    h.i(static_cast<int>(c.kind()));
    h.i(c.left());
    h.i(c.top());
    h.i(c.width());
    h.i(c.height());
    h.i(c.visible());
    h.i(c.colour());
    h.s(c.caption());
    h.i(c.hint_enabled());
    h.i(c.font.height);
    if (auto* f = dynamic_cast<const Field*>(&c)) h.s(f->text());
    if (auto* a = dynamic_cast<const Arrows*>(&c)) h.i(a->position());
    if (auto* g = dynamic_cast<const OptionGroup*>(&c)) h.i(g->index());
    if (auto* k = dynamic_cast<const CheckBox*>(&c)) h.i(k->checked());
    if (auto* l = dynamic_cast<const DropDownList*>(&c)) h.i(l->index());
    if (auto* p = dynamic_cast<const Panel*>(&c)) h.i(static_cast<int>(p->alignment()));
}

struct Driver {
    test::FakePlatform pf;
    Editor* e = nullptr;
    int step = 0;

    void report(const std::string& what) {
        PanelControls& c = e->controls();
        Hash ctl;
        control_state(ctl, c.tool_panel);
        for (const Control* k : c.tool_panel.children) control_state(ctl, *k);
        control_state(ctl, c.help_panel);
        for (const Control* k : c.help_panel.children) control_state(ctl, *k);
        ctl.i(c.slow_timer.interval());
        ctl.i(c.fast_timer.interval());
        Hash plat;
        plat.i(static_cast<int>(pf.cursor));
        plat.i(pf.pointer_at.x);
        plat.i(pf.pointer_at.y);
        plat.i(static_cast<long long>(pf.moves.size()));
        plat.i(static_cast<long long>(pf.messages.size()));
        plat.i(pf.repaints);
        plat.i(pf.key_drops);
        plat.i(pf.ends);
        plat.i(pf.stops_handled);
        const Picture& p = e->rooms().image;
        std::printf(
            "%03d %-44s picture %016llx controls %016llx platform %016llx "
            "pen %06x paint "
            "%06x mode %d ring %d/%d width %d\n",
            step++, what.c_str(), static_cast<unsigned long long>(picture_hash(p)),
            static_cast<unsigned long long>(ctl.h), static_cast<unsigned long long>(plat.h),
            e->rooms().colours.pen, e->rooms().colours.paint,
            static_cast<int>(e->rooms().colours.mode), e->rooms().history.current,
            e->rooms().history.last, p.pen_width());
        for (const std::string& m : pf.messages) std::printf("    message: %s\n", m.c_str());
        pf.messages.clear();
    }

    // What the view does for each user action, failures shown as the window shows
    // them.
    template <typename F>
    void run(F f) {
        try {
            f();
        } catch (const Error& err) {
            std::printf("    error: %s\n", err.text().c_str());
        }
    }
    void press(MouseButton b, int x, int y) {
        run([&] { e->on_press(b, x, y); });
    }
    void move(int x, int y, bool held = true) {
        pf.pointer_at = {x, y};
        run([&] { e->on_move(x, y, held); });
    }
    void release(MouseButton b, int x, int y) {
        run([&] { e->on_release(b, x, y); });
    }
    void key(std::uint16_t code, Modifiers m = {}, bool repeat = false) {
        run([&] { e->key_down(code, m, repeat); });
    }
    void character(char ch) {
        run([&] { e->character_typed(ch); });
    }
    template <typename E>
    void option(Choice<E>& g, E v) {
        run([&] { g.click_index(static_cast<int>(v)); });
    }
    void tick(CheckBox& k, bool v) {
        run([&] { k.click_check(v); });
    }
    void type(Field& f, const std::string& t) {
        run([&] { f.type_text(t); });
    }
    void arrows(Arrows& a, int d) {
        run([&] { a.step(d); });
    }
    void click(Control& b) {
        run([&] { b.click(); });
    }
    void mode_list(int i) {
        DropDownList& l = e->controls().pen_mode_list;
        run([&] {
            if (i == l.index()) return;
            l.set_index_silently(i);
            l.click();
        });
    }

    // A drag of the left (or another) button along a wavy path around the centre.
    void drag(MouseButton b, int x0, int y0, int n, int dx, int dy) {
        move(x0, y0, false);
        press(b, x0, y0);
        int x = x0, y = y0;
        for (int i = 1; i <= n; ++i) {
            x += dx + (i % 3) - 1;
            y += dy + ((i * 7) % 5) - 2;
            move(x, y);
        }
        release(b, x, y);
    }
    // "lignes" and "losanges": click, move, click.
    void line(int x0, int y0, int x1, int y1) {
        move(x0, y0, false);
        press(MouseButton::left, x0, y0);
        release(MouseButton::left, x0, y0);
        for (int i = 1; i <= 6; ++i) move(x0 + (x1 - x0) * i / 6, y0 + (y1 - y0) * i / 6, false);
        press(MouseButton::left, x1, y1);
        release(MouseButton::left, x1, y1);
    }
    // A curve: left clicks through points, moves between them, a right release at
    // the end.
    void curve(const std::vector<Point>& pts) {
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Point p = pts[i];
            if (i > 0) {
                const Point q = pts[i - 1];
                for (int k = 1; k <= 4; ++k)
                    move(q.x + (p.x - q.x) * k / 4, q.y + (p.y - q.y) * k / 4, false);
            }
            press(MouseButton::left, p.x, p.y);
            release(MouseButton::left, p.x, p.y);
        }
        move(pts.back().x + 13, pts.back().y - 9, false);
        press(MouseButton::right, pts.back().x + 13, pts.back().y - 9);
        release(MouseButton::right, pts.back().x + 13, pts.back().y - 9);
    }

    void stroke_of_kind(StrokeKind k, int variant) {
        const int cx = 480 + (variant % 12) * 7, cy = 330 - (variant % 12) * 5;
        switch (k) {
            case StrokeKind::freehand:
            case StrokeKind::fan:
            case StrokeKind::dots:
                drag(MouseButton::left, cx + 40, cy + 30, 12, 9, -4);
                break;
            case StrokeKind::lines:
            case StrokeKind::lozenges:
                line(cx + 30, cy + 60, cx + 150, cy - 20);
                break;
            case StrokeKind::elliptic_curve:
                curve({{cx + 20, cy + 20},
                       {cx + 120, cy + 40},
                       {cx + 160, cy - 60},
                       {cx + 60, cy - 110},
                       {cx - 20, cy - 70}});
                break;
            default:
                break;
        }
    }

    void main_run() {
        ::mkdir(kDir.c_str(), 0700);
        pf.directory = kDir;
        pf.width = 1024;
        pf.height = 600;
        pf.pointer_at = {300, 200};
        replace_clock(20240601);
        Editor editor(pf);
        e = &editor;
        // Each history picture written before the stroke's end returns, as it always was: a
        // writer thread left behind drops the oldest pictures waiting, by design.
        e->rooms().history.in_background = false;
        PanelControls& c = e->controls();
        run([&] { e->start(); });
        report("start");
        run([&] { e->on_activation(); });
        report("activation");

        const Symmetry syms[] = {Symmetry::rosette, Symmetry::stained_glass,
                                 Symmetry::vertical_mirror, Symmetry::quarters, Symmetry::single};
        const StrokeKind kinds[] = {StrokeKind::freehand, StrokeKind::lines,
                                    StrokeKind::fan,      StrokeKind::dots,
                                    StrokeKind::lozenges, StrokeKind::elliptic_curve};
        int variant = 0;
        for (Symmetry s : syms) {
            option(c.symmetry_choice, s);
            for (StrokeKind k : kinds) {
                option(c.stroke_kind_choice, k);
                const std::string name = "sym" + std::to_string(static_cast<int>(s)) + " kind" +
                                         std::to_string(static_cast<int>(k));
                // Plain, thickness 3.
                type(c.thickness_field, "3");
                stroke_of_kind(k, variant++);
                report(name + " plain");
                // Random width (and dimming for the pen), clones.
                tick(c.random_width_box, true);
                arrows(c.clones_arrows, +1);
                arrows(c.clones_arrows, +1);
                stroke_of_kind(k, variant++);
                report(name + " random width, 3 clones");
                tick(c.random_width_box, false);
                arrows(c.clones_arrows, -1);
                arrows(c.clones_arrows, -1);
                // Shadow 1, then shadow 2 with another width.
                tick(c.shadow_1_box, true);
                stroke_of_kind(k, variant++);
                report(name + " shadow 1");
                tick(c.shadow_2_box, true);
                arrows(c.shadow_width_arrows, -1);
                arrows(c.shadow_width_arrows, -1);
                stroke_of_kind(k, variant++);
                report(name + " shadow 2");
                tick(c.shadow_2_box, false);
                arrows(c.shadow_width_arrows, +1);
                arrows(c.shadow_width_arrows, +1);
                // Spiral, fewer petals, a pen mode.
                tick(c.spiral_box, true);
                type(c.turns_field, "3");
                type(c.petals_field, "7");
                mode_list(static_cast<int>((variant / 5) % 16));
                stroke_of_kind(k, variant++);
                report(name + " spiral, pen mode " + std::to_string(c.pen_mode_list.index()));
                tick(c.spiral_box, false);
                type(c.petals_field, "24");
                mode_list(0);
                // The right button: toggles the panel in some kinds, cancels in others.
                drag(MouseButton::right, 200 + variant % 40, 150, 3, 5, 5);
                report(name + " right drag");
                drag(MouseButton::middle, 220 + variant % 40, 170, 3, 5, 5);
                report(name + " middle drag");
                if (!c.tool_panel.visible()) key(keys::space);
            }
        }

        // Paint modes, with the colour sources both ways.
        option(c.stroke_kind_choice, StrokeKind::freehand);
        option(c.symmetry_choice, Symmetry::rosette);
        option(c.paint_mode_choice, PaintMode::fill_while);
        report("paint while selected");
        drag(MouseButton::left, 530, 320, 5, 3, 3);
        report("paint while click");
        option(c.paint_colour_choice, ColourSource::chosen);
        report("paint colour chosen");
        option(c.paint_mode_choice, PaintMode::fill_while);
        drag(MouseButton::left, 600, 250, 2, 3, 3);
        report("paint while, chosen colour");
        option(c.paint_mode_choice, PaintMode::fill_until);
        report("paint until selected");
        drag(MouseButton::left, 450, 350, 2, 3, 3);
        report("paint until click");
        option(c.symmetry_choice, Symmetry::quarters);
        option(c.paint_mode_choice, PaintMode::fill_until);
        tick(c.spiral_box, true);
        drag(MouseButton::left, 100, 100, 1, 3, 3);
        report("paint until, quarters, spiral");
        tick(c.spiral_box, false);
        option(c.paint_mode_choice, PaintMode::draw);
        option(c.pen_colour_choice, ColourSource::random);
        option(c.paint_colour_choice, ColourSource::random);
        report("back to drawing");

        // Colour types, and the dialogs (the fake answers).
        for (ColourType t :
             {ColourType::vivid, ColourType::gradient, ColourType::grey, ColourType::normal}) {
            option(c.colour_type_choice, t);
            option(c.symmetry_choice, Symmetry::rosette);
            option(c.stroke_kind_choice, StrokeKind::freehand);
            drag(MouseButton::left, 480, 280, 6, -7, 5);
            report("colour type " + std::to_string(static_cast<int>(t)));
        }
        pf.colours.push_back(0x3366CC);
        click(c.pen_colour_button);
        report("pen colour dialog");
        pf.colours.push_back(std::nullopt);
        click(c.paint_colour_button);
        report("paint colour dialog cancelled");
        pf.colours.push_back(0x80C040);
        click(c.paint_colour_button);
        report("paint colour dialog");
        pf.colours.push_back(0x406080);
        click(c.gradient_origin_button);
        option(c.colour_type_choice, ColourType::gradient);
        option(c.pen_colour_choice, ColourSource::random);
        drag(MouseButton::left, 420, 260, 6, 7, 5);
        report("gradient origin, random pen");
        pf.colours.push_back(0x102030);
        click(c.menu_colour_button);
        report("menu colour");
        pf.colours.push_back(0x203040);
        run([&] { c.tool_panel.on_press(MouseButton::right); });
        report("menu colour by right click");
        option(c.colour_type_choice, ColourType::normal);

        // Curves with shadows.
        option(c.stroke_kind_choice, StrokeKind::elliptic_curve);
        tick(c.shadow_1_box, true);
        curve({{300, 300}, {400, 200}, {500, 320}, {420, 420}});
        report("curve, shadow 1");
        tick(c.shadow_2_box, true);
        curve({{200, 400}, {260, 300}, {380, 360}, {300, 460}, {220, 430}, {180, 380}});
        report("curve, shadow 2");
        tick(c.shadow_2_box, false);
        curve({{600, 300}, {700, 260}});
        report("curve of two points");
        // A curve cut by a new picture.
        press(MouseButton::left, 100, 100);
        release(MouseButton::left, 100, 100);
        move(150, 120, false);
        press(MouseButton::left, 150, 120);
        release(MouseButton::left, 150, 120);
        move(190, 160, false);
        press(MouseButton::left, 190, 160);
        release(MouseButton::left, 190, 160);
        move(230, 130, false);
        report("curve in progress");
        key(keys::letter_e);
        report("E ends the curve");
        option(c.stroke_kind_choice, StrokeKind::freehand);

        // Colouring sweeps: a row (rosette) and a grid (quarters), the stop button.
        drag(MouseButton::left, 480, 280, 20, -7, 5);
        key(keys::letter_k);
        report("K: row sweep");
        option(c.symmetry_choice, Symmetry::quarters);
        drag(MouseButton::left, 380, 240, 20, 7, 5);
        click(c.sweep_button);
        report("K button: grid sweep");
        int points = 0;
        pf.during_sweep = [&] {
            if (++points == 5) c.stop_button.click();
        };
        option(c.symmetry_choice, Symmetry::stained_glass);
        key(keys::keypad_plus);
        pf.during_sweep = nullptr;
        report("keypad +: stopped sweep");

        // History: back and forth with keys and buttons.
        for (int i = 0; i < 3; ++i) {
            key(keys::f8);
            report("F8");
        }
        key(keys::f9);
        report("F9");
        key(keys::letter_z, Modifiers{false, false, true});
        report("Ctrl+Z");
        key(keys::letter_z, Modifiers{true, false, true});
        report("Ctrl+Shift+Z");
        key(keys::f8, {}, true);
        report("F8 held (repeat)");
        click(c.previous_button);
        click(c.next_button);
        click(c.next_button);
        report("history buttons");

        // Keys: new picture, paint, centre, space, characters while the panel is
        // away.
        key(keys::letter_p);
        report("P");
        drag(MouseButton::left, 300, 300, 1, 0, 0);
        report("P click");
        key(keys::letter_c);
        report("C");
        press(MouseButton::left, 400, 260);
        release(MouseButton::left, 400, 260);
        report("centre set");
        option(c.symmetry_choice, Symmetry::rosette);
        drag(MouseButton::left, 450, 280, 10, 5, 5);
        report("stroke around the new centre");
        key(keys::letter_c, Modifiers{false, false, true});
        report("Ctrl");
        key(keys::letter_z, Modifiers{false, false, true});
        report("Ctrl+Z after Ctrl");
        key(keys::space);
        report("space hides");
        for (char ch : std::string("1&2\xe9\"3'4(5-67\xe8"
                                   "8_9\xe7"
                                   "0\xe0qsdfghQSDFGHwWxXz ")) {
            character(ch);
            drag(MouseButton::left, 500, 300, 4, 6, -3);
        }
        report("characters while hidden");
        key(keys::space);
        report("space shows");
        character('1');
        report("character while shown");
        run([&] { e->pointer_at_bottom(); });
        report("pointer at the bottom");

        // Auto-hide: the timers.
        tick(c.auto_hide_box, true);
        drag(MouseButton::left, 500, 300, 4, 6, -3);
        for (int i = 0; i < 3; ++i) run([&] { c.slow_timer.tick(); });
        for (int i = 0; i < 200; ++i) run([&] { c.fast_timer.tick(); });
        report("auto-hide slid");
        run([&] { e->pointer_at_bottom(); });
        report("bottom edge brings it back");
        run([&] { c.tool_panel.on_hover(5, 5); });
        report("hover");
        tick(c.auto_hide_box, false);

        // Help panel.
        key(keys::f1);
        report("F1");
        key(keys::escape);
        report("Escape closes help");
        click(c.help_button);
        click(c.close_help_button);
        report("help buttons");

        // A field that does not read stops a stroke; a number field drops the
        // space.
        type(c.thickness_field, "abc");
        drag(MouseButton::left, 500, 300, 4, 6, -3);
        report("bad thickness");
        type(c.thickness_field, "2");
        option(c.stroke_kind_choice, StrokeKind::lines);
        type(c.petals_field, "x");
        line(100, 100, 200, 150);
        report("bad petals in a line");
        type(c.petals_field, "12");
        option(c.stroke_kind_choice, StrokeKind::freehand);
        {
            char sp = ' ';
            run([&] { c.petals_field.on_character(sp); });
            std::printf("    space in a number field: %d\n", sp);
        }

        // The melody.
        key(keys::letter_m);
        e->rooms().music.wait();
        {
            Hash h;
            for (const auto& t : pf.output.buffers) {
                h.i(static_cast<long long>(t.size()));
                h.bytes(t.data(), t.size() * sizeof t[0]);
            }
            std::printf("    melody %016llx tones %zu\n", static_cast<unsigned long long>(h.h),
                        pf.output.buffers.size());
        }
        report("M");

        // New pictures.
        click(c.new_white_button);
        report("New on white");
        drag(MouseButton::left, 480, 280, 8, -7, 5);
        report("stroke on white");
        key(keys::keypad_5);
        report("keypad 5");
        click(c.new_black_button);
        report("New on black");
        option(c.symmetry_choice, Symmetry::stained_glass);
        option(c.stroke_kind_choice, StrokeKind::fan);
        drag(MouseButton::left, 480, 280, 8, -7, 5);
        report("fan in stained glass");

        // Strokes whose release goes astray: a move with no button held, a modal
        // box.
        move(300, 300, false);
        press(MouseButton::left, 300, 300);
        move(320, 310);
        move(340, 330, false);
        move(360, 340, false);
        report("release gone astray");
        press(MouseButton::left, 200, 300);
        move(230, 310);
        pf.colours.push_back(0x123456);
        click(c.pen_colour_button);
        move(260, 330);
        report("a box ends the stroke");
        option(c.stroke_kind_choice, StrokeKind::lines);
        option(c.pen_colour_choice, ColourSource::random);
        move(100, 400, false);
        press(MouseButton::left, 100, 400);
        release(MouseButton::left, 100, 400);
        move(200, 420, false);
        click(c.new_white_button);
        report("a new picture takes the rubber band off");
        option(c.stroke_kind_choice, StrokeKind::fan);
        drag(MouseButton::left, 450, 260, 8, 7, 6);
        report("a fan on white");

        // Saving and opening.
        type(c.generic_name_field, "dessin.png");
        pf.save_paths.push_back(kDir + "saved.png");
        click(c.save_button);
        report("save PNG");
        type(c.generic_name_field, "dessin.bmp");
        pf.save_paths.push_back(kDir + "saved");
        click(c.save_button);
        report("save BMP (no extension)");
        pf.save_paths.push_back(std::nullopt);
        click(c.save_button);
        report("save cancelled");
        click(c.new_white_button);
        pf.open_paths.push_back(kDir + "saved.png");
        click(c.open_button);
        report("open PNG");
        pf.open_paths.push_back(kDir + "saved.bmp");
        click(c.open_button);
        report("open BMP");
        pf.open_paths.push_back(kDir + "nothing.bmp");
        click(c.open_button);
        report("open a missing file");

        // The settings that are written: thickness, kind, symmetry, auto-hide, menu
        // colour.
        type(c.thickness_field, "5");
        option(c.stroke_kind_choice, StrokeKind::lozenges);
        option(c.symmetry_choice, Symmetry::vertical_mirror);

        // A new screen size.
        run([&] { e->resize(900, 560); });
        report("resized");

        // Quit: no, then yes.
        pf.answers.push_back(false);
        key(keys::escape);
        report("quit? no");
        pf.answers.push_back(true);
        click(c.quit_button);
        report("quit? yes");

        for (int i = 0; i < 10; ++i) {
            const std::string f = kDir + "~" + std::to_string(100 + i) + ".bmp";
            std::printf("history ~%d.bmp %s\n", 100 + i, file_hash(f).c_str());
        }
        std::printf("saved.png %s\n", file_hash(kDir + "saved.png").c_str());
        std::printf("saved.bmp %s\n", file_hash(kDir + "saved.bmp").c_str());
        std::printf("velimo.prm %s\n", file_hash(kDir + "velimo.prm").c_str());
        e = nullptr;
    }
};

}  // namespace

int main() {
    std::system(("rm -rf " + kDir).c_str());
    Driver d;
    d.main_run();
    return 0;
}
