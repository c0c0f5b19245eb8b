// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's keys in the program's key codes (the virtual-key numbering: letters by their capital,
// 27 Esc, 32 space, 37–40 arrows, 112… F1…, 96–105 the keypad digits with Num Lock on,
// 107 keypad +, 109 keypad −) and characters in Windows-1252.
#pragma once

#include <QString>
#include <Qt>

#include "engine/entrees.h"

class QKeyEvent;

namespace velimo {

int code_touche(int key, Qt::KeyboardModifiers modificateurs, quint32 code_materiel);
int code_touche(const QKeyEvent& e);
// Shift, Alt and Ctrl as the program's modifier set; a modifier key counts itself.
Modificateurs modificateurs_touche(const QKeyEvent& e);
// The character typed, in Windows-1252 ('?' for what that code page does not have), or -1
// when the key types nothing.
int caractere_1252(const QString& texte);
// Back from Windows-1252 to the text a control receives.
QString texte_1252(unsigned char c);

}  // namespace velimo
