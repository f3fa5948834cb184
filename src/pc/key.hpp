#pragma once

#include <cstdint>

namespace wavesynth {

// One press of a PC key, as the keyboard delivers it.
//
// A key that types a character carries its code in the PC character set
// (1-255; Enter is 13, Backspace 8, Tab 9, Esc 27, Ctrl+Enter 10, Ctrl+A to
// Ctrl+Z 1-26). A key without a character carries the second byte of its PC
// extended key code (F1 is 59, Left arrow 75, Alt+A 30, ...), the first byte
// being 0. Ctrl+Break and the keys that give no code at all (Shift, Ctrl or
// Alt alone, Print Screen) have kinds of their own.
struct Key {
    enum class Kind : std::uint8_t { Character, ExtendedCode, Break, NoCode };

    Kind kind = Kind::NoCode;
    std::uint8_t code = 0;

    static constexpr Key character(std::uint8_t c) { return {Kind::Character, c}; }
    static constexpr Key extended(std::uint8_t scan) { return {Kind::ExtendedCode, scan}; }
    static constexpr Key ctrlBreak() { return {Kind::Break, 0}; }
    static constexpr Key noCode() { return {Kind::NoCode, 0}; }

    friend constexpr bool operator==(const Key&, const Key&) = default;
};

// The character codes of the control keys that edit a reply: Ctrl with B,
// C, E, F, G, K, L, N, R, T and U, Backspace, Tab, Ctrl+Enter, Enter and
// Esc.
namespace ctrl {
inline constexpr std::uint8_t b = 2, c = 3, e = 5, f = 6, g = 7, backspace = 8, tab = 9, enter = 10,
                              k = 11, l = 12, carriageReturn = 13, n = 14, r = 18, t = 20, u = 21,
                              escape = 27;
}  // namespace ctrl

// Whether a reply takes the code as a character it types: every code but
// those of the editing keys above, the other control codes (Ctrl+A, Ctrl+Z,
// 28 to 31, ...) among them. Text input (a paste) types the pictures of
// these codes alone, since the others would act as keys.
constexpr bool typesAsCharacter(std::uint8_t code) {
    switch (code) {
    case ctrl::b:
    case ctrl::c:
    case ctrl::e:
    case ctrl::f:
    case ctrl::g:
    case ctrl::backspace:
    case ctrl::tab:
    case ctrl::enter:
    case ctrl::k:
    case ctrl::l:
    case ctrl::carriageReturn:
    case ctrl::n:
    case ctrl::r:
    case ctrl::t:
    case ctrl::u:
    case ctrl::escape: return false;
    default: return true;
    }
}

// Second bytes of the PC extended key codes that the program gives a meaning.
namespace scan {
inline constexpr std::uint8_t shiftTab = 15;
inline constexpr std::uint8_t f1 = 59;  // F1-F10: 59-68
inline constexpr std::uint8_t f10 = 68;
inline constexpr std::uint8_t home = 71;
inline constexpr std::uint8_t up = 72;
inline constexpr std::uint8_t pageUp = 73;
inline constexpr std::uint8_t left = 75;
inline constexpr std::uint8_t right = 77;
inline constexpr std::uint8_t end = 79;
inline constexpr std::uint8_t down = 80;
inline constexpr std::uint8_t pageDown = 81;
inline constexpr std::uint8_t insert = 82;
inline constexpr std::uint8_t del = 83;
inline constexpr std::uint8_t shiftF1 = 84;  // Shift+F1-F10: 84-93
inline constexpr std::uint8_t ctrlF1 = 94;   // Ctrl+F1-F10: 94-103
inline constexpr std::uint8_t altF1 = 104;   // Alt+F1-F10: 104-113
inline constexpr std::uint8_t altF10 = 113;
inline constexpr std::uint8_t ctrlPrintScreen = 114;
inline constexpr std::uint8_t ctrlLeft = 115;
inline constexpr std::uint8_t ctrlRight = 116;
inline constexpr std::uint8_t ctrlEnd = 117;
inline constexpr std::uint8_t ctrlPageDown = 118;
inline constexpr std::uint8_t ctrlHome = 119;
inline constexpr std::uint8_t alt1 = 120;  // Alt+1-9, Alt+0: 120-129
inline constexpr std::uint8_t altMinus = 130;
inline constexpr std::uint8_t altEquals = 131;
inline constexpr std::uint8_t ctrlPageUp = 132;
inline constexpr std::uint8_t f11 = 133;
inline constexpr std::uint8_t f12 = 134;
inline constexpr std::uint8_t shiftF11 = 135;  // Shift+F11/F12: 135-136
inline constexpr std::uint8_t ctrlF11 = 137;   // Ctrl+F11/F12: 137-138
inline constexpr std::uint8_t altF11 = 139;    // Alt+F11/F12: 139-140
inline constexpr std::uint8_t altF12 = 140;

// Alt with a letter: the key's scan code, Q-P 16-25, A-L 30-38, Z-M 44-50.
constexpr bool isAltLetter(std::uint8_t code) {
    return (code >= 16 && code <= 25) || (code >= 30 && code <= 38) || (code >= 44 && code <= 50);
}
// F1-F12 alone, or with Shift, Ctrl or Alt.
constexpr bool isFunctionKey(std::uint8_t code) {
    return (code >= f1 && code <= f10) || (code >= shiftF1 && code <= altF10) ||
           (code >= f11 && code <= altF12);
}
constexpr bool isPlainFunctionKey(std::uint8_t code) {
    return (code >= f1 && code <= f10) || code == f11 || code == f12;
}
}  // namespace scan

}  // namespace wavesynth
