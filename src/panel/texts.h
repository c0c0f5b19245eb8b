// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of the window's design: the pen-mode list and the help text, in English, translated
// where they are shown.
#pragma once

#include <array>
#include <string_view>

#include "base/text.h"
#include "pixels/pen_mode.h"

namespace velimo {

struct PenModeLine {
    const char* text;  // marked for the catalogue; shown translated
    PenMode mode;
};

// The lines of the pen-mode list, in order, with the pen mode each stands for: its number
// (the key's place among 1234567890qsdfgh), the operation's name and what it gives.
// TRANSLATORS: each line: the mode's number, its name padded to a column, what it gives.
// Keep the numbers; the names are the logical operations (Or, And, Xor…) in your language.
inline constexpr std::array<PenModeLine, 16> pen_mode_lines{{
    {marked(" 1 Copy            The pen's colour"), PenMode::copy},
    {marked(" 2 Or              The pen's colour combined with the picture's"), PenMode::merge},
    {marked(" 3 And             The colours the pen and the picture have in common"),
     PenMode::mask},
    {marked(" 4 Or not pen      The picture's colour combined with the inverse of the pen's"),
     PenMode::merge_not_pen},
    {marked(" 5 Xor             The colours in either the pen or the picture, but not in both"),
     PenMode::xor_pen},
    {marked(" 6 Black           Always black"), PenMode::black},
    {marked(" 7 White           Always white"), PenMode::white},
    {marked(" 8 Nothing         The picture unchanged"), PenMode::nop},
    {marked(" 9 Invert          The inverse of the picture's colour"), PenMode::invert},
    {marked("10 Not pen         The inverse of the pen's colour"), PenMode::not_copy},
    {marked("11 Or not picture  The pen's colour combined with the inverse of the picture's"),
     PenMode::merge_pen_not},
    {marked("12 And not picture The colours the pen and the inverse of the picture have in common"),
     PenMode::mask_pen_not},
    {marked("13 And not pen     The colours the picture and the inverse of the pen have in common"),
     PenMode::mask_not_pen},
    {marked("14 Nor             The inverse of Or: the pen's colour combined with the picture's"),
     PenMode::not_merge},
    {marked("15 Nand            The inverse of And: the colours the pen and the picture have in "
            "common"),
     PenMode::not_mask},
    {marked("16 Xnor            The inverse of Xor: the colours in either the pen or the picture, "
            "not both"),
     PenMode::not_xor_pen},
}};

// The help panel's text, one line of the panel to a line of the text.
// TRANSLATORS: the help box, one line of the box to a line of the text (keep each line about
// as long as the English one: the box does not grow). The keys (F1, E, P, K, M, R, C, F8,
// F9, F12, w, x and the 16 keys 1234567890 qsdfgh) are the same in every language; only
// the names of the modifier keys are those of the language's keyboards.
inline constexpr const char* help_panel_text = marked(
    "  F1: show or hide this help, Escape: close it\n"
    "The keys are the same in every language.\n"
    "Space or right click: hide or show the tool panel\n"
    "\n"
    "E: erase (a new picture)\n"
    "\n"
    "P: fill the area of one colour under the next\n"
    "     left click.\n"
    "\n"
    "K: colour everything at random\n"
    "M: music (10..40 random tones)\n"
    "R: replay the making of the picture; Ctrl+P: print it\n"
    "Shift+R: draw it all again in the symmetry on the panel\n"
    "Fingers: one stroke each; a pen, wider as it presses harder;\n"
    "its eraser erases. Curve: tap points, a long press ends it.\n"
    "\n"
    "C: new centre of the next rosette\n"
    "F8, F9, left arrow, right arrow: undo, previous or next\n"
    "change (Ctrl+Z, Ctrl+Shift+Z)\n"
    "F12 or Escape: quit (asks first)\n"
    "\n"
    "When the panel is hidden:\n"
    "  1234567890 qsdfgh choose one of the 16 pen modes\n"
    "  w,W  => pen width + 4\n"
    "  x,X   => pen width - 4");

}  // namespace velimo
