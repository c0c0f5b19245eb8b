// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard commands. The window sees every key before the focused control: key codes run
// commands, and while the tool panel is out of sight characters choose pen modes and the
// thickness instead of reaching any control. A field the user types into keeps its keys,
// all but Escape, Return and the F-keys; a held key repeats no command that changes the
// picture. Ctrl pressed and released with no other key in between arms the centre's choice;
// with a key it is that key's shortcut (Ctrl+S saves, Ctrl+O opens, Ctrl+Q asks to quit).
#pragma once

#include <cstdint>
#include <functional>

#include "base/input.h"
#include "base/platform.h"
#include "panel/controls.h"

namespace velimo {

// Key codes in the virtual-key numbering: letters by their capital, the top row by its digit.
namespace keys {
constexpr std::uint16_t return_key = 13, control = 17, escape = 27, space = 32, left = 37, up = 38,
                        right = 39, down = 40;
constexpr std::uint16_t letter_c = 67, letter_e = 69, letter_k = 75, letter_m = 77, letter_o = 79,
                        letter_p = 80, letter_q = 81, letter_r = 82, letter_s = 83, letter_z = 90;
// The numeric keypad's digits (with Num Lock on), + and −.
constexpr std::uint16_t keypad_0 = 96, keypad_3 = 99, keypad_5 = 101, keypad_plus = 107,
                        keypad_minus = 109;
constexpr std::uint16_t f1 = 112, f8 = 119, f9 = 120, f11 = 122, f12 = 123, f24 = 135;
}  // namespace keys

class Keyboard {
public:
    // What the keys run; the editor wires each to its handler chain.
    struct Commands {
        std::function<void()> ask_to_quit;
        std::function<void()> toggle_panel;
        std::function<void()> new_picture;
        std::function<void()> fill_while;
        std::function<void()> pick_centre;  // as the "Centre" button
        std::function<void()> ctrl_centre;  // Ctrl alone: the next click sets the centre
        // Escape while the centre is being chosen: the choice is given up.
        std::function<bool()> choosing_centre;
        std::function<void()> cancel_centre;
        std::function<void()> sweep;
        std::function<void()> music;
        std::function<void()> toggle_help;
        std::function<void()> hide_help;
        std::function<void()> previous;
        std::function<void()> next;
        std::function<void(int line)> choose_pen_mode;  // a line of the pen-mode list, from 0
        std::function<void()> replay;                   // the picture's making replayed
        std::function<void()> print;                    // Ctrl+P
        std::function<void()> redraw;  // Shift+R: drawn again in the panel's symmetry
        std::function<void()> save;    // Ctrl+S, as "Sauve"
        std::function<void()> open;    // Ctrl+O, as "Ouvrir"
        // Shift+Ctrl+Escape: the quit question, also where the configuration lets only a
        // grown-up quit.
        std::function<void()> grown_up_quit;
    };
    // The keys read where the two panels stand and change the thickness field.
    Keyboard(Commands commands, const Panel& tool_panel, const Panel& help_panel, Field& thickness,
             Platform& platform);

    // A key went down (again, when held: `repeated`): its command. Ctrl+Z and Ctrl+Shift+Z
    // step the history back and forth, Ctrl+P prints, Ctrl+S saves, Ctrl+O opens, Ctrl+Q asks
    // to quit, Shift+Ctrl+Escape asks to quit also where the configuration lets only a
    // grown-up quit; Escape while the centre is being chosen only gives the choice up.
    void key_down(std::uint16_t code, Modifiers modifiers, bool repeated = false);
    // A key went up: the Ctrl key that went down alone, with no key and no click since, arms
    // the centre's choice.
    void key_up(std::uint16_t code);
    // Something else than a key came (a click, a press on the picture): a Ctrl key held
    // meanwhile arms nothing at its release.
    void other_input() { ctrl_alone_ = false; }
    // Whether the Ctrl key is down with nothing else since (the drawing's checkpoint keeps it).
    bool ctrl_alone() const { return ctrl_alone_; }
    void set_ctrl_alone(bool on) { ctrl_alone_ = on; }
    // The commands of one key code, in their fixed order; one code may act twice (Escape asks
    // to quit and hides the help). A held key repeats none of those that change the picture:
    // a new picture, the colouring sweep, the history steps. F1 shows or hides the help and
    // does nothing else.
    void command(std::uint16_t code, bool repeated = false, bool shift = false);
    // The keys that keep their commands while a field the user types into has the focus:
    // Escape, Return and the F-keys. Every other key goes to the field alone.
    static bool command_while_typing(std::uint16_t code);
    // A character (Windows-1252) typed while the tool panel is out of sight chooses a pen mode
    // or steps the thickness, and is swallowed (set to 0).
    void character(char& c);
    // A character typed into a number field: the space is swallowed.
    void number_field_character(char& c);
    // The thickness field's integer plus delta, at least 1.
    void step_thickness(int delta);

private:
    Commands commands_;
    const Panel& tools_;
    const Panel& help_;
    Field& thickness_;
    Platform& platform_;
    bool ctrl_alone_ = false;
};

}  // namespace velimo
