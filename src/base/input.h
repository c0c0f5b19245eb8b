// SPDX-License-Identifier: GPL-3.0-or-later
// What the pointer and the keyboard bring: positions, buttons and modifier keys.
#pragma once

namespace velimo {

// A position in picture pixels, origin at the top left, y growing downwards.
struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

enum class MouseButton { left, right, middle };

// The modifier keys held when a key goes down or a button is pressed.
struct Modifiers {
    bool shift = false, alt = false, ctrl = false;
    // Ctrl held, Shift and Alt not held (Ctrl with Alt is how AltGr reports).
    bool ctrl_alone() const { return ctrl && !shift && !alt; }
    bool operator==(const Modifiers&) const = default;
};

}  // namespace velimo
