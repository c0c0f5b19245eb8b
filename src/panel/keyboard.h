// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard commands. The window sees every key before the focused control: key codes run
// commands, and while the tool panel is out of sight characters choose pen modes and the
// thickness instead of reaching any control. A field the user types into keeps its keys,
// all but Escape, Return and the F-keys; a held key repeats no command that changes the
// picture.
#pragma once

#include <cstdint>
#include <functional>

#include "base/input.h"
#include "base/platform.h"
#include "panel/controls.h"

namespace velimo {

// Key codes in the virtual-key numbering: letters by their capital, the top row by its digit.
namespace keys {
constexpr std::uint16_t return_key = 13, escape = 27, space = 32, left = 37, up = 38, right = 39,
                        down = 40;
constexpr std::uint16_t letter_c = 67, letter_e = 69, letter_k = 75, letter_m = 77, letter_p = 80,
                        letter_r = 82, letter_z = 90;
// The numeric keypad's digits (with Num Lock on), + and −.
constexpr std::uint16_t keypad_0 = 96, keypad_3 = 99, keypad_5 = 101, keypad_plus = 107,
                        keypad_minus = 109;
constexpr std::uint16_t f1 = 112, f8 = 119, f9 = 120, f11 = 122, f12 = 123, f24 = 135;
}  // namespace keys

class Keyboard {
public:
    // What the keys run; the editor wires each to its chain.
    struct Commands {
        std::function<void()> ask_to_quit;
        std::function<void()> toggle_panel;
        std::function<void()> new_picture;
        std::function<void()> fill_while;
        std::function<void()> pick_centre;  // as the "Centre" button
        std::function<void()> ctrl_centre;  // Ctrl alone: the next click sets the centre
        // Ctrl+Z: the centre choice its Ctrl key armed is withdrawn.
        std::function<void()> cancel_ctrl_centre;
        std::function<void()> sweep;
        std::function<void()> music;
        std::function<void()> toggle_help;
        std::function<void()> hide_help;
        std::function<void()> previous;
        std::function<void()> next;
        std::function<void(int line)> choose_pen_mode;  // a line of the pen-mode list, from 0
        std::function<void()> replay;                   // the picture's making replayed
        std::function<void()> print;                    // Ctrl+P
        // Shift+Ctrl+Escape: the quit question, also where the configuration lets only a
        // grown-up quit.
        std::function<void()> grown_up_quit;
    };
    // The keys read where the two panels stand and change the thickness field.
    Keyboard(Commands commands, const Panel& tool_panel, const Panel& help_panel, Field& thickness,
             Platform& platform);

    // A key went down (again, when held: `repeated`): its command, then the Ctrl rule.
    // Ctrl+Z and Ctrl+Shift+Z step the history back and forth, Ctrl+P prints,
    // Shift+Ctrl+Escape asks whether to quit.
    void key_down(std::uint16_t code, Modifiers modifiers, bool repeated = false);
    // The commands of one key code, in their fixed order; one code may act twice (Escape asks
    // to quit and hides the help). A held key repeats none of those that change the picture:
    // a new picture, the colouring sweep, the history steps. F1 shows or hides the help and
    // does nothing else.
    void command(std::uint16_t code, bool repeated = false);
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
};

}  // namespace velimo
