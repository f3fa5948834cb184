#pragma once

// From the browser's keyboard events to the keys of a PC keyboard, in the
// order typed.
//
// A press's KeyboardEvent carries `key`, what it gives on the layout in use
// (the character it types, or a name: "Enter", "ArrowLeft", "F5"), and
// `code`, the key's place on the keyboard ("KeyA", "Digit1", "Numpad4").
// A key that types a character types it from `key`, so that any layout
// types what its keys show; a key without a character is taken by its name
// from `key` too, so that the keypad moves or types digits as Num Lock says.
// A typing key held with Ctrl or Alt gives the PC code of the letter the
// layout puts on it, or, where that is no PC typing key (a Cyrillic letter,
// a macOS Option character), of the key in its place (`code`). AltGr, which
// the browser reports as AltGraph, types what it types on the layout; with a
// key that types nothing it is Alt. A press that gives no code (Shift alone,
// Ctrl with Alt and a letter) is still a key, as on a PC: Key::noCode().
//
// Header only, with nothing of the browser, so that the tests drive it.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "pc/charset.hpp"
#include "pc/key.hpp"
#include "pc/keyboard.hpp"

namespace wavesynth {

// One keyboard event as the browser gives it.
struct BrowserKey {
    std::string_view code;
    std::string_view key;
    bool shift = false, ctrl = false, alt = false, altGraph = false;
    bool repeat = false;
};

namespace browserkeys {

// The keys that type no character, by the name the browser's `key` gives.
inline std::optional<PcKey> namedKey(std::string_view key) {
    struct Name {
        std::string_view browser;
        PcKey key;
    };
    static constexpr Name names[] = {
        {"Enter", PcKey::Enter},
        {"Escape", PcKey::Esc},
        {"Esc", PcKey::Esc},
        {"Tab", PcKey::Tab},
        {"Backspace", PcKey::Backspace},
        {"Insert", PcKey::Ins},
        {"Delete", PcKey::Del},
        {"Del", PcKey::Del},
        {"Home", PcKey::Home},
        {"End", PcKey::End},
        {"PageUp", PcKey::PgUp},
        {"PageDown", PcKey::PgDn},
        {"ArrowUp", PcKey::Up},
        {"Up", PcKey::Up},
        {"ArrowDown", PcKey::Down},
        {"Down", PcKey::Down},
        {"ArrowLeft", PcKey::Left},
        {"Left", PcKey::Left},
        {"ArrowRight", PcKey::Right},
        {"Right", PcKey::Right},
    };
    for (const Name& name : names)
        if (name.browser == key) return name.key;
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
        int number = 0;
        for (const char c : key.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            number = number * 10 + (c - '0');
        }
        if (number >= 1 && number <= 12)
            return static_cast<PcKey>(static_cast<int>(PcKey::F1) + number - 1);
    }
    return std::nullopt;
}

// The typing key in that place of a US keyboard, by the browser's `code`.
inline std::optional<PcKey> typingKeyAt(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return typingKey(code[3]);
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return typingKey(code[5]);
    if (code == "Minus") return PcKey::Minus;
    if (code == "Equal") return PcKey::Equals;
    if (code == "BracketLeft") return PcKey::LeftBracket;
    if (code == "Backslash") return PcKey::Backslash;
    if (code == "BracketRight") return PcKey::RightBracket;
    if (code == "Space") return PcKey::Space;
    return std::nullopt;
}

inline bool isModifier(const BrowserKey& e) {
    for (const std::string_view code :
         {"ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft", "AltRight"})
        if (e.code == code) return true;
    return e.key == "Shift" || e.key == "Control" || e.key == "Alt" || e.key == "AltGraph";
}

// The one character that `key` types, if it types one: a name is ASCII
// letters and digits, longer than one character.
inline std::optional<char32_t> typedCharacter(std::string_view key) {
    if (key.empty()) return std::nullopt;
    const Utf8Character c = decodeUtf8(key);
    if (!c.valid || c.length != key.size()) return std::nullopt;
    if (c.value < 0x20 || c.value == 0x7F) return std::nullopt;
    return c.value;
}

// The code of a typing key held with Ctrl or Alt: the letter the layout
// gives it, or else the key in its place.
inline Key heldTypingKeyCode(const BrowserKey& e, Modifiers held) {
    if (e.key.size() == 1) {
        if (const auto key = typingKey(e.key[0])) return keyCode(*key, held);
    }
    if (const auto key = typingKeyAt(e.code)) return keyCode(*key, held);
    return Key::noCode();
}

}  // namespace browserkeys

