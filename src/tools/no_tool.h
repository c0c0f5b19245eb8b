// SPDX-License-Identifier: GPL-3.0-or-later
// No stroke kind selected (the settings file can ask for it): a press holds a stroke that
// draws nothing.
#pragma once

#include "tools/pointer_tool.h"

namespace velimo {

class NoTool : public PointerTool {
public:
    using PointerTool::PointerTool;

private:
    void on_press(MouseButton button, int x, int y) override {
        gestures_.begin_press(button, x, y, false);
    }
    void on_move(int x, int y) override {
        if (gestures_.begin_move(x, y)) gestures_.extend(x, y);
    }
};

}  // namespace velimo
