// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/keys.h"

#include <QKeyEvent>
#include <array>

#include "base/input.h"

namespace velimo {

namespace {
// Turns Qt key events into numeric key codes and modifier flags, and converts single characters to
// and from Windows-1252. A key event goes through the tests in key_code from the most specific to
// the least: keypad, named keys, letters and digits, physical position, then printed symbol, the
// first match deciding. The character conversions are separate from this and share the table
// below, in which entry i is the Unicode value of byte 0x80 + i. Its order is therefore fixed:
// entry 0 makes byte 0x80 the euro sign.
constexpr std::array<char16_t, 32> kCp1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
// The punctuation keys by their position (X11 key codes), with the codes the French layout
// gives them: ² ) = ^ $ ù * , ; : ! <.
int punctuation_code_by_position(quint32 hardware_code) {
    switch (hardware_code) {
        case 49:  // ²
            return 222;
        case 20:  // ) °
            return 219;
        case 21:  // = +
            return 187;
        case 34:  // ^ ¨
            return 221;
        case 35:  // $ £
            return 186;
        case 48:  // ù %
            return 192;
        case 51:  // * µ
            return 220;
        case 58:  // , ?
            return 188;
        case 59:  // ; .
            return 190;
        case 60:  // : /
            return 191;
        case 61:  // ! §
            return 223;
        case 94:  // < >
            return 226;
        default:
            // Zero means no match, which lets key_code go on to the symbol.
            return 0;
    }
}

// Without a position (a key made by a program), by the symbol: the codes of the keys that
// carry it on the usual layouts, or 0.
int punctuation_code_by_symbol(int key) {
    switch (key) {
        // Groups mix layouts: ; and : share a key on the US layout, $ and £ on the French one, and
        // both keys have code 186.
        case Qt::Key_Semicolon:
        case Qt::Key_Colon:
        case Qt::Key_Dollar:
        case Qt::Key_sterling:
            return 186;
        case Qt::Key_Equal:
        case Qt::Key_Plus:
            return 187;
        case Qt::Key_Comma:
        // By symbol alone, < counts as the shifted comma, 188; the key at position 94 gives 226
        // instead.
        case Qt::Key_Less:
            return 188;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            return 189;
        case Qt::Key_Period:
        case Qt::Key_Greater:
            return 190;
        case Qt::Key_Slash:
        case Qt::Key_Question:
            return 191;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde:
        case Qt::Key_Ugrave:
        case Qt::Key_Percent:
            return 192;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft:
        case Qt::Key_ParenRight:
        case Qt::Key_degree:
            return 219;
        case Qt::Key_Backslash:
        case Qt::Key_Bar:
        case Qt::Key_Asterisk:
        case Qt::Key_mu:
            return 220;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight:
        case Qt::Key_AsciiCircum:
        // Qt reports dead accents as keys of their own, so they need their own cases beside the
        // plain circumflex.
        case Qt::Key_Dead_Circumflex:
        case Qt::Key_Dead_Diaeresis:
            return 221;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl:
        case Qt::Key_twosuperior:
            return 222;
        case Qt::Key_Exclam:
        case Qt::Key_section:
            return 223;
        default:
            return 0;
    }
}

}  // namespace

// Returns 0 when no test matches. The order matters: a letter or named key keeps its own code even
// at a position listed in the punctuation table.
int key_code(int key, Qt::KeyboardModifiers modifiers, quint32 hardware_code) {
    if (modifiers & Qt::KeypadModifier) {
        // Tested before the plain digits, which would otherwise take it: keypad 5 gives 96 + 5 =
        // 101, the top row's 5 gives 53.
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return 96 + (key - Qt::Key_0);
        switch (key) {
            case Qt::Key_Asterisk:
                return 106;
            case Qt::Key_Plus:
                return 107;
            case Qt::Key_Minus:
                return 109;
            case Qt::Key_Period:
            // The keypad's decimal key types a point or a comma depending on the layout.
            case Qt::Key_Comma:
                return 110;
            case Qt::Key_Slash:
                return 111;
            default:
                // Other keypad keys, such as Enter or the arrows with Num Lock off, go on to the
                // general cases below.
                break;
        }
    }
    // F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as Backtab; the code stays 9 and Shift is told by key_modifiers.
        case Qt::Key_Backtab:
            return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Pause:
            return 19;
        case Qt::Key_CapsLock:
            return 20;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Print:
            return 44;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        case Qt::Key_Meta:
            return 91;
        case Qt::Key_Menu:
            return 93;
        default:
            break;
    }
    // Qt numbers these keys by their capital's ASCII code, so A is 65 with or without Shift.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
    // The top row gives its digit whatever the layout prints on it (X11 key codes 10–19).
    if (hardware_code >= 10 && hardware_code <= 19)
        return hardware_code == 19 ? '0' : int('1' + hardware_code - 10);
    // Punctuation: the code of the key's position, as the French layout numbers it; a key
    // that is no command never takes a command's code.
    if (const int c = punctuation_code_by_position(hardware_code)) return c;
    // Reached with no position or an unlisted one: a semicolon with hardware code 0 gives 186,
    // while position 59 has already given 190.
    return punctuation_code_by_symbol(key);
}

int key_code(const QKeyEvent& e) {
    return key_code(e.key(), e.modifiers(), e.nativeScanCode());
}

Modifiers key_modifiers(const QKeyEvent& e) {
    const Qt::KeyboardModifiers m = e.modifiers();
    Modifiers r;
    // The event's flags may not yet include the modifier being pressed, so the key itself is
    // tested too. Its release therefore also counts as held.
    r.shift = (m & Qt::ShiftModifier) || e.key() == Qt::Key_Shift;
    r.alt = (m & Qt::AltModifier) || e.key() == Qt::Key_Alt;
    r.ctrl = (m & Qt::ControlModifier) || e.key() == Qt::Key_Control;
    return r;
}

int character_1252(const QString& text) {
    if (text.isEmpty()) return -1;
    // Only the first UTF-16 unit is read; half of a surrogate pair matches nothing below and ends
    // as '?'.
    const char16_t u = text.at(0).unicode();
    // Windows-1252 agrees with Unicode in these two ranges. A NUL character returns 0, which stays
    // distinct from the -1 of empty text.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (std::size_t i = 0; i < kCp1252.size(); ++i)
        if (kCp1252[i] == u) return static_cast<int>(0x80 + i);
    return '?';
}

QString text_1252(unsigned char c) {
    // Only 0x80 to 0x9F differ from Unicode; the bounds also keep the index within the table's 32
    // entries, 0x9F giving 31.
    if (c >= 0x80 && c < 0xA0) return QString(QChar(kCp1252[c - 0x80]));
    return QString(QChar(c));
}

}  // namespace velimo
