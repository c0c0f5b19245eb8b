// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gestures.h"

#include <string>

namespace velimo {

Gestures::Gestures(const Choice<StrokeKind>& stroke_kind, const Choice<PaintMode>& paint_mode,
                   Picture& image, SymmetricRenderer& renderer,
                   std::function<StrokeSettings()> settings, const Colours& colours)
    : stroke_kind_(stroke_kind),
      paint_mode_(paint_mode),
      image_(image),
      renderer_(renderer),
      settings_(std::move(settings)),
      colours_(colours) {}

bool Gestures::painting() const {
    return paint_mode_.is(PaintMode::fill_while) || paint_mode_.is(PaintMode::fill_until);
}

bool Gestures::line_kind() const {
    return stroke_kind_.is(StrokeKind::lines) || stroke_kind_.is(StrokeKind::lozenges);
}

bool Gestures::place_centre(int x, int y) {
    if (!centre_pick) return false;
    renderer_.centre = {x, y};
    return true;
}

void Gestures::press(MouseButton button, int x, int y) {
    const StrokeKind type = stroke_kind_.value();
    if (button == MouseButton::right && type != StrokeKind::lines) return;
    stroke_held = true;
    start = {x, y};
    if (line_kind()) {
        if (button != MouseButton::left) {
            // Cancel: the rubber band comes off the picture, when there is one.
            abandon_line();
            end = {x, y};
            start = {x, y};
        } else if (!line_pending) {
            line_pending = true;
            line_origin_ = start;
            end = start;
            const StrokeSettings r = settings_();
            image_.set_pen_width(read_field(r.thickness, r.separator));
        } else {
            // The final line, always copied, from the first end over the last rubber band.
            renderer_.draw(line_origin_, start, PenMode::copy, colours_.pen, settings_());
            rubber_band_.reset();
            line_pending = false;
        }
    } else if (type == StrokeKind::freehand || type == StrokeKind::fan ||
               type == StrokeKind::dots) {
        end = start;
        if (painting()) renderer_.draw(end, end, colours_.mode, colours_.pen, settings_());
    }
}

void Gestures::move(int x, int y) {
    pointer = {x, y};
    if (centre_pick || painting()) return;
    const StrokeKind type = stroke_kind_.value();
    if (line_kind() && line_pending) {
        // The rubber band: the last one off as it was drawn, the new one on, both in XOR.
        remove_rubber_band();
        end = {x, y};
        RubberBand e{start, end, colours_.pen, settings_(), renderer_.centre};
        renderer_.draw(e.start, e.end, PenMode::xor_pen, e.colour, e.settings);
        // A random thickness drew a width: the band comes off with that same width.
        if (e.settings.random_width) {
            e.settings.random_width = false;
            e.settings.thickness = std::to_string(image_.pen_width());
        }
        rubber_band_ = std::move(e);
        return;
    }
    if (!stroke_held) return;
    end = {x, y};
    switch (type) {
        case StrokeKind::freehand:
            renderer_.draw(start, end, colours_.mode, colours_.pen, settings_());
            start = end;
            break;
        case StrokeKind::fan:
            renderer_.draw(start, end, colours_.mode, colours_.pen, settings_());
            break;
        case StrokeKind::dots:
            // One dot at the pointer, not repeated, with the pen and brush the picture holds.
            image_.set_pen_mode(colours_.mode);
            image_.ellipse(end.x - 2, end.y - 2, end.x + 2, end.y + 2);
            break;
        default:
            break;
    }
}

void Gestures::release() {
    stroke_held = false;
    centre_pick = false;
}

void Gestures::remove_rubber_band() {
    if (!rubber_band_) return;
    const RubberBand e = std::move(*rubber_band_);
    rubber_band_.reset();
    renderer_.draw(e.start, e.end, PenMode::xor_pen, e.colour, e.settings, e.centre);
}

void Gestures::abandon_line() {
    line_pending = false;
    remove_rubber_band();
}

void Gestures::forget_line() {
    line_pending = false;
    rubber_band_.reset();
}

}  // namespace velimo
