// SPDX-License-Identifier: GPL-3.0-or-later
// The choices of the tool panel, one enumeration per option group, in the order the group
// shows its options. none (−1) is a group with no option selected, which the settings file
// can ask for.
#pragma once

namespace velimo {

// How a stroke repeats around the centre.
enum class Symmetry { none = -1, rosette, stained_glass, vertical_mirror, quarters, single };

// What the pointer draws.
enum class StrokeKind { none = -1, freehand, lines, fan, dots, lozenges, elliptic_curve };

// Draw lines, or flood-fill at each point: the area of one colour, or up to the pen colour.
enum class PaintMode { none = -1, draw, fill_while, fill_until };

// Where the pen colour and the paint colour come from after each stroke.
enum class ColourSource { none = -1, random, chosen };

// The kind of random colour drawn.
enum class ColourType { none = -1, normal, vivid, gradient, grey };

}  // namespace velimo
