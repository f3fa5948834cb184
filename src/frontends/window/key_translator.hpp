#pragma once

// From SDL's keyboard events to the keys of a PC keyboard, in the order typed.
//
// A key that types a character is taken from SDL's text input, so that any
// layout types what its keys show; a key without a character (Enter, F1,
// the arrows), a key held with Ctrl or the left Alt, and Space with Ctrl or
// Alt are taken from the key event, and the text SDL may send for the same
// press is dropped so that no key arrives twice. The right Alt is AltGr on
// most layouts: with it (alone or with Ctrl, as some systems report AltGr), a
// press that types text gives the text, one that does not gives the key.
// A press that gives no code (Shift alone, Ctrl with Alt and a letter) is
// still a key, as on a PC: Key::noCode().
//
// Header only, with nothing from SDL but its key codes, so that the tests can
// drive it without a display.

#include <SDL2/SDL_keycode.h>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>

#include "pc/key.hpp"
#include "pc/charset.hpp"

namespace wavesynth {

namespace keymap {

constexpr Key ch(std::uint8_t code) { return Key::character(code); }
constexpr Key ext(std::uint8_t code) { return Key::extended(code); }

// What a key gives alone and with each modifier, nothing for no code; Shift
// under Ctrl or Alt changes nothing.
struct Variants {
    std::optional<Key> plain, shift, ctrl, alt;
    std::optional<Key> ctrlAlt = std::nullopt;
};

struct Held {
    bool shift = false, ctrl = false, leftAlt = false, rightAlt = false;
    bool alt() const { return leftAlt || rightAlt; }
};

inline Held heldModifiers(std::uint16_t mod) {
    return {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_LALT) != 0,
            (mod & (KMOD_RALT | KMOD_MODE)) != 0};
}

inline std::optional<Key> pick(const Variants& keys, Held held) {
    if (held.ctrl && held.alt()) return keys.ctrlAlt;
    if (held.alt()) return keys.alt;
    if (held.ctrl) return keys.ctrl;
    if (held.shift) return keys.shift;
    return keys.plain;
}

inline Variants functionKey(int index) {
    const auto i = static_cast<std::uint8_t>(index % 10);
    if (index >= 10) {
        return {ext(static_cast<std::uint8_t>(scan::f11 + i)),
                ext(static_cast<std::uint8_t>(scan::shiftF11 + i)),
                ext(static_cast<std::uint8_t>(scan::ctrlF11 + i)),
                ext(static_cast<std::uint8_t>(scan::altF11 + i))};
    }
    return {ext(static_cast<std::uint8_t>(scan::f1 + i)),
            ext(static_cast<std::uint8_t>(scan::shiftF1 + i)),
            ext(static_cast<std::uint8_t>(scan::ctrlF1 + i)),
            ext(static_cast<std::uint8_t>(scan::altF1 + i))};
}

// The editing and cursor keys, which the keypad gives too while Num Lock is
// off (the keypad's 5 then gives nothing).
inline std::optional<Variants> editingKey(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_INSERT: return Variants{ext(scan::insert), ext(scan::insert), ext(146), ext(162)};
    case SDLK_DELETE: return Variants{ext(scan::del), ext(scan::del), ext(147), ext(163)};
    case SDLK_HOME:
        return Variants{ext(scan::home), ext(scan::home), ext(scan::ctrlHome), ext(151)};
    case SDLK_END: return Variants{ext(scan::end), ext(scan::end), ext(scan::ctrlEnd), ext(159)};
    case SDLK_PAGEUP:
        return Variants{ext(scan::pageUp), ext(scan::pageUp), ext(scan::ctrlPageUp), ext(153)};
    case SDLK_PAGEDOWN:
        return Variants{ext(scan::pageDown), ext(scan::pageDown), ext(scan::ctrlPageDown),
                        ext(161)};
    case SDLK_UP: return Variants{ext(scan::up), ext(scan::up), ext(141), ext(152)};
    case SDLK_DOWN: return Variants{ext(scan::down), ext(scan::down), ext(145), ext(160)};
    case SDLK_LEFT:
        return Variants{ext(scan::left), ext(scan::left), ext(scan::ctrlLeft), ext(155)};
    case SDLK_RIGHT:
        return Variants{ext(scan::right), ext(scan::right), ext(scan::ctrlRight), ext(157)};
    default: return std::nullopt;
    }
}

inline SDL_Keycode keypadAsEditingKey(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_KP_0: return SDLK_INSERT;
    case SDLK_KP_PERIOD: return SDLK_DELETE;
    case SDLK_KP_1: return SDLK_END;
    case SDLK_KP_2: return SDLK_DOWN;
    case SDLK_KP_3: return SDLK_PAGEDOWN;
    case SDLK_KP_4: return SDLK_LEFT;
    case SDLK_KP_6: return SDLK_RIGHT;
    case SDLK_KP_7: return SDLK_HOME;
    case SDLK_KP_8: return SDLK_UP;
    case SDLK_KP_9: return SDLK_PAGEUP;
    default: return SDLK_UNKNOWN;
    }
}

// The keys without a character, and the keys that never type one.
inline std::optional<Variants> namedKey(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return Variants{ch(13), ch(13), ch(10), ext(28)};
    case SDLK_ESCAPE: return Variants{ch(27), ch(27), ch(27), ext(1)};
    case SDLK_TAB: return Variants{ch(9), ext(scan::shiftTab), ext(148), ext(165)};
    case SDLK_BACKSPACE: return Variants{ch(8), ch(8), ch(127), ext(14)};
    default: break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return functionKey(static_cast<int>(sym - SDLK_F1));
    return editingKey(sym);
}

