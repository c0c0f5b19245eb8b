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
    void on_press(Stroke& s, MouseButton button, int x, int y) override {
        steps_.begin_press(s, button, x, y, false);
    }
    void on_move(Stroke& s, int x, int y) override {
        if (steps_.moves_draw()) steps_.extend(s, x, y);
    }
};

}  // namespace velimo
