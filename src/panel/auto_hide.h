// SPDX-License-Identifier: GPL-3.0-or-later
// The tool panel's auto-hide and colour. When the auto-hide box is ticked, a slow timer turns
// a slide armed by a stroke into a running one, and a fast timer moves the panel down one pixel
// per tick until it is out of sight; a pointer move over the panel brings it back. The toggle
// (space, right-button stroke end) hides, shows and recalls the panel.
#pragma once

#include "base/platform.h"
#include "base/state.h"
#include "panel/colour_dialog.h"
#include "panel/controls.h"
#include "panel/panel_controls.h"

namespace velimo {

class AutoHide {
public:
    struct Controls {
        PanelControls& panel;  // the tool panel, its docking and its client area
        Timer& slow_timer;
        Timer& fast_timer;
        const CheckBox& auto_hide;
        Field& focus_trap;           // emptied by the toggle
        Button& menu_colour_button;  // takes the colour it chose
        // The bare surface's hint switch is on beyond these two controls' margins.
        const Control& first_on_the_left;
        const Control& last_on_the_right;
    };
    AutoHide(Controls controls, ColourDialog& dialog, Platform& platform);

    bool armed = false;    // a slide is pending
    bool running = false;  // the panel is sliding now
    // The panel's top edge at home, taken once at start-up.
    int home_top = 0;

    // The slow (false) or fast (true) timer's tick would change nothing at all.
    bool tick_changes_nothing(bool fast) const;

    // Armed, running and home, for a checkpoint of the drawing, and back.
    void save(StateWriter& w) const;
    void load(StateReader& r);

    // Cancels a pending or running slide (the panel stays where it is).
    void disarm();
    // At the end of a left-button stroke, with the panel at home.
    void arm_after_stroke();
    // Hides a panel on the screen, recalls one that slid away, shows a hidden one.
    void toggle();
    void slow_tick();
    void fast_tick();
    // The pointer over the panel's bare surface, at x in the panel's coordinates.
    void hover(int x);
    // The pointer at the screen's bottom edge: a panel that slid wholly out of sight comes
    // back home, as a pointer over it would bring it.
    void pointer_at_bottom();
    // A right click on the panel's bare surface chooses the menu colour.
    void press_on_panel(MouseButton button);
    // The "coul menu" button.
    void choose_menu_colour();

private:
    Controls c_;
    ColourDialog& dialog_;
    Platform& platform_;
};

}  // namespace velimo
