// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing for posters, made through the editor's entry points as the window makes it: a
// picture opened first (the journal starts again there, holding it), then every stroke kind
// under every symmetry, pen modes of each family, clones, both shadows on strokes and curves,
// the spiral, random thickness, fills of both styles, the colouring sweep on a grid and on a
// row, steps back and forth through the history over strokes (pictures that the journal keeps
// as their difference), two fingers at once, the pen pressing and its eraser, and a line left
// pending with its rubber band.
#pragma once

#include <cmath>

#include "editor/editor.h"
#include "formats/picture_files.h"
#include "panel/keyboard.h"
#include "pixels/picture.h"
#include "support/arrows.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"
#include "tools/stroke.h"

namespace velimo::test {

class PosterDrawing {
public:
    static constexpr int kWidth = 320, kHeight = 240;

    PosterDrawing(Editor& e, FakePlatform& pf, const TempDir& dir) : e_(e), pf_(pf), dir_(dir) {}
    int thickness = 2, petals = 8;

    void draw() {
        PanelControls& c = e_.controls();
        pf_.directory = dir_.path();
        pf_.width = kWidth;
        pf_.height = kHeight;
        e_.start();
        e_.on_activation();
        // A picture opened over the first strokes: smaller than the screen, with a pixel of
        // its own.
        stroke({{10, 10}, {300, 200}});
        Picture external(200, 150, rgb(250, 220, 40));
        for (int x = 20; x < 180; x += 7) external.set_pixel(x, x / 2, rgb(0, 0, 255));
        write_picture(external, dir_.file("external.png"), true);
        pf_.open_paths.push_back(dir_.file("external.png"));
        e_.user_click(c.open_button);
        set_by_arrows(e_, c.thickness_arrows, thickness);
        set_by_arrows(e_, c.petals_arrows, petals);
        int k = 0;
        for (int symmetry = 0; symmetry < 5; ++symmetry) {
            e_.user_index(c.symmetry_choice, symmetry);
            for (int kind = 0; kind < 6; ++kind, ++k) {
                e_.user_index(c.stroke_kind_choice, kind);
                const int d = 7 * k % 60;
                stroke({{40 + d, 50}, {90, 60 + d}, {130 - d, 110}, {150, 140}});
                if (kind == 5) {  // a curve goes on with more clicks
                    stroke({{200, 80 + d}});
                    stroke({{180, 170}}, MouseButton::right);
                }
            }
        }
        e_.user_index(c.symmetry_choice, 0);
        e_.user_index(c.stroke_kind_choice, 0);
        // Pen modes: xor, black, not-merge, then copy again.
        for (int line : {4, 5, 13, 0}) {
            e_.user_index(c.pen_mode_list, line);
            stroke({{20, 20}, {300, 220}, {310, 30}});
        }
        // Random thickness, the spiral, clones, shadows on strokes and curves.
        e_.user_check(c.random_width_box, true);
        stroke({{60, 60}, {100, 90}, {140, 70}});
        e_.user_check(c.random_width_box, false);
        e_.user_check(c.spiral_box, true);
        set_by_arrows(e_, c.turns_arrows, 3);
        stroke({{170, 40}, {200, 60}});
        e_.user_check(c.spiral_box, false);
        set_by_arrows(e_, c.clones_arrows, 3);
        stroke({{150, 100}, {170, 140}});
        e_.user_check(c.shadow_1_box, true);
        set_by_arrows(e_, c.shadow_width_arrows, 4);
        stroke({{100, 180}, {140, 200}});
        set_by_arrows(e_, c.clones_arrows, 0);
        e_.user_check(c.shadow_2_box, true);
        stroke({{60, 30}, {90, 20}});
        e_.user_index(c.stroke_kind_choice, 5);
        stroke({{50, 180}});
        stroke({{120, 200}});
        stroke({{220, 190}});
        stroke({{260, 120}}, MouseButton::right);
        e_.user_check(c.shadow_2_box, false);
        // Fills: the area under the click, and up to the pen colour (a closed line first).
        e_.user_index(c.stroke_kind_choice, 1);
        pf_.colours.push_back(rgb(200, 30, 90));
        e_.user_click(c.pen_colour_button);
        stroke({{5, 120}});
        stroke({{315, 121}});
        e_.key_down(keys::letter_p, {});
        stroke({{161, 119}});
        e_.user_index(c.paint_mode_choice, 2);
        stroke({{100, 30}});
        e_.user_index(c.paint_mode_choice, 0);
        e_.user_index(c.pen_colour_choice, 0);
        // The sweep on the quarters' grid, then on the rosette's row.
        pf_.pointer_at = {37, 51};
        e_.user_index(c.symmetry_choice, 3);
        e_.key_down(keys::letter_k, {});
        e_.user_index(c.symmetry_choice, 0);
        e_.key_down(keys::letter_k, {});
        // The history: back over two strokes, forth over one, then drawing on.
        e_.user_index(c.stroke_kind_choice, 2);
        stroke({{80, 80}, {120, 150}, {200, 100}});
        stroke({{30, 200}, {290, 40}});
        e_.key_down(keys::f8, {});
        e_.key_down(keys::f8, {});
        e_.key_down(keys::f9, {});
        e_.user_index(c.stroke_kind_choice, 0);
        stroke({{10, 230}, {310, 10}, {200, 230}});
        // Two fingers drawing at once, the pen pressing lightly, then its eraser.
        e_.touch_begin(1, 40, 40);
        e_.touch_begin(2, 280, 200);
        e_.touch_move(1, 52, 47);
        e_.touch_move(2, 271, 191);
        e_.touch_end(1, 61, 44, 300);
        e_.touch_end(2, 266, 197, 320);
        e_.pen_near();
        e_.pen_press(50, 180, kFullPressure / 4, false);
        e_.pen_move(64, 188, kFullPressure / 2);
        e_.pen_release(75, 181, 400);
        e_.pen_press(100, 100, kFullPressure, true);
        e_.pen_move(112, 110, kFullPressure);
        e_.pen_release(118, 104, 300);
        e_.pen_away();
        // A line left pending, its rubber band on the picture.
        e_.user_index(c.stroke_kind_choice, 4);
        stroke({{60, 60}});
        e_.on_move(90, 100, false);
    }

private:
    void stroke(std::initializer_list<Point> points, MouseButton b = MouseButton::left) {
        auto p = points.begin();
        e_.on_press(b, p->x, p->y);
        for (++p; p != points.end(); ++p) e_.on_move(p->x, p->y);
        const Point last = *(points.end() - 1);
        e_.on_release(b, last.x, last.y);
    }

    Editor& e_;
    FakePlatform& pf_;
    const TempDir& dir_;
};

// A picture made `factor` times smaller: each pixel the mean of its block, per colour.
inline Picture reduced(const Picture& p, int factor) {
    Picture r(p.width() / factor, p.height() / factor);
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            int sums[3] = {0, 0, 0};
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const Colour c = p.pixel(x * factor + dx, y * factor + dy);
                    sums[0] += red_of(c), sums[1] += green_of(c), sums[2] += blue_of(c);
                }
            const int n = factor * factor;
            r.set_pixel(x, y,
                        rgb((sums[0] + n / 2) / n, (sums[1] + n / 2) / n, (sums[2] + n / 2) / n));
        }
    return r;
}

// The peak signal-to-noise ratio of b against a, in dB, over the three colours (infinite
// when they are the same).
inline double psnr(const Picture& a, const Picture& b) {
    double squares = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Colour u = a.pixel(x, y), v = b.pixel(x, y);
            for (int shift : {0, 8, 16}) {
                const double d = double((u >> shift) & 0xFF) - double((v >> shift) & 0xFF);
                squares += d * d;
            }
        }
    const double mse = squares / (3.0 * a.width() * a.height());
    return mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace velimo::test
