// SPDX-License-Identifier: GPL-3.0-or-later
// "crayon": each move draws from the last position to the pointer.
#pragma once

#include "tools/pointer_tool.h"

namespace velimo {

class FreehandTool : public DragTool {
public:
    using DragTool::DragTool;

private:
    void drag() override {
        gestures_.draw(gestures_.start, gestures_.end);
        gestures_.start = gestures_.end;
    }
};

}  // namespace velimo
