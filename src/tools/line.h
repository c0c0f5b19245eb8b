// SPDX-License-Identifier: GPL-3.0-or-later
// "lignes" and "losanges": a click places the first end, the moves show a rubber band, a
// second click draws the line. The middle button cancels it, and the right button too in
// "lignes" (in "losanges" the right button does nothing here). The line pending is the
// gestures' own, so a line begun in one of the two kinds ends in the other.
#pragma once

#include "tools/pointer_tool.h"

namespace velimo {

class LineTool : public PointerTool {
public:
    LineTool(Gestures& gestures, StrokeEnd& stroke_end, bool right_button_cancels)
        : PointerTool(gestures, stroke_end), right_button_cancels_(right_button_cancels) {}

private:
    void on_press(MouseButton button, int x, int y) override {
        if (!gestures_.begin_press(button, x, y, right_button_cancels_)) return;
        if (button != MouseButton::left)
            gestures_.cancel_line(x, y);
        else if (!gestures_.line_pending)
            gestures_.place_line_origin();
        else
            gestures_.draw_final_line();
    }
    void on_move(int x, int y) override {
        if (!gestures_.begin_move(x, y)) return;
        if (gestures_.line_pending)
            gestures_.rubber_band_to(x, y);
        else
            gestures_.extend(x, y);
    }
    const bool right_button_cancels_;
};

}  // namespace velimo
