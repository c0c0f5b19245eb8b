// SPDX-License-Identifier: GPL-3.0-or-later
// The choices of the tool panel, one enumeration per option group, in the order the group
// shows its options. none (−1) is a group with no option selected, which the settings file
// can ask for.
#pragma once

namespace velimo {

// How a stroke repeats around the centre.
enum class Symmetry {
    none = -1,
    rosette,
    stained_glass,
    vertical_mirror,
    quarters,
    single,
    horizontal_mirror,
    kaleidoscope,
    tiles,
};

// What the pointer draws.
enum class StrokeKind { none = -1, freehand, lines, fan, dots, lozenges, elliptic_curve };

// Draw lines, or flood-fill at each point: the area of one colour, or up to the pen colour.
enum class PaintMode { none = -1, draw, fill_while, fill_until };

// Where the pen colour and the paint colour come from after each stroke.
enum class ColourSource { none = -1, random, chosen };

// The kind of random colour drawn.
enum class ColourType { none = -1, normal, vivid, gradient, grey };

// Whether a number read from an external input (a checkpoint of the drawing) is one of the choice's
// values, none included. Each names every enumerator: the compiler points here when one is
// added.
constexpr bool known(Symmetry v) {
    switch (v) {
        case Symmetry::none:
        case Symmetry::rosette:
        case Symmetry::stained_glass:
        case Symmetry::vertical_mirror:
        case Symmetry::quarters:
        case Symmetry::single:
        case Symmetry::horizontal_mirror:
        case Symmetry::kaleidoscope:
        case Symmetry::tiles:
            return true;
    }
    return false;
}
constexpr bool known(StrokeKind v) {
    switch (v) {
        case StrokeKind::none:
        case StrokeKind::freehand:
        case StrokeKind::lines:
        case StrokeKind::fan:
        case StrokeKind::dots:
        case StrokeKind::lozenges:
        case StrokeKind::elliptic_curve:
            return true;
    }
    return false;
}
constexpr bool known(PaintMode v) {
    switch (v) {
        case PaintMode::none:
        case PaintMode::draw:
        case PaintMode::fill_while:
        case PaintMode::fill_until:
            return true;
    }
    return false;
}

}  // namespace velimo
