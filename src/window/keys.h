// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's keys in the program's key codes (the virtual-key numbering: letters by their capital,
// 27 Esc, 32 space, 37–40 arrows, 112… F1…, 96–105 the keypad digits with Num Lock on,
// 107 keypad +, 109 keypad −) and characters in Windows-1252.
#pragma once

#include <QString>
#include <Qt>

#include "base/input.h"

class QKeyEvent;

namespace velimo {

int key_code(int key, Qt::KeyboardModifiers modifiers, quint32 hardware_code);
int key_code(const QKeyEvent& e);
// Shift, Alt and Ctrl as the program's modifier set; a modifier key counts itself.
Modifiers key_modifiers(const QKeyEvent& e);
// The character typed, in Windows-1252 ('?' for what that code page does not have), or -1
// when the key types nothing.
int character_1252(const QString& text);
// Back from Windows-1252 to the text a control receives.
QString text_1252(unsigned char c);

}  // namespace velimo
