// The page's keyboard: the browser's keyboard events, as a browser sends
// them for each press, become the PC keys the program reads.

#include "frontends/web/web_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "pc/key_script.hpp"
#include "support/key_text.hpp"

namespace wavesynth {
namespace {

using testing::ch;
using testing::describe;
using testing::ext;
// Stands for a press that gives the program something to read but no code. It differs from an
// empty list, where nothing arrives at all: Pause alone is expected to give {none}, Caps Lock {}.
const Key none = Key::noCode();

// A release carries the code alone, so the translator has to match it to its press by the key's
// place, "ShiftLeft" apart from "ShiftRight".
struct Up {
    std::string code;
};
// Text that arrives in one piece, with no presses or releases around it; it goes to text() as
// UTF-8.
struct Paste {
    std::string utf8;
};
// It has no data, and translate() reaches it through its last else: a further alternative in Event
// needs a branch of its own there, or it would count as a loss of focus.
struct Blur {};
using Event = std::variant<BrowserKey, Up, Paste, Blur>;

// Each call starts with a new translator, so a modifier left down in one case cannot reach the
// next. The events go in strictly in order, because what a release gives depends on what came
// before it.
std::vector<Key> translate(const std::vector<Event>& events) {
    WebKeyTranslator translator;
    for (const Event& event : events) {
        if (const auto* down = std::get_if<BrowserKey>(&event))
            translator.keyDown(*down);
        else if (const auto* up = std::get_if<Up>(&event))
            translator.keyUp(up->code);
        else if (const auto* paste = std::get_if<Paste>(&event))
            translator.text(paste->utf8);
        else
            translator.focusLost();
    }
    // The keys are read once, after the last event, and copied out before the translator is
    // destroyed.
    return {translator.keys().begin(), translator.keys().end()};
}

// The code names the key's place on the keyboard, the key what the layout makes of it. Both are
// views and nothing is copied here, so the text passed should outlive the events. AltGr and repeat
// have no parameter; a test that needs them sets the fields itself.
BrowserKey down(std::string_view code, std::string_view key, bool shift = false, bool ctrl = false,
                bool alt = false) {
    return {code, key, shift, ctrl, alt};
}

// Every key a key script names, pressed in the browser on a US layout with
// each modifier (the modifiers going down and up around it, as a browser
// reports them), gives the key the script gives: the page types what the
// headless runner is told to.
TEST(WebKeyTranslator, GivesWhatTheKeyScriptNamesForEveryKeyAndModifier) {
    // The name is the key script's word for the key; the other three are what the browser reports,
    // the last one while Shift is down.
    struct Named {
        std::string name, code, key, shiftedKey;
    };
    std::vector<Named> keys = {
        {"Enter", "Enter", "Enter", "Enter"},
        {"Esc", "Escape", "Escape", "Escape"},
        {"Tab", "Tab", "Tab", "Tab"},
        {"Backspace", "Backspace", "Backspace", "Backspace"},
        {"Space", "Space", " ", " "},
        {"Ins", "Insert", "Insert", "Insert"},
        {"Del", "Delete", "Delete", "Delete"},
        {"Home", "Home", "Home", "Home"},
        {"End", "End", "End", "End"},
        {"PgUp", "PageUp", "PageUp", "PageUp"},
        {"PgDn", "PageDown", "PageDown", "PageDown"},
        {"Up", "ArrowUp", "ArrowUp", "ArrowUp"},
        {"Down", "ArrowDown", "ArrowDown", "ArrowDown"},
        {"Left", "ArrowLeft", "ArrowLeft", "ArrowLeft"},
        {"Right", "ArrowRight", "ArrowRight", "ArrowRight"},
        {"-", "Minus", "-", "_"},
        {"=", "Equal", "=", "+"},
    };
    for (int i = 1; i <= 12; ++i) {
        const std::string f = 'F' + std::to_string(i);
        keys.push_back({f, f, f, f});
    }
    // For 'q' this gives the name "q", the code "KeyQ", the key "q" and, with Shift, "Q".
    for (char c = 'a'; c <= 'z'; ++c)
        keys.push_back({std::string(1, c), std::string("Key") + static_cast<char>(c - 'a' + 'A'),
                        std::string(1, c), std::string(1, static_cast<char>(c - 'a' + 'A'))});
    // Indexed by the digit, so the order matters: ')' is at 0 for Shift+0 and '@' at 2 for
    // Shift+2.
    const std::string shiftedDigits = ")!@#$%^&*(";
    for (char c = '0'; c <= '9'; ++c)
        keys.push_back({std::string(1, c), std::string("Digit") + c, std::string(1, c),
                        std::string(1, shiftedDigits[static_cast<std::size_t>(c - '0')])});

    // One combination written twice: as the key script's prefix and as the flags of the browser's
    // event. The two must agree, or the test compares different presses.
    struct Held {
        std::string prefix;
        bool shift, ctrl, alt;
    };
    const Held modifiers[] = {{"", false, false, false},        {"Shift+", true, false, false},
                              {"Ctrl+", false, true, false},    {"Alt+", false, false, true},
                              {"Ctrl+Alt+", false, true, true}, {"Ctrl+Shift+", true, true, false}};
    // 17 keys listed, 12 function keys, 26 letters and 10 digits make 65; with six combinations
    // each, less the ten bare digits, 380 presses are checked.
    for (const auto& key : keys) {
        for (const Held& held : modifiers) {
            if (held.prefix.empty() && key.name.size() == 1 && key.name[0] >= '0' &&
                key.name[0] <= '9')
                continue;  // a digit alone in braces is not a key name
            std::vector<Event> events;
            // A modifier's own press already has its flag set, and those pressed earlier stay set.
            // Ctrl+Alt+F1 is thus Control with ctrl, Alt with ctrl and alt, then F1 with both.
            if (held.shift) events.push_back(down("ShiftLeft", "Shift", true));
            if (held.ctrl) events.push_back(down("ControlLeft", "Control", held.shift, true));
            if (held.alt) events.push_back(down("AltLeft", "Alt", held.shift, held.ctrl, true));
            events.push_back(down(key.code, held.shift ? key.shiftedKey : key.key, held.shift,
                                  held.ctrl, held.alt));
            // The releases run in the reverse order of the presses. They are part of the check: a
            // modifier released without another key in between gives a key with no code, and here
            // that must not be added to the list.
            events.push_back(Up{key.code});
            if (held.alt) events.push_back(Up{"AltLeft"});
            if (held.ctrl) events.push_back(Up{"ControlLeft"});
            if (held.shift) events.push_back(Up{"ShiftLeft"});

            const std::string script = "{" + held.prefix + key.name + "}";
            const auto expected = parseKeyScript(script);
            // The parser returns a variant, and std::get below would throw if it held anything but
            // keys. The assertion ends the whole test at the first script refused.
            ASSERT_TRUE(std::holds_alternative<std::vector<Key>>(expected)) << script;
            EXPECT_EQ(describe(translate(events)), describe(std::get<std::vector<Key>>(expected)))
                << script;
        }
    }
}

// Here the expected keys are written out by hand, since these presses depend on layouts, AltGr,
// the keypad, focus or pasted text.
TEST(WebKeyTranslator, KeysThatOnlyTheBrowserHas) {
    struct Case {
        std::string what;
        std::vector<Event> events;
        std::vector<Key> keys;
    };
    BrowserKey altGraphQ{"KeyQ", "@"};
    altGraphQ.altGraph = true;
    // Ctrl and Alt are set along with AltGr, as Windows reports it. The character still has to win
    // over Ctrl+Alt, and as the euro is not in the PC set this press gives nothing: of the pair in
    // its case only '{' comes out.
    BrowserKey windowsAltGraphE{"KeyE", "\xE2\x82\xAC", false, true, true};  // AltGr+E: the euro
    windowsAltGraphE.altGraph = true;
    BrowserKey windowsAltGraph7{"Digit7", "{", false, true, true};
    windowsAltGraph7.altGraph = true;
    // No character comes with this press, so the key falls back to Alt with the key in its place,
    // as F4 does below.
    BrowserKey altGraphX{"KeyX", "Unidentified"};
    altGraphX.altGraph = true;
    BrowserKey altGraphF4{"F4", "F4"};
    altGraphF4.altGraph = true;
    // A repeat must not pass for another key pressed meanwhile, or Shift would no longer count as
    // pressed alone when it is released.
    BrowserKey repeatedShift{"ShiftLeft", "Shift", true};
    repeatedShift.repeat = true;
    BrowserKey repeatedA{"KeyA", "a"};
    repeatedA.repeat = true;
    // Ctrl with a letter gives the letter's number in the alphabet, taken from the layout's
    // character where that is a Latin letter: "a" on KeyQ gives 1, not 17. A Cyrillic letter has
    // no such number, so the key's place decides and KeyF gives 6. The heart is character 3 in the
    // PC set, the code of Ctrl+C, and is dropped both typed and pasted, while the arrow, 23, goes
    // through.
    const std::vector<Case> cases = {
        {"a layout's own letter types its PC character", {down("Digit2", "\xC3\xA9")}, {ch(0x82)}},
        {"a French layout's A key with Ctrl is Ctrl+A", {down("KeyQ", "a", false, true)}, {ch(1)}},
        {"a Cyrillic letter with Ctrl is the key in its place",
         {down("KeyF", "\xD0\xB0", false, true)},
         {ch(6)}},
        {"a macOS Option character is Alt with the key in its place",
         {down("KeyA", "\xC3\xA5", false, false, true)},
         {ext(30)}},
        {"a character outside the PC set types nothing", {down("KeyE", "\xE2\x82\xAC")}, {}},
        {"the picture of a control code that acts as a key types nothing",
         {down("KeyX", "\xE2\x99\xA5"), down("KeyY", "\xE2\x86\xA8")},
         {ch(23)}},
        {"AltGr with a key that types gives the character", {altGraphQ}, {ch('@')}},
        {"AltGr reported as Ctrl and Alt types too",
         {windowsAltGraph7, windowsAltGraphE},
         {ch('{')}},
        {"AltGr with a key that types nothing is Alt",
         {altGraphX, altGraphF4},
         {ext(45), ext(107)}},
        {"the keypad without Num Lock moves; its 5 gives no code",
         {down("Numpad7", "Home"), down("Numpad4", "ArrowLeft", false, true),
          down("NumpadDecimal", "Delete"), down("Numpad5", "Clear")},
         {ext(71), ext(115), ext(83), none}},
        {"the keypad with Num Lock types digits",
         {down("Numpad7", "7"), down("NumpadDecimal", ".")},
         {ch('7'), ch('.')}},
        {"the keypad's Enter, with and without Ctrl",
         {down("NumpadEnter", "Enter"), down("NumpadEnter", "Enter", false, true)},
         {ch(13), ch(10)}},
        {"Ctrl+Pause (reported as Cancel) is Ctrl+Break; Pause alone gives no code",
         {down("Pause", "Cancel", false, true), down("Pause", "Pause")},
         {Key::ctrlBreak(), none}},
        {"Print Screen gives a code only with Ctrl",
         {down("PrintScreen", "PrintScreen"), down("PrintScreen", "PrintScreen", false, true)},
         {none, ext(114)}},
        {"Ctrl with the brackets and the backslash",
         {down("BracketLeft", "[", false, true), down("Backslash", "\\", false, true),
          down("BracketRight", "]", false, true)},
         {ch(27), ch(28), ch(29)}},
        {"Shift, Ctrl, Alt and AltGr pressed and released alone",
         {down("ShiftRight", "Shift", true), Up{"ShiftRight"}, down("ControlRight", "Control"),
          Up{"ControlRight"}, down("AltLeft", "Alt"), Up{"AltLeft"}, down("AltRight", "AltGraph"),
          Up{"AltRight"}},
         {none, none, none, none}},
        {"a modifier held while it repeats is still alone",
         {down("ShiftLeft", "Shift", true), repeatedShift, Up{"ShiftLeft"}},
         {none}},
        {"a modifier held across a focus change was not pressed alone",
         {down("AltLeft", "Alt"), Blur{}, Up{"AltLeft"}},
         {}},
        {"held keys repeat",
         {down("KeyA", "a"), repeatedA, down("ArrowLeft", "ArrowLeft")},
         {ch('a'), ch('a'), ext(75)}},
        {"dead keys, locks, system keys and input methods give nothing",
         {down("BracketLeft", "Dead"), down("CapsLock", "CapsLock"), down("MetaLeft", "Meta"),
          down("KeyA", "Process"), down("AudioVolumeUp", "AudioVolumeUp")},
         {}},
        {"a paste types each of its characters, as text input",
         {Paste{"r\xC3\xA9s\xE2\x86\xA8\xE2\x99\xA5"}},
         {ch('r'), ch(0x82), ch('s'), ch(23)}},
    };
    // The whole list is compared, so a key too many fails as well as one missing, and a failed
    // case does not stop those after it.
    for (const auto& c : cases)
        EXPECT_EQ(describe(translate(c.events)), describe(c.keys)) << c.what;
}

}  // namespace
}  // namespace wavesynth
