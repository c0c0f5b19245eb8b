// SPDX-License-Identifier: GPL-3.0-or-later
// "éventail": each move draws a ray from where the stroke started to the pointer.
#pragma once

#include "tools/pointer_tool.h"

namespace velimo {

class FanTool : public DragTool {
public:
    using DragTool::DragTool;

private:
    void drag(Stroke& s) override { steps_.draw(s, s.start, s.end); }
};

}  // namespace velimo