// Alt with a letter gives the key's scan code, row by row as on a US
// keyboard; Alt with a digit, - or = gives codes of its own.
inline std::optional<Key> altTypingKey(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) {
        constexpr std::array<std::pair<std::string_view, std::uint8_t>, 3> rows = {
            {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}}};
        for (const auto& [letters, first] : rows) {
            const auto at = letters.find(static_cast<char>(sym));
            if (at != std::string_view::npos) return ext(static_cast<std::uint8_t>(first + at));
        }
    }
    if (sym >= SDLK_1 && sym <= SDLK_9)
        return ext(static_cast<std::uint8_t>(scan::alt1 + sym - SDLK_1));
    if (sym == SDLK_0) return ext(static_cast<std::uint8_t>(scan::alt1 + 9));
    if (sym == SDLK_MINUS) return ext(scan::altMinus);
    if (sym == SDLK_EQUALS) return ext(scan::altEquals);
    return std::nullopt;
}

// Ctrl with a letter gives its control code; a few other keys give one too.
inline std::optional<Key> ctrlTypingKey(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return ch(static_cast<std::uint8_t>(sym - SDLK_a + 1));
    switch (sym) {
    case SDLK_2: return ext(3);  // the code 0, 3: a NUL character
    case SDLK_6: return ch(30);
    case SDLK_MINUS: return ch(31);
    case SDLK_LEFTBRACKET: return ch(27);
    case SDLK_BACKSLASH: return ch(28);
    case SDLK_RIGHTBRACKET: return ch(29);
    default: return std::nullopt;
    }
}

inline bool isModifier(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_MODE: return true;
    default: return false;
    }
}

// A key whose press may type text: SDL's code for it is its character.
inline bool typesText(SDL_Keycode sym) {
    return (sym & SDLK_SCANCODE_MASK) == 0 && sym >= SDLK_SPACE && sym != SDLK_DELETE;
}

}  // namespace keymap

class KeyTranslator {
public:
    void keyDown(SDL_Keycode sym, std::uint16_t mod, bool repeat) {
        settle();
        dropText_ = false;
        if (keymap::isModifier(sym)) {
            if (!repeat) aloneModifier_ = sym;
            return;
        }
        aloneModifier_.reset();

        const keymap::Held held = keymap::heldModifiers(mod);
        if (sym == SDLK_PAUSE) {
            keys_.push_back(held.ctrl ? Key::ctrlBreak() : Key::noCode());
            return;
        }
        if (sym == SDLK_PRINTSCREEN) {
            keys_.push_back(held.ctrl && !held.alt() ? Key::extended(scan::ctrlPrintScreen)
                                                     : Key::noCode());
            return;
        }
        if (const SDL_Keycode editing = keymap::keypadAsEditingKey(sym); editing != SDLK_UNKNOWN) {
            if ((mod & KMOD_NUM) == 0) sym = editing;
        } else if (sym == SDLK_KP_5 && (mod & KMOD_NUM) == 0) {
            keys_.push_back(Key::noCode());
            return;
        }
        if (const auto keys = keymap::namedKey(sym)) {
            // No text comes with these: text that follows was typed some
            // other way (an input method, a tool typing for the user).
            keys_.push_back(keymap::pick(*keys, held).value_or(Key::noCode()));
            return;
        }
        if (!keymap::typesText(sym)) return;

        std::optional<Key> key;
        if (sym == SDLK_SPACE) {
            if (!held.ctrl && !held.alt()) return;  // the text gives it
            key = keymap::ch(' ');
        } else if (held.ctrl && held.leftAlt) {
            key = std::nullopt;
        } else if (held.rightAlt) {
            // AltGr: the text decides, if any comes.
            pending_ = held.ctrl ? Key::noCode()
                                 : keymap::altTypingKey(sym).value_or(Key::noCode());
            return;
        } else if (held.ctrl) {
            key = keymap::ctrlTypingKey(sym);
        } else if (held.leftAlt) {
            key = keymap::altTypingKey(sym);
        } else {
            return;  // the text gives it
        }
        keys_.push_back(key.value_or(Key::noCode()));
        dropText_ = true;
    }

    void keyUp(SDL_Keycode sym) {
        settle();
        if (aloneModifier_ && *aloneModifier_ == sym) keys_.push_back(Key::noCode());
        aloneModifier_.reset();
    }

    void text(std::string_view utf8) {
        if (dropText_) {
            dropText_ = false;
            return;
        }
        pending_.reset();
        aloneModifier_.reset();
        while (!utf8.empty()) {
            const Utf8Character c = decodeUtf8(utf8);
            utf8.remove_prefix(c.length);
            if (!c.valid) continue;
            // A character outside the PC character set cannot be typed.
            if (const auto code = pcCodeOf(c.value)) keys_.push_back(Key::character(*code));
        }
    }

    // Every event SDL had was given: the text of a press comes with it, so
    // a press still waiting for its text has none coming and counts as its
    // key, and text still to come is not a pressed key's.
    void settle() {
        if (pending_) keys_.push_back(*pending_);
        pending_.reset();
        dropText_ = false;
    }

    // The window lost the keyboard: a modifier held then was not pressed
    // alone.
    void focusLost() {
        settle();
        aloneModifier_.reset();
        dropText_ = false;
    }

    void clear() {
        keys_.clear();
        pending_.reset();
    }

    std::deque<Key>& keys() { return keys_; }

private:
    std::deque<Key> keys_;
    // A press with AltGr, waiting for the text it may type.
    std::optional<Key> pending_;
    bool dropText_ = false;
    std::optional<SDL_Keycode> aloneModifier_;
};

}  // namespace wavesynth
