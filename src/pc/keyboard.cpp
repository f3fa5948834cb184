/*
 * Builds, at compile time, a table with one row per PcKey holding the key's name and its five
 * codes, and answers lookups from it. keyCodes, keyCode and keyName go from key to row by the
 * enumerator's value. namedKey and typingKey go the other way, scanning the names over two
 * adjoining stretches of the enumeration that meet between F12 and A, so the order of the
 * enumerators is part of the logic. textInputCode leaves the table aside and asks the PC character
 * set instead. The table never changes, so calls may come in any order.
 */
#include "pc/keyboard.hpp"

#include <array>
#include <cstddef>

#include "pc/charset.hpp"

namespace wavesynth {

namespace {

constexpr Key ch(int code) { return Key::character(static_cast<std::uint8_t>(code)); }
constexpr Key ext(int code) { return Key::extended(static_cast<std::uint8_t>(code)); }
constexpr Key none = Key::noCode();

constexpr std::size_t indexOf(PcKey key) { return static_cast<std::size_t>(key); }

struct Entry {
    // Views a string literal or a slice of one, so the names keyName hands out stay valid for the
    // whole run.
    std::string_view name;
    KeyCodes codes;
};

using Table = std::array<Entry, pcKeyCount>;

// Starts from empty rows, so each enumerator needs its own set call: typingKey reads the first
// character of the names from A on, and an empty name has none.
constexpr Table buildTable() {
    Table t{};
    const auto set = [&t](PcKey key, std::string_view name, KeyCodes codes) {
        t[indexOf(key)] = {name, codes};
    };
    set(PcKey::Enter, "Enter", {ch(13), ch(13), ch(10), ext(28), none});
    set(PcKey::Esc, "Esc", {ch(27), ch(27), ch(27), ext(1), none});
    set(PcKey::Tab, "Tab", {ch(9), ext(scan::shiftTab), ext(148), ext(165), none});
    set(PcKey::Backspace, "Backspace", {ch(8), ch(8), ch(127), ext(14), none});
    // Space types a blank with any modifier.
    set(PcKey::Space, "Space", {ch(32), ch(32), ch(32), ch(32), ch(32)});

    // The editing and cursor keys: Shift changes nothing.
    const auto moving = [&set](PcKey key, std::string_view name, int plain, int ctrl, int alt) {
        set(key, name, {ext(plain), ext(plain), ext(ctrl), ext(alt), none});
    };
    moving(PcKey::Ins, "Ins", scan::insert, 146, 162);
    moving(PcKey::Del, "Del", scan::del, 147, 163);
    moving(PcKey::Home, "Home", scan::home, scan::ctrlHome, 151);
    moving(PcKey::End, "End", scan::end, scan::ctrlEnd, 159);
    moving(PcKey::PgUp, "PgUp", scan::pageUp, scan::ctrlPageUp, 153);
    moving(PcKey::PgDn, "PgDn", scan::pageDown, scan::ctrlPageDown, 161);
    moving(PcKey::Up, "Up", scan::up, 141, 152);
    moving(PcKey::Down, "Down", scan::down, 145, 160);
    moving(PcKey::Left, "Left", scan::left, scan::ctrlLeft, 155);
    moving(PcKey::Right, "Right", scan::right, scan::ctrlRight, 157);

    // F1-F10 run in four blocks of ten, F11 and F12 in four pairs after them.
    constexpr std::array<std::string_view, 12> functionNames = {
        "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    for (int i = 0; i < 12; ++i) {
        // F1 to F12 must stay next to each other and in this order in PcKey, since the key is
        // found by adding i. F11 has i = 10, so its offset i - 10 starts again at 0.
        const auto key = static_cast<PcKey>(indexOf(PcKey::F1) + static_cast<std::size_t>(i));
        const auto name = functionNames[static_cast<std::size_t>(i)];
        if (i < 10) {
            set(key, name,
                {ext(scan::f1 + i), ext(scan::shiftF1 + i), ext(scan::ctrlF1 + i),
                 ext(scan::altF1 + i), none});
        } else {
            set(key, name,
                {ext(scan::f11 + i - 10), ext(scan::shiftF11 + i - 10), ext(scan::ctrlF11 + i - 10),
                 ext(scan::altF11 + i - 10), none});
        }
    }

    // Letters: Ctrl gives the control code, Alt the key's scan code, which
    // runs along the keyboard's rows.
    constexpr std::string_view letterNames = "abcdefghijklmnopqrstuvwxyz";
    constexpr std::array<std::string_view, 3> rows = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    // The scan codes jump between rows (p is 25, a is 30), so each row needs its own start. For s,
    // in row 1 at place 1, Alt gives 30 + 1 = 31, and Ctrl gives 18 + 1 = 19.
    constexpr std::array<int, 3> firstScan = {16, 30, 44};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t at = 0; at < rows[r].size(); ++at) {
            const char c = rows[r][at];
            const int letter = c - 'a';
            const auto key =
                static_cast<PcKey>(indexOf(PcKey::A) + static_cast<std::size_t>(letter));
            set(key, letterNames.substr(static_cast<std::size_t>(letter), 1),
                {ch(c), ch(c - 'a' + 'A'), ch(letter + 1), ext(firstScan[r] + static_cast<int>(at)),
                 none});
        }
    }