class WebKeyTranslator {
public:
    void keyDown(const BrowserKey& e) {
        if (browserkeys::isModifier(e)) {
            if (!e.repeat) aloneModifier_ = std::string(e.code);
            return;
        }
        aloneModifier_.reset();

        // AltGr counts as Alt for the keys that type nothing.
        const Modifiers held{.shift = e.shift, .ctrl = e.ctrl, .alt = e.alt || e.altGraph};
        if (e.code == "Pause" || e.key == "Pause" || e.key == "Cancel") {
            keys_.push_back(e.ctrl ? Key::ctrlBreak() : Key::noCode());
            return;
        }
        if (e.code == "PrintScreen" || e.key == "PrintScreen") {
            keys_.push_back(e.ctrl && !held.alt ? Key::extended(scan::ctrlPrintScreen)
                                                : Key::noCode());
            return;
        }
        // The keypad's 5 without Num Lock.
        if (e.key == "Clear") {
            keys_.push_back(Key::noCode());
            return;
        }
        if (const auto key = browserkeys::namedKey(e.key)) {
            keys_.push_back(keyCode(*key, held));
            return;
        }

        const auto typed = browserkeys::typedCharacter(e.key);
        // Space types a blank with any modifier.
        if ((e.code == "Space" || e.key == " ") && (e.ctrl || held.alt)) {
            keys_.push_back(keyCode(PcKey::Space, held));
            return;
        }
        if (e.altGraph) {
            if (typed) {
                typeCharacter(*typed);
            } else {
                keys_.push_back(e.ctrl ? Key::noCode()
                                       : browserkeys::heldTypingKeyCode(e, {.alt = true}));
            }
            return;
        }
        if (e.ctrl && e.alt) {
            if (typed || browserkeys::typingKeyAt(e.code)) keys_.push_back(Key::noCode());
            return;
        }
        if (e.ctrl || e.alt) {
            if (typed || browserkeys::typingKeyAt(e.code))
                keys_.push_back(browserkeys::heldTypingKeyCode(e, held));
            return;
        }
        if (typed) typeCharacter(*typed);
        // Anything else (a dead key, Caps Lock, an input method at work)
        // gives nothing.
    }

    void keyUp(std::string_view code) {
        if (aloneModifier_ && *aloneModifier_ == code) keys_.push_back(Key::noCode());
        aloneModifier_.reset();
    }

    // Text that no key press gave: a paste.
    void text(std::string_view utf8) {
        aloneModifier_.reset();
        while (!utf8.empty()) {
            const Utf8Character c = decodeUtf8(utf8);
            utf8.remove_prefix(c.length);
            if (c.valid) typeCharacter(c.value);
        }
    }

    // The page lost the keyboard: a modifier held then was not pressed alone.
    void focusLost() { aloneModifier_.reset(); }

    void clear() { keys_.clear(); }

    std::deque<Key>& keys() { return keys_; }

private:
    // A character outside the PC character set, or the picture of a control
    // code that would act as a key, types nothing.
    void typeCharacter(char32_t c) {
        if (const auto code = textInputCode(c)) keys_.push_back(Key::character(*code));
    }

    std::deque<Key> keys_;
    std::optional<std::string> aloneModifier_;
};

}  // namespace wavesynth
