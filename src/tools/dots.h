// SPDX-License-Identifier: GPL-3.0-or-later
// "points": each move puts one dot at the pointer, not repeated, with the pen and brush the
// picture holds.
#pragma once

#include "tools/pointer_tool.h"

namespace velimo {

class DotsTool : public DragTool {
public:
    using DragTool::DragTool;

private:
    void drag(Stroke& s) override { steps_.dot(s, s.end); }
};

}  // namespace velimo
