// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/auto_hide.h"

namespace velimo {

// Slides the tool panel off the bottom of the screen in stages and brings it back. A stroke's end
// sets `armed`, the slow tick turns that into `running`, and fast ticks then move the panel until
// it is out of sight, which clears both flags. Hovering clears `running` alone, so a slide still
// armed starts again at the next slow tick, whereas toggling clears both.
AutoHide::AutoHide(Controls controls, ColourDialog& dialog, Platform& platform)
    : c_(controls), dialog_(dialog), platform_(platform) {}

void AutoHide::disarm() {
    armed = false;
    running = false;
}

void AutoHide::arm_after_stroke() {
    const Panel& p = c_.panel.tool_panel;
    // A panel that is hidden or away from home leaves both flags as they were.
    if (p.visible() && p.top() == home_top) {
        armed = true;
        running = false;
    }
}

void AutoHide::toggle() {
    Panel& p = c_.panel.tool_panel;
    c_.focus_trap.type_text("");
    if (p.visible()) {
        // A panel that has slid away still counts as visible, so its top edge decides between
        // hiding and recalling it.
        if (p.top() < platform_.screen_logical_height())
            p.set_visible(false);
        else
            p.set_top(home_top);
    } else {
        p.set_visible(true);
        c_.panel.dock_panel();
        p.set_top(home_top);
    }
    disarm();
}

void AutoHide::slow_tick() {
    c_.slow_timer.set_interval(10000);
    if (armed) running = true;
}

// Mirrors the conditions of `slow_tick` and `fast_tick`, so a change to either must be made here
// too.
bool AutoHide::tick_changes_nothing(bool fast) const {
    if (!fast) return c_.slow_timer.interval() == 10000 && (!armed || running);
    return !c_.auto_hide.checked() || (c_.fast_timer.interval() == 20 && !running);
}

void AutoHide::fast_tick() {
    if (!c_.auto_hide.checked()) return;
    c_.fast_timer.set_interval(20);
    if (!running) return;
    // Released from its docking: the picture area extends under the panel, which now lies
    // over the picture.
    Panel& p = c_.panel.tool_panel;
    p.set_alignment(Alignment::none);
    // With a height of 1080, the tick at 1079 moves the panel to 1080 and the next one disarms.
    if (platform_.screen_logical_height() > p.top())
        p.set_top(p.top() + 1);
    else
        disarm();
}

void AutoHide::hover(int x) {
    Panel& p = c_.panel.tool_panel;
    c_.slow_timer.set_interval(10000);
    running = false;
    p.set_top(home_top);
    // With the two left edges at 200 and 600, hints are on up to 149 and from 651.
    p.set_hint_enabled(x < c_.first_on_the_left.left() - 50 ||
                       x > c_.last_on_the_right.left() + 50);
}

void AutoHide::pointer_at_bottom() {
    Panel& p = c_.panel.tool_panel;
    if (!p.visible() || p.top() < platform_.screen_logical_height()) return;
    c_.slow_timer.set_interval(10000);
    running = false;
    p.set_top(home_top);
}

void AutoHide::press_on_panel(MouseButton button) {
    if (button != MouseButton::right) return;
    if (const auto c = dialog_.open()) c_.panel.tool_panel.set_colour(*c);
}

void AutoHide::choose_menu_colour() {
    if (const auto c = dialog_.open()) {
        c_.menu_colour_button.set_colour(*c);
        c_.panel.tool_panel.set_colour(c_.menu_colour_button.colour());
    }
}

void AutoHide::save(StateWriter& w) const {
    w.flag(armed);
    w.flag(running);
    w.number(home_top);
}

void AutoHide::load(StateReader& r) {
    // Reads in the order `save` writes; the panel itself is not moved.
    armed = r.flag();
    running = r.flag();
    home_top = r.integer();
}

}  // namespace velimo
