// SPDX-License-Identifier: GPL-3.0-or-later
// "lignes" and "losanges": a click places the first end, the moves show a rubber band, a
// second click draws the line. The middle button cancels it, and the right button too in
// "lignes" (in "losanges" the right button does nothing here). The mouse has one stroke for
// every kind, so a line begun in one of the two kinds ends in the other. A finger's
// (or the pen's) touch and lift are its line's two ends, the band following it between.
#pragma once

#include "tools/pointer_tool.h"

namespace velimo {

class LineTool : public PointerTool {
public:
    LineTool(StrokeSteps& steps, Stroke& mouse_stroke, PointerState& pointer, StrokeEnd& stroke_end,
             bool right_button_cancels)
        : PointerTool(steps, mouse_stroke, pointer, stroke_end),
          right_button_cancels_(right_button_cancels) {}

    // The lift is where a second click would be: the band goes there as a move would take
    // it, and the line is drawn over it.
    void lift(Stroke& s, int x, int y) override {
        if (s.line_pending) {
            if (s.end != Point{x, y}) on_move(s, x, y);
            on_press(s, MouseButton::left, x, y);
        }
        s.stroke_held = false;
    }

private:
    void on_press(Stroke& s, MouseButton button, int x, int y) override {
        if (!steps_.begin_press(s, button, x, y, right_button_cancels_)) return;
        if (button != MouseButton::left)
            steps_.cancel_line(s, x, y);
        else if (!s.line_pending)
            steps_.place_line_origin(s);
        else
            steps_.draw_final_line(s);
    }
    void on_move(Stroke& s, int x, int y) override {
        if (!steps_.moves_draw()) return;
        if (s.line_pending)
            steps_.rubber_band_to(s, x, y);
        else
            steps_.extend(s, x, y);
    }
    const bool right_button_cancels_;
};

}  // namespace velimo
