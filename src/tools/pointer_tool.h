// SPDX-License-Identifier: GPL-3.0-or-later
// What the tools of the pointer kinds ("crayon", "lignes", "éventail", "points", "losanges")
// share. The mouse's stroke is the editor's, ended by the StrokeEnd at a release, at a move
// that comes with no button held, and when drawing fails. A finger or the pen draws a stroke
// of its own, handed to the tool with each of its events: its touch starts it as a left press
// would, its moves draw, its lift ends it (the end of the strokes of a gesture comes when the
// last of them lifts, tools/touches.h). Each kind says what its press and its moves draw, and
// a line what a lift does.
#pragma once

#include "base/error.h"
#include "tools/stroke.h"
#include "tools/stroke_end.h"
#include "tools/stroke_steps.h"
#include "tools/tool.h"

namespace velimo {

class PointerTool : public Tool {
public:
    PointerTool(StrokeSteps& steps, Stroke& mouse_stroke, PointerState& pointer,
                StrokeEnd& stroke_end)
        : steps_(steps), mouse_stroke_(mouse_stroke), pointer_(pointer), stroke_end_(stroke_end) {}

    // The mouse.
    void press(MouseButton button, int x, int y) final {
        guarded([&] { on_press(mouse_stroke_, button, x, y); });
    }
    void move(int x, int y, bool button_held) final {
        // The release went elsewhere: the stroke ends before this move.
        if (!button_held) stroke_end_.interrupt();
        guarded([&] {
            pointer_.position = {x, y};
            on_move(mouse_stroke_, x, y);
        });
    }
    void release(MouseButton button, int, int) final { stroke_end_.release(button); }

    // A finger or the pen, on its own stroke.
    void touch(Stroke& s, int x, int y) { on_press(s, MouseButton::left, x, y); }
    void slide(Stroke& s, int x, int y) { on_move(s, x, y); }
    virtual void lift(Stroke& s, int, int) { s.stroke_held = false; }

protected:
    virtual void on_press(Stroke& s, MouseButton button, int x, int y) = 0;
    virtual void on_move(Stroke& s, int x, int y) = 0;
    StrokeSteps& steps_;

private:
    // A failure during the mouse's stroke ends it, so that it is reported once.
    template <typename F>
    void guarded(F f) {
        try {
            f();
        } catch (const Error&) {
            stroke_end_.abandon();
            throw;
        }
    }
    Stroke& mouse_stroke_;
    PointerState& pointer_;
    StrokeEnd& stroke_end_;
};

// "crayon", "éventail", "points": a press starts the stroke at the pointer (and fills there
// in a paint mode); each move of the held stroke draws what the kind draws.
class DragTool : public PointerTool {
public:
    using PointerTool::PointerTool;

protected:
    void on_press(Stroke& s, MouseButton button, int x, int y) override {
        if (!steps_.begin_press(s, button, x, y, false)) return;
        s.end = s.start;
        if (steps_.painting()) steps_.draw(s, s.end, s.end);
    }
    void on_move(Stroke& s, int x, int y) override {
        if (steps_.moves_draw() && steps_.extend(s, x, y)) drag(s);
    }
    // A move of the held stroke: start and end are set.
    virtual void drag(Stroke& s) = 0;
};

}  // namespace velimo
