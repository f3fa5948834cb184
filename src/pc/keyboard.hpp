#pragma once

// The PC keyboard as one table: every key a frontend can press, and the code
// it gives alone and with Shift, Ctrl, Alt or Ctrl and Alt together. The
// key-script names, the window's SDL keys, the terminal's byte sequences and
// the browser's key events are each a small mapping onto these keys; the
// codes come from here alone.

#include <cstdint>
#include <optional>
#include <string_view>

#include "pc/key.hpp"

namespace wavesynth {

// The keys, by where they stand on a US keyboard; the letters, digits and
// marks are the typing keys.
// clang-format off
enum class PcKey : std::uint8_t {
    Enter, Esc, Tab, Backspace, Space,
    Ins, Del, Home, End, PgUp, PgDn, Up, Down, Left, Right,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Minus, Equals, LeftBracket, Backslash, RightBracket,
};
// clang-format on
inline constexpr int pcKeyCount = static_cast<int>(PcKey::RightBracket) + 1;

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// What a key gives alone and with each modifier; Key::noCode() where the PC
// gives no code. Shift under Ctrl or Alt changes nothing.
struct KeyCodes {
    Key plain, shift, ctrl, alt, ctrlAlt;
};

const KeyCodes& keyCodes(PcKey key);

// The code of a press of the key with the modifiers held.
Key keyCode(PcKey key, Modifiers held);

// The key's name in key scripts: "Enter", "PgDn", "F12", and for the typing
// keys the character it types alone ("a", "7", "-", "[").
std::string_view keyName(PcKey key);

// The key with a name of its own (Enter to F12), by that name.
std::optional<PcKey> namedKey(std::string_view name);

// F1 to F12 by number, F1 being 1.
constexpr PcKey functionKey(int number) {
    return static_cast<PcKey>(static_cast<int>(PcKey::F1) + number - 1);
}

// The typing key that types the ASCII character alone or with Shift (a letter
// of either case, a digit, - = [ \ ]; the shifted marks of the digits are not
// looked up).
std::optional<PcKey> typingKey(char c);

// The PC code that text input types for a character (a paste, an input
// method, UTF-8 from a terminal): its code in the PC character set, but
// nothing for the pictures of the control codes that would act as keys
// rather than type their glyph (Ctrl+C, Enter, Backspace, Esc, Tab ...: not
// typesAsCharacter). A person who pastes a symbol means the symbol, not the
// key.
std::optional<std::uint8_t> textInputCode(char32_t character);

}  // namespace wavesynth
