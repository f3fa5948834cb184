// The window's key translator on any sequence of SDL key events, text
// events and settles. No key arrives twice: a key event gives at most one
// key, and a press of a key that types text, with the one character of text
// SDL sends for it, still at most one; a text event gives at most one key a character, each
// the PC code of its character. No key is a character of code 0.
//
// Input: events, each a kind byte and its fields, until the bytes run out.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "finding.hpp"
#include "frontends/window/key_translator.hpp"
#include "pc/charset.hpp"

namespace {

using namespace wavesynth;
using wavesynth::fuzz::finding;

// The key codes worth the fuzzer's while: every kind of key the translator
// tells apart; a raw code stands for the rest.
// clang-format off
constexpr std::array interesting = {
    SDLK_a, SDLK_c, SDLK_m, SDLK_q, SDLK_z, SDLK_0, SDLK_2, SDLK_6, SDLK_9, SDLK_MINUS,
    SDLK_EQUALS, SDLK_LEFTBRACKET, SDLK_BACKSLASH, SDLK_RIGHTBRACKET, SDLK_SPACE, SDLK_QUOTE,
    SDLK_RETURN, SDLK_RETURN2, SDLK_KP_ENTER, SDLK_ESCAPE, SDLK_TAB, SDLK_BACKSPACE,
    SDLK_DELETE, SDLK_INSERT, SDLK_HOME, SDLK_END, SDLK_PAGEUP, SDLK_PAGEDOWN, SDLK_UP,
    SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_F1, SDLK_F10, SDLK_F11, SDLK_F12, SDLK_F13,
    SDLK_KP_0, SDLK_KP_5, SDLK_KP_8, SDLK_KP_PERIOD, SDLK_KP_PLUS, SDLK_PAUSE,
    SDLK_PRINTSCREEN, SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL, SDLK_LALT, SDLK_RALT,
    SDLK_MODE, SDLK_CAPSLOCK, SDLK_UNKNOWN};
// clang-format on

SDL_Keycode keycode(FuzzedDataProvider& input) {
    const auto pick = input.ConsumeIntegralInRange<std::size_t>(0, interesting.size());
    if (pick < interesting.size()) return interesting[pick];
    return input.ConsumeIntegral<SDL_Keycode>();
}

// SDL's text: UTF-8 (or not) of at most 31 bytes, ending at a NUL.
std::string text(FuzzedDataProvider& input) {
    std::string bytes = input.ConsumeRandomLengthString(31);
    return bytes.substr(0, bytes.find('\0'));
}

std::size_t characters(std::string_view utf8) {
    std::size_t n = 0;
    for (; !utf8.empty(); ++n) utf8.remove_prefix(decodeUtf8(utf8).length);
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    KeyTranslator translator;
    auto& keys = translator.keys();
    // Keys given since the last key down, when only its own text followed.
    std::optional<std::size_t> pressKeys;
    while (input.remaining_bytes() > 0) {
        const std::size_t before = keys.size();
        std::size_t most = 1;
        switch (input.ConsumeIntegralInRange(0, 5)) {
        case 0: {
            const SDL_Keycode sym = keycode(input);
            const auto mod = input.ConsumeIntegral<std::uint16_t>();
            const bool repeat = input.ConsumeBool();
            // What a key down settles first is the earlier press's.
            translator.settle();
            const std::size_t settled = keys.size();
            translator.keyDown(sym, mod, repeat);
            if (keys.size() - settled > 1) finding("a key down gave two keys");
            // Only a key that types text has text of its own to come.
            if (keymap::typesText(sym)) {
                pressKeys = keys.size() - settled;
            } else {
                pressKeys.reset();
            }
            continue;
        }
        case 1:
            translator.settle();
            pressKeys.reset();
            translator.keyUp(keycode(input));
            break;
        case 2: {
            const std::string typed = text(input);
            most = characters(typed);
            translator.text(typed);
            std::size_t at = before;
            for (std::string_view rest = typed; !rest.empty();) {
                const Utf8Character c = decodeUtf8(rest);
                rest.remove_prefix(c.length);
                const auto code = c.valid ? pcCodeOf(c.value) : std::nullopt;
                if (code && at < keys.size() && keys[at] == Key::character(*code)) ++at;
            }
            if (at != keys.size()) finding("text gave a key that is none of its characters");
            if (pressKeys && most == 1) {
                if (*pressKeys + keys.size() - before > 1) finding("one press gave two keys");
            }
            pressKeys.reset();
            break;
        }
        case 3:
            translator.settle();
            pressKeys.reset();
            break;
        case 4:
            translator.focusLost();
            pressKeys.reset();
            break;
        default:
            translator.clear();
            pressKeys.reset();
            continue;
        }
        if (keys.size() > before + most) finding("an event gave more keys than it holds");
    }
    translator.settle();
    for (const Key& key : keys) {
        if (key.kind == Key::Kind::Character && key.code == 0) finding("a character key of code 0");
    }
    return 0;
}
