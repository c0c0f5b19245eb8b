// SPDX-License-Identifier: GPL-3.0-or-later
#include "colour/sweep.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/random.h"
#include "symmetry/kinds.h"

namespace velimo {

std::string progress_text(long long v, long long total) {
    const long double p = std::nearbyint(static_cast<long double>(v) / total * 100);
    return to_text(static_cast<long long>(std::min(100.0L, p))) + " %";
}

namespace {
void show_progress(Label& l, const std::string& text) {
    l.set_caption(text);
    l.repaint();
}
}  // namespace

ColouringSweep::ColouringSweep(Controls controls, Picture& image, Colours& colours,
                               SymmetricRenderer& renderer,
                               std::function<StrokeSettings()> settings, Platform& platform)
    : c_(controls),
      image_(image),
      colours_(colours),
      renderer_(renderer),
      settings_(std::move(settings)),
      platform_(platform) {}

void ColouringSweep::launch() {
    platform_.set_cursor(Cursor::hourglass);
    show_progress(c_.progress_x, "---");
    show_progress(c_.progress_y, "---");
    stop_requested = false;
    // The user's choices come back as they were, without the handlers that would change
    // them again (restoring "choisie" would select "peind tant que").
    struct Restore {
        Controls& c;
        const int paint_mode, source, kind;
        ~Restore() {
            c.stroke_kind.set_index_silently(kind);
            c.paint_mode.set_index_silently(paint_mode);
            c.paint_source.set_index_silently(source);
        }
    } restore{c_, c_.paint_mode.index(), c_.paint_source.index(), c_.stroke_kind.index()};
    c_.paint_mode.click_select(PaintMode::fill_while);
    c_.paint_source.click_select(ColourSource::random);
    // From another kind than "crayon" the handler chain above ends on "dessiner" with "crayon": the
    // sweep fills all the same, as "crayon" fills.
    c_.stroke_kind.set_index_silently(static_cast<int>(StrokeKind::freehand));
    c_.paint_mode.set_index_silently(static_cast<int>(PaintMode::fill_while));
    switch (describe(c_.symmetry.value()).sweep) {
        case SweepPattern::row:
            sweep_row();
            break;
        case SweepPattern::grid:
            sweep_grid();
            break;
    }
    platform_.set_cursor(Cursor::arrow);
}

// One row near the centre: the symmetry spreads the fills around it.
void ColouringSweep::sweep_row() {
    const int w = image_.width();
    const Point pointer = platform_.pointer();
    int x = pointer.x % 25;
    const int y = renderer_.centre.y - pointer.y % 25;
    show_progress(c_.progress_y, "100 %");
    while (x <= w) {
        colours_.paint = colours_.random_colour();
        c_.paint_button.set_colour(colours_.paint);
        if (image_.pixel(x, y) != colours_.paint) {
            renderer_.draw({x, y}, {x, y}, colours_.mode, colours_.paint, settings_());
            // Outside the picture the read gives no colour: the colour used stays.
            if (const Colour value_read = image_.pixel(x, y); value_read != no_colour)
                colours_.paint = value_read;
        }
        x += 25;
        show_progress(c_.progress_x, progress_text(x, w + 10));
        platform_.handle_stop();
        if (stop_requested) break;
    }
    platform_.repaint_picture();
}

// The whole picture in a grid whose step is drawn once per sweep, reaching 10 pixels beyond
// the right and bottom edges.
void ColouringSweep::sweep_grid() {
    const int w = image_.width(), h = image_.height();
    const int step = 100 + random_below(50);
    int y = platform_.pointer().y % step;
    while (y <= h + 10) {
        int x = platform_.pointer().x % step;
        while (x <= w + 10) {
            colours_.paint = colours_.random_colour();
            const Colour p = image_.pixel(x, y);
            // A sample point on a stroke in the pen colour is not used as a fill seed.
            if (p != colours_.paint && p != colours_.pen)
                renderer_.draw({x, y}, {x, y}, colours_.mode, colours_.paint, settings_());
            x += step;
            show_progress(c_.progress_x, progress_text(x, w + 10));
            platform_.handle_stop();
            if (stop_requested) break;
        }
        if (stop_requested) break;
        y += step;
        show_progress(c_.progress_y, progress_text(y, h + 10));
    }
}

}  // namespace velimo
