// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/stroke_end.h"

#include "base/error.h"
#include "symmetry/kinds.h"

namespace velimo {

StrokeEnd::StrokeEnd(Controls controls, StrokeSteps& steps, Stroke& mouse_stroke,
                     PointerState& pointer, History& history, Colours& colours, AutoHide& auto_hide,
                     Platform& platform)
    : c_(controls),
      steps_(steps),
      mouse_stroke_(mouse_stroke),
      pointer_(pointer),
      history_(history),
      colours_(colours),
      auto_hide_(auto_hide),
      platform_(platform) {}

void StrokeEnd::release(MouseButton button) {
    end(&button);
}

void StrokeEnd::interrupt() {
    end(nullptr);
}

void StrokeEnd::end(const MouseButton* button) {
    if (!button && !mouse_stroke_.stroke_held) return;
    history_.snapshot();
    mouse_stroke_.stroke_held = false;
    pointer_.centre_pick = false;
    platform_.set_cursor(Cursor::arrow);
    c_.centre_prompt.set_caption("");
    if (button && *button == MouseButton::right &&
        describe(c_.stroke_kind.value()).right_release_toggles_panel)
        auto_hide_.toggle();
    colours_.renew_after_stroke();
    if (button && *button == MouseButton::left) auto_hide_.arm_after_stroke();
}

void StrokeEnd::gesture_end(bool lifted) {
    history_.snapshot();
    pointer_.centre_pick = false;
    platform_.set_cursor(Cursor::arrow);
    c_.centre_prompt.set_caption("");
    colours_.renew_after_stroke();
    colours_.show_pen(colours_.pen);
    if (lifted) auto_hide_.arm_after_stroke();
}

void StrokeEnd::abandon() {
    try {
        steps_.abandon_line(mouse_stroke_);
    } catch (const Error&) {
        steps_.forget_line(mouse_stroke_);
    }
    try {
        interrupt();
    } catch (const Error&) {
    }
}

}  // namespace velimo
