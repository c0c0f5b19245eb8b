// SPDX-License-Identifier: GPL-3.0-or-later
// What every stroke kind's tool answers: the pointer's press, move and release over the
// picture, in picture pixels. The editor hands each event to the tool of the stroke kind
// selected at that moment.
#pragma once

#include "base/input.h"

namespace velimo {

class Tool {
public:
    virtual ~Tool() = default;
    virtual void press(MouseButton button, int x, int y) = 0;
    // `button_held`: the window saw a button held with this move; a move without one ends a
    // stroke whose release went elsewhere.
    virtual void move(int x, int y, bool button_held) = 0;
    virtual void release(MouseButton button, int x, int y) = 0;
};

}  // namespace velimo
