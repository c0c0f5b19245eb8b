// SPDX-License-Identifier: GPL-3.0-or-later
// What the tools of the pointer kinds ("crayon", "lignes", "éventail", "points", "losanges")
// share: the stroke in progress (Gestures), ended by the StrokeEnd at a release, at a move
// that comes with no button held, and when drawing fails. Each kind says what its press and
// its moves draw.
#pragma once

#include "base/error.h"
#include "tools/gestures.h"
#include "tools/stroke_end.h"
#include "tools/tool.h"

namespace velimo {

class PointerTool : public Tool {
public:
    PointerTool(Gestures& gestures, StrokeEnd& stroke_end)
        : gestures_(gestures), stroke_end_(stroke_end) {}

    void press(MouseButton button, int x, int y) final {
        guarded([&] { on_press(button, x, y); });
    }
    void move(int x, int y, bool button_held) final {
        // The release went elsewhere: the stroke ends before this move.
        if (!button_held) stroke_end_.interrupt();
        guarded([&] { on_move(x, y); });
    }
    void release(MouseButton button, int, int) final { stroke_end_.release(button); }

protected:
    virtual void on_press(MouseButton button, int x, int y) = 0;
    virtual void on_move(int x, int y) = 0;
    Gestures& gestures_;

private:
    // A failure during a stroke ends it, so that it is reported once.
    template <typename F>
    void guarded(F f) {
        try {
            f();
        } catch (const Error&) {
            stroke_end_.abandon();
            throw;
        }
    }
    StrokeEnd& stroke_end_;
};

// "crayon", "éventail", "points": a press starts the stroke at the pointer (and fills there
// in a paint mode); each move of the held stroke draws what the kind draws.
class DragTool : public PointerTool {
public:
    using PointerTool::PointerTool;

protected:
    void on_press(MouseButton button, int x, int y) override {
        if (!gestures_.begin_press(button, x, y, false)) return;
        gestures_.end = gestures_.start;
        if (gestures_.painting()) gestures_.draw(gestures_.end, gestures_.end);
    }
    void on_move(int x, int y) override {
        if (gestures_.begin_move(x, y) && gestures_.extend(x, y)) drag();
    }
    // A move of the held stroke: start and end are set.
    virtual void drag() = 0;
};

}  // namespace velimo
