// SPDX-License-Identifier: GPL-3.0-or-later
#include "colour/colours.h"

#include "base/random.h"
#include "panel/texts.h"
#include "symmetry/kinds.h"

namespace velimo {

Colours::Colours(Controls controls, Picture& image, ColourDialog& dialog)
    : c_(controls), image_(image), dialog_(dialog) {}

Colour Colours::random_colour() {
    switch (c_.colour_type.value()) {
        case ColourType::vivid: {  // one or two bright channels, the others dark
            static constexpr bool bright[6][3] = {{true, false, false}, {false, true, false},
                                                  {false, false, true}, {true, true, false},
                                                  {false, true, true},  {true, false, true}};
            const int family = random_below(6);
            int v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = bright[family][k] ? 128 + random_below(127) : random_below(128);
            return rgb(v[0], v[1], v[2]);
        }
        case ColourType::gradient: {  // each channel strictly below the origin's
            const Colour o = c_.gradient_origin.colour();
            const int r = random_below(red_of(o));
            const int v = random_below(green_of(o));
            const int b = random_below(blue_of(o));
            return rgb(r, v, b);
        }
        case ColourType::grey: {
            const int v = random_below(255);
            return rgb(v, v, v);
        }
        case ColourType::normal:
        case ColourType::none:
            break;
    }
    // "normale", and no selection
    const int r = random_below(255);
    const int v = random_below(255);
    const int b = random_below(255);
    return rgb(r, v, b);
}

void Colours::show_pen(Colour c) {
    c_.pen_button.set_colour(c);
    c_.pen_swatch.set_colour(c_.pen_button.colour());
}

void Colours::renew_after_stroke() {
    const bool painting = fills(c_.paint_mode.value());
    if (!painting && c_.pen_source.is(ColourSource::random)) {
        previous_pen = pen;
        pen = random_colour();
        show_pen(pen);
    }
    if (painting && c_.paint_source.is(ColourSource::random)) {
        paint = random_colour();
        c_.paint_button.set_colour(paint);
    }
}

void Colours::on_pen_mode_chosen() {
    const int i = c_.modes.index();
    if (i >= 0 && i < static_cast<int>(pen_mode_lines.size()))
        mode = pen_mode_lines[static_cast<std::size_t>(i)].mode;
    image_.set_pen_mode(mode);
}

void Colours::choose_pen_colour() {
    if (const auto c = dialog_.open()) {
        c_.pen_source.click_select(ColourSource::chosen);
        c_.pen_button.set_colour(*c);
        pen = c_.pen_button.colour();
        c_.pen_swatch.set_colour(c_.pen_button.colour());
    }
    c_.paint_mode.click_select(PaintMode::draw);
}

void Colours::choose_paint_colour() {
    if (const auto c = dialog_.open()) {
        c_.paint_source.click_select(ColourSource::chosen);
        c_.paint_button.set_colour(*c);
        paint = c_.paint_button.colour();
    }
    c_.paint_mode.click_select(PaintMode::fill_while);
}

void Colours::choose_gradient_origin() {
    if (const auto c = dialog_.open()) c_.gradient_origin.set_colour(*c);
}

void Colours::settle_paint_mode() {
    switch (c_.paint_mode.value()) {
        case PaintMode::fill_while:
            c_.stroke_kind.click_select(StrokeKind::freehand);
            break;
        case PaintMode::fill_until:
            // The border of this fill is the pen colour: the colour of the last stroke drawn
            // comes back when the pen colour was random.
            if (c_.pen_source.is(ColourSource::random)) {
                pen = previous_pen;
                c_.pen_button.set_colour(pen);
                c_.pen_swatch.set_colour(pen);
            }
            c_.pen_source.click_select(ColourSource::chosen);
            c_.paint_mode.click_select(PaintMode::fill_until);
            c_.stroke_kind.click_select(StrokeKind::freehand);
            break;
        case PaintMode::draw:
        case PaintMode::none:
            break;
    }
}

void Colours::save(StateWriter& w) const {
    w.number(pen);
    w.number(previous_pen);
    w.number(paint);
    w.choice(mode);
}

void Colours::load(StateReader& r) {
    pen = static_cast<Colour>(r.number(0, UINT32_MAX));
    previous_pen = static_cast<Colour>(r.number(0, UINT32_MAX));
    paint = static_cast<Colour>(r.number(0, UINT32_MAX));
    mode = r.choice(PenMode::black, PenMode::not_xor_pen);
}

}  // namespace velimo