    // Digits: Alt+1 to Alt+9 and Alt+0 run on from one code to the next;
    // Ctrl gives a code only with 2 (the code 0, 3: a NUL) and 6.
    constexpr std::string_view digitNames = "0123456789";
    // Indexed by the digit itself, so the mark of 0 comes first, although that key stands last in
    // its row.
    constexpr std::string_view shifted = ")!@#$%^&*(";
    // The Alt codes begin with digit 1 and end with 0, so (d + 9) % 10 turns the digit into its
    // offset: 1 gives 0, 9 gives 8 and 0 gives 9.
    for (int d = 0; d < 10; ++d) {
        const auto key = static_cast<PcKey>(indexOf(PcKey::Digit0) + static_cast<std::size_t>(d));
        const Key ctrl = d == 2 ? ext(3) : d == 6 ? ch(30) : none;
        set(key, digitNames.substr(static_cast<std::size_t>(d), 1),
            {ch('0' + d), ch(shifted[static_cast<std::size_t>(d)]), ctrl,
             ext(scan::alt1 + (d + 9) % 10), none});
    }
    set(PcKey::Minus, "-", {ch('-'), ch('_'), ch(31), ext(scan::altMinus), none});
    set(PcKey::Equals, "=", {ch('='), ch('+'), none, ext(scan::altEquals), none});
    set(PcKey::LeftBracket, "[", {ch('['), ch('{'), ch(27), none, none});
    set(PcKey::Backslash, "\\", {ch('\\'), ch('|'), ch(28), none, none});
    set(PcKey::RightBracket, "]", {ch(']'), ch('}'), ch(29), none, none});
    return t;
}

constexpr Table table = buildTable();

}  // namespace

const KeyCodes& keyCodes(PcKey key) { return table[indexOf(key)].codes; }

// The order of the tests settles combinations: both modifiers must be tested before either alone,
// and Shift counts only when neither Ctrl nor Alt is held. Shift+Ctrl+Tab thus gives the Ctrl
// code, 148.
Key keyCode(PcKey key, Modifiers held) {
    const KeyCodes& codes = keyCodes(key);
    if (held.ctrl && held.alt) return codes.ctrlAlt;
    if (held.alt) return codes.alt;
    if (held.ctrl) return codes.ctrl;
    if (held.shift) return codes.shift;
    return codes.plain;
}

std::string_view keyName(PcKey key) { return table[indexOf(key)].name; }

// Matches the whole name, case included, so "enter" finds nothing. The scan stops at F12, which
// keeps "a" or "-" from being taken for a named key.
std::optional<PcKey> namedKey(std::string_view name) {
    for (std::size_t i = indexOf(PcKey::Enter); i <= indexOf(PcKey::F12); ++i) {
        if (table[i].name == name) return static_cast<PcKey>(i);
    }
    return std::nullopt;
}

// Letters are folded to lower case because that is how the table names them; q and Q find the same
// key, and the caller must track Shift itself. Starting at A leaves out Space and the other named
// keys.
std::optional<PcKey> typingKey(char c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (std::size_t i = indexOf(PcKey::A); i < table.size(); ++i) {
        if (table[i].name[0] == c) return static_cast<PcKey>(i);
    }
    return std::nullopt;
}

// A character outside the set and one whose code would act as a key both give nothing, so a caller
// cannot tell the two apart.
std::optional<std::uint8_t> textInputCode(char32_t character) {
    const auto code = pcCodeOf(character);
    if (!code || !typesAsCharacter(*code)) return std::nullopt;
    return code;
}

}  // namespace wavesynth
