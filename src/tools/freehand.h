// SPDX-License-Identifier: GPL-3.0-or-later
// "crayon": each move draws from the last position to the pointer.
#pragma once

#include "tools/pointer_tool.h"

namespace velimo {

class FreehandTool : public DragTool {
public:
    using DragTool::DragTool;

private:
    void drag(Stroke& s) override {
        steps_.draw(s, s.start, s.end);
        s.start = s.end;
    }
};

}  // namespace velimo
