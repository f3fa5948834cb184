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

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>

#include "pc/charset.hpp"
#include "pc/key.hpp"
#include "pc/keyboard.hpp"

namespace wavesynth {

namespace keymap {

struct Held {
    bool shift = false, ctrl = false, leftAlt = false, rightAlt = false;
    bool alt() const { return leftAlt || rightAlt; }
    Modifiers modifiers() const { return {.shift = shift, .ctrl = ctrl, .alt = alt()}; }
};

inline Held heldModifiers(std::uint16_t mod) {
    return {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_LALT) != 0,
            (mod & (KMOD_RALT | KMOD_MODE)) != 0};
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

// The keys without a character, and the keys that never type one; the
// keypad gives the editing and cursor keys too while Num Lock is off (its 5
// then gives nothing).
inline std::optional<PcKey> namedKey(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return PcKey::Enter;
    case SDLK_ESCAPE: return PcKey::Esc;
    case SDLK_TAB: return PcKey::Tab;
    case SDLK_BACKSPACE: return PcKey::Backspace;
    case SDLK_INSERT: return PcKey::Ins;
    case SDLK_DELETE: return PcKey::Del;
    case SDLK_HOME: return PcKey::Home;
    case SDLK_END: return PcKey::End;
    case SDLK_PAGEUP: return PcKey::PgUp;
    case SDLK_PAGEDOWN: return PcKey::PgDn;
    case SDLK_UP: return PcKey::Up;
    case SDLK_DOWN: return PcKey::Down;
    case SDLK_LEFT: return PcKey::Left;
    case SDLK_RIGHT: return PcKey::Right;
    default: break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return functionKey(static_cast<int>(sym - SDLK_F1) + 1);
    return std::nullopt;
}

// The code of a typing key held with Ctrl or Alt; SDL's code for a typing
// key is the character it types on a US keyboard.
inline Key typingKeyCode(SDL_Keycode sym, Modifiers held) {
    if (sym > 0x7F) return Key::noCode();
    const auto key = typingKey(static_cast<char>(sym));
    return key ? keyCode(*key, held) : Key::noCode();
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
            // Alone (or with Shift) the key saves the screen, as outside
            // the program, and the program never sees it; with Ctrl it is
            // the program's key, and with Alt (System Request) it has no code.
            if (held.ctrl && !held.alt())
                keys_.push_back(Key::extended(scan::ctrlPrintScreen));
            else if (held.alt())
                keys_.push_back(Key::noCode());
            else if (!repeat)
                ++screenSaves_;
            return;
        }
        if (const SDL_Keycode editing = keymap::keypadAsEditingKey(sym); editing != SDLK_UNKNOWN) {
            if ((mod & KMOD_NUM) == 0) sym = editing;
        } else if (sym == SDLK_KP_5 && (mod & KMOD_NUM) == 0) {
            keys_.push_back(Key::noCode());
            return;
        }
        if (const auto key = keymap::namedKey(sym)) {
            // No text comes with these: text that follows was typed some
            // other way (an input method, a tool typing for the user).
            keys_.push_back(keyCode(*key, held.modifiers()));
            return;
        }
        if (!keymap::typesText(sym)) return;

        Key key;
        if (sym == SDLK_SPACE) {
            if (!held.ctrl && !held.alt()) return;  // the text gives it
            key = keyCode(PcKey::Space, held.modifiers());
        } else if (held.ctrl && held.leftAlt) {
            key = Key::noCode();
        } else if (held.rightAlt) {
            // AltGr: the text decides, if any comes.
            pending_ = held.ctrl ? Key::noCode() : keymap::typingKeyCode(sym, {.alt = true});
            return;
        } else if (held.ctrl || held.leftAlt) {
            key = keymap::typingKeyCode(sym, held.modifiers());
        } else {
            return;  // the text gives it
        }
        keys_.push_back(key);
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
            // A character outside the PC character set cannot be typed, and
            // a picture of a control code that would act as a key (Ctrl+C,
            // Enter) types nothing: a person who pastes ♥ means the symbol.
            if (const auto code = textInputCode(c.value)) keys_.push_back(Key::character(*code));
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
    // The presses of Print Screen that save the screen since the last call.
    int takeScreenSaves() { return std::exchange(screenSaves_, 0); }

private:
    std::deque<Key> keys_;
    // A press with AltGr, waiting for the text it may type.
    std::optional<Key> pending_;
    bool dropText_ = false;
    std::optional<SDL_Keycode> aloneModifier_;
    int screenSaves_ = 0;
};

}  // namespace wavesynth
