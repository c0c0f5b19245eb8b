// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/stroke_end.h"

#include "base/error.h"
#include "symmetry/kinds.h"

namespace velimo {

StrokeEnd::StrokeEnd(Controls controls, Gestures& gestures, History& history, Colours& colours,
                     AutoHide& auto_hide, Platform& platform)
    : c_(controls),
      gestures_(gestures),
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
    if (!button && !gestures_.stroke_held) return;
    history_.snapshot();
    gestures_.release();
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
    gestures_.centre_pick = false;
    platform_.set_cursor(Cursor::arrow);
    c_.centre_prompt.set_caption("");
    colours_.renew_after_stroke();
    colours_.show_pen(colours_.pen);
    if (lifted) auto_hide_.arm_after_stroke();
}

void StrokeEnd::abandon() {
    try {
        gestures_.abandon_line();
    } catch (const Error&) {
        gestures_.forget_line();
    }
    try {
        interrupt();
    } catch (const Error&) {
    }
}

}  // namespace velimo
