// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/keyboard.h"

#include <algorithm>
#include <utility>

#include "base/numbers.h"

namespace velimo {

namespace {

// The pen-mode list's line (1..16, the line plus one) of a character given by its
// Windows-1252 code, or 0: the top row of the French layout with or without Shift, and
// Q S D F G H.
int line_of_character(unsigned char c) {
    switch (c) {
        case '&':
        case '1':
            return 1;
        case '2':
        case 233:  // é
            return 2;
        case '"':
        case '3':
            return 3;
        case '\'':
        case '4':
            return 4;
        case '(':
        case '5':
            return 5;
        case '-':
        case '6':
            return 6;
        case '7':
        case 232:  // è
            return 7;
        case '8':
        case '_':
            return 8;
        case '9':
        case 231:  // ç
            return 9;
        case '0':
        case 224:  // à
            return 10;
        case 'Q':
        case 'q':
            return 11;
        case 'S':
        case 's':
            return 12;
        case 'D':
        case 'd':
            return 13;
        case 'F':
        case 'f':
            return 14;
        case 'G':
        case 'g':
            return 15;
        case 'H':
        case 'h':
            return 16;
        default:
            return 0;
    }
}

}  // namespace

Keyboard::Keyboard(Commands commands, const Panel& tool_panel, const Panel& help_panel,
                   Field& thickness, Platform& platform)
    : commands_(std::move(commands)),
      tools_(tool_panel),
      help_(help_panel),
      thickness_(thickness),
      platform_(platform) {}

void Keyboard::key_down(std::uint16_t code, Modifiers modifiers, bool repeated) {
    using namespace keys;
    if (code == control) {
        // Ctrl alone, not with Alt (AltGr) or Shift: its release arms the centre's choice.
        // A held Ctrl repeats, and stays alone.
        if (!repeated) ctrl_alone_ = modifiers.ctrl_alone();
        if (!modifiers.ctrl_alone()) ctrl_alone_ = false;
        return;
    }
    ctrl_alone_ = false;
    if (code == letter_z && modifiers.ctrl && !modifiers.alt) {
        // The history, as the hints of F8 and F9 say.
        if (repeated) return;
        if (modifiers.shift)
            commands_.next();
        else
            commands_.previous();
        return;
    }
    if (code == escape && modifiers.ctrl && modifiers.shift && !modifiers.alt) {
        if (!repeated && commands_.grown_up_quit) commands_.grown_up_quit();
        return;
    }
    if (modifiers.ctrl_alone() &&
        (code == letter_p || code == letter_s || code == letter_o || code == letter_q)) {
        // The desktop's shortcuts; the letter's own command does not run, and a held key
        // runs them once.
        if (repeated) return;
        if (code == letter_p && commands_.print) commands_.print();
        if (code == letter_s && commands_.save) commands_.save();
        if (code == letter_o && commands_.open) commands_.open();
        if (code == letter_q) commands_.ask_to_quit();
        return;
    }
    if (code == escape && commands_.choosing_centre && commands_.choosing_centre()) {
        commands_.cancel_centre();
        return;
    }
    command(code, repeated, modifiers.shift);
}

void Keyboard::key_up(std::uint16_t code) {
    if (code != keys::control) return;
    if (std::exchange(ctrl_alone_, false)) commands_.ctrl_centre();
}

void Keyboard::command(std::uint16_t code, bool repeated, bool shift) {
    using namespace keys;
    const bool first_press = !repeated;  // not a held key's repeat
    if ((code == escape || code == f12) && !help_.visible()) commands_.ask_to_quit();
    if (code == space) commands_.toggle_panel();
    if ((code == letter_e || code == keypad_5) && first_press) commands_.new_picture();
    if (code == letter_p) commands_.fill_while();
    if (code == letter_c || code == keypad_3) commands_.pick_centre();
    if ((code == letter_k || code == keypad_plus) && first_press) commands_.sweep();
    if (code == letter_m || code == keypad_minus) commands_.music();
    if (code == f1) commands_.toggle_help();
    if (code == escape) commands_.hide_help();
    if ((code == f8 || code == left) && first_press) commands_.previous();
    if ((code == f9 || code == right) && first_press) commands_.next();
    if (code == letter_r && first_press) {
        if (!shift && commands_.replay) commands_.replay();
        if (shift && commands_.redraw) commands_.redraw();
    }
}

bool Keyboard::command_while_typing(std::uint16_t code) {
    using namespace keys;
    return code == escape || code == return_key || (code >= f1 && code <= f24);
}

void Keyboard::character(char& c) {
    // While the tool panel is on the screen, characters reach the focused control.
    if (tools_.visible() && tools_.top() < platform_.screen_logical_height()) return;
    const unsigned char u = static_cast<unsigned char>(c);
    if (const int n = line_of_character(u)) commands_.choose_pen_mode(n - 1);
    if (u == 'X' || u == 'x') step_thickness(-4);
    if (u == 'W' || u == 'w') step_thickness(+4);
    c = 0;
}

void Keyboard::number_field_character(char& c) {
    if (c == ' ') c = 0;
}

void Keyboard::step_thickness(int delta) {
    const std::int64_t v = std::int64_t(read_integer(thickness_.text())) + delta;
    thickness_.type_text(to_text(std::clamp<std::int64_t>(v <= 0 ? 1 : v, 1, INT32_MAX)));
}

}  // namespace velimo
