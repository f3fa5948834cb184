// The window's keyboard: SDL key events and text, as a desktop sends them for
// each press, become the PC keys the program reads.

#if __has_include(<SDL2/SDL_keycode.h>)

#include "frontends/window/key_translator.hpp"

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
// Stands in the expected lists for a press that reaches the program but carries no code. That
// differs from an empty list, where no key arrives: Pause alone gives one none, a character
// outside the PC set gives nothing.
const Key none = Key::noCode();

// One SDL event of a press.
struct Down {
    SDL_Keycode sym;
    // The modifiers down before this event, so a modifier's first press does not include itself:
    // Shift goes down with KMOD_NONE, and only its repeat carries KMOD_LSHIFT.
    std::uint16_t mod = KMOD_NONE;
    bool repeat = false;
};
struct Up {
    SDL_Keycode sym;
};
struct Text {
    // May hold several characters, and a character several bytes: "r\xC3\xA9s" is four bytes but
    // three keys.
    std::string utf8;
};
// Between a modifier's press and its release it keeps the release from counting as a lone
// modifier: Alt down, focus lost, Alt up gives no key, not even one without a code.
struct FocusLost {};
// SDL's queue ran dry: the host settles what it has.
struct Settle {};
using Event = std::variant<Down, Up, Text, FocusLost, Settle>;

// Plays the events in order into a translator of its own, so no held modifier or waiting press
// passes from one case to the next, and returns the keys that came out.
std::vector<Key> translate(const std::vector<Event>& events) {
    KeyTranslator translator;
    for (const Event& event : events) {
        if (const auto* down = std::get_if<Down>(&event))
            translator.keyDown(down->sym, down->mod, down->repeat);
        else if (const auto* up = std::get_if<Up>(&event))
            translator.keyUp(up->sym);
        else if (const auto* text = std::get_if<Text>(&event))
            translator.text(text->utf8);
        else if (std::holds_alternative<FocusLost>(event))
            translator.focusLost();
        else
            translator.settle();
    }
    // A list may end with a press still waiting for its text. Settling here closes it, so a case
    // needs a Settle of its own only in the middle of its events.
    translator.settle();
    return {translator.keys().begin(), translator.keys().end()};
}

// The events of one press of sym with the modifiers, held down in turn
// around it: what an X11 desktop sends, text included. Each event is made
// in its place in the list (GCC 12 at -O3 takes an event moved in for one
// that may be uninitialized).
std::vector<Event> press(SDL_Keycode sym, std::uint16_t mod, const std::string& text) {
    std::vector<Event> events;
    std::vector<SDL_Keycode> held;
    // Grows as the modifiers go down. For Ctrl+Shift, Shift is pressed with KMOD_NONE, Ctrl with
    // KMOD_LSHIFT, and the key itself with both.
    std::uint16_t down = KMOD_NONE;
    // Only these four flags get a press and a release of their own; another bit in mod would show
    // only in the key's own event.
    for (auto [flag, key] : {std::pair{KMOD_LSHIFT, SDLK_LSHIFT}, std::pair{KMOD_LCTRL, SDLK_LCTRL},
                             std::pair{KMOD_LALT, SDLK_LALT}, std::pair{KMOD_RALT, SDLK_RALT}}) {
        if ((mod & flag) == 0) continue;
        events.emplace_back(Down{key, down});
        down = static_cast<std::uint16_t>(down | flag);
        held.push_back(key);
    }
    events.emplace_back(Down{sym, static_cast<std::uint16_t>(mod)});
    // Empty text means no text event at all, which is how a key that types nothing is told from
    // one that does. The text has to stand between the key's press and its release.
    if (!text.empty()) events.emplace_back(Text{text});
    events.emplace_back(Up{sym});
    // Last pressed, first released. The key went down in between, so these releases must add no
    // lone modifier: right Alt with Q and the text "@" is expected to give '@' and nothing more.
    for (auto it = held.rbegin(); it != held.rend(); ++it) events.emplace_back(Up{*it});
    return events;
}

// Every key a key script names, pressed in the window with each modifier,
// gives the key the script gives: the window types what the headless runner
// is told to.
TEST(KeyTranslator, GivesWhatTheKeyScriptNamesForEveryKeyAndModifier) {
    struct Named {
        std::string name;
        SDL_Keycode sym;
        std::string plainText, shiftText;  // what the key types
    };
    std::vector<Named> keys = {
        {"Enter", SDLK_RETURN, "", ""},  {"Esc", SDLK_ESCAPE, "", ""},
        {"Tab", SDLK_TAB, "", ""},       {"Backspace", SDLK_BACKSPACE, "", ""},
        {"Space", SDLK_SPACE, " ", " "}, {"Ins", SDLK_INSERT, "", ""},
        {"Del", SDLK_DELETE, "", ""},    {"Home", SDLK_HOME, "", ""},
        {"End", SDLK_END, "", ""},       {"PgUp", SDLK_PAGEUP, "", ""},
        {"PgDn", SDLK_PAGEDOWN, "", ""}, {"Up", SDLK_UP, "", ""},
        {"Down", SDLK_DOWN, "", ""},     {"Left", SDLK_LEFT, "", ""},
        {"Right", SDLK_RIGHT, "", ""},   {"-", SDLK_MINUS, "-", "_"},
        {"=", SDLK_EQUALS, "=", "+"},
    };
    for (int i = 0; i < 12; ++i) keys.push_back({'F' + std::to_string(i + 1), SDLK_F1 + i, "", ""});
    // SDL's keycode for a letter is its lower-case ASCII code, so c serves as name, keycode and
    // plain text alike; with Shift 'q' types 'Q'.
    for (char c = 'a'; c <= 'z'; ++c)
        keys.push_back({std::string(1, c), c, std::string(1, c),
                        std::string(1, static_cast<char>(c - 'a' + 'A'))});
    // Indexed by the digit, as a US keyboard has them: '0' gives ')', '7' gives '&'.
    const std::string shiftedDigits = ")!@#$%^&*(";
    for (char c = '0'; c <= '9'; ++c)
        keys.push_back({std::string(1, c), c, std::string(1, c),
                        std::string(1, shiftedDigits[static_cast<std::size_t>(c - '0')])});

    // The prefix goes into the script and the mask into the SDL events, so both halves of a pair
    // must mean the same modifiers.
    const std::vector<std::pair<std::string, std::uint16_t>> modifiers = {
        {"", KMOD_NONE},
        {"Shift+", KMOD_LSHIFT},
        {"Ctrl+", KMOD_LCTRL},
        {"Alt+", KMOD_LALT},
        {"Ctrl+Alt+", KMOD_LCTRL | KMOD_LALT},
        {"Ctrl+Shift+", KMOD_LCTRL | KMOD_LSHIFT}};
    for (const auto& key : keys) {
        for (const auto& [prefix, mod] : modifiers) {
            // Only the bare digits drop out: "{5}" is skipped, while "{Shift+5}" and "{Ctrl+5}"
            // are still compared.
            if (prefix.empty() && key.name.size() == 1 && key.name[0] >= '0' && key.name[0] <= '9')
                continue;  // a digit alone in braces is not a key name
            // Some desktops send the key's text with Ctrl or Alt too; it must
            // not type a second key.
            const std::string text = mod == KMOD_LSHIFT ? key.shiftText : key.plainText;
            const std::string script = "{" + prefix + key.name + "}";
            const auto expected = parseKeyScript(script);
            // Stops the test at a script that does not parse, since std::get below would throw on
            // the other alternative.
            ASSERT_TRUE(std::holds_alternative<std::vector<Key>>(expected)) << script;
            EXPECT_EQ(describe(translate(press(key.sym, mod, text))),
                      describe(std::get<std::vector<Key>>(expected)))
                << script;
        }
    }
}

// The expected keys are written out by hand here, as no script supplies them.
TEST(KeyTranslator, KeysThatOnlyTheWindowHas) {
    struct Case {
        std::string what;
        std::vector<Event> events;
        std::vector<Key> keys;
    };
    const auto num = static_cast<std::uint16_t>(KMOD_NUM);
    // Cases made with press bring the modifiers' own events and the releases. Those listed event
    // by event fix what press cannot: a missing release, a repeat, a Settle between keys, or text
    // without a press. A case may expect fewer keys than it has presses: of the four Print Screen
    // presses only those with Ctrl and Alt give one.
    const std::vector<Case> cases = {
        {"a layout's own letter types its PC character",
         press(0xE9, KMOD_NONE, "\xC3\xA9"),
         {ch(0x82)}},
        {"a character outside the PC set types nothing",
         press(0x20AC, KMOD_NONE, "\xE2\x82\xAC"),
         {}},
        {"AltGr with a key that types gives the character",
         press(SDLK_q, KMOD_RALT, "@"),
         {ch('@')}},
        {"Ctrl with AltGr, as some systems report AltGr, gives the character",
         press(SDLK_e, KMOD_LCTRL | KMOD_RALT, "{"),
         {ch('{')}},
        {"the right Alt with a key that types nothing is Alt",
         press(SDLK_x, KMOD_RALT, ""),
         {ext(45)}},
        {"the right Alt with a function key is Alt", press(SDLK_F4, KMOD_RALT, ""), {ext(107)}},
        {"the keypad without Num Lock moves",
         {Down{SDLK_KP_7}, Down{SDLK_KP_4, KMOD_LCTRL}, Down{SDLK_KP_PERIOD}, Down{SDLK_KP_5}},
         {ext(71), ext(115), ext(83), none}},
        {"the keypad with Num Lock types digits",
         {Down{SDLK_KP_7, num}, Text{"7"}, Down{SDLK_KP_PERIOD, num}, Text{"."}},
         {ch('7'), ch('.')}},
        {"the keypad's Enter, with and without Ctrl",
         {Down{SDLK_KP_ENTER}, Down{SDLK_KP_ENTER, KMOD_RCTRL}},
         {ch(13), ch(10)}},
        {"Ctrl+Pause is Ctrl+Break; Pause alone gives no code",
         {Down{SDLK_PAUSE, KMOD_LCTRL}, Down{SDLK_PAUSE}},
         {Key::ctrlBreak(), none}},
        {"Print Screen is a key of the program's only with Ctrl; with Alt it has no code",
         {Down{SDLK_PRINTSCREEN}, Down{SDLK_PRINTSCREEN, KMOD_RCTRL},
          Down{SDLK_PRINTSCREEN, KMOD_LALT}, Down{SDLK_PRINTSCREEN, KMOD_LSHIFT}},
         {ext(114), none}},
        {"Ctrl with the brackets and the backslash",
         {Down{SDLK_LEFTBRACKET, KMOD_LCTRL}, Down{SDLK_BACKSLASH, KMOD_LCTRL},
          Down{SDLK_RIGHTBRACKET, KMOD_LCTRL}},
         {ch(27), ch(28), ch(29)}},
        {"Shift, Ctrl and Alt pressed and released alone",
         {Down{SDLK_LSHIFT}, Up{SDLK_LSHIFT}, Down{SDLK_RCTRL}, Up{SDLK_RCTRL}, Down{SDLK_LALT},
          Up{SDLK_LALT}, Down{SDLK_RALT}, Up{SDLK_RALT}},
         {none, none, none, none}},
        {"a modifier held while it repeats is still alone",
         {Down{SDLK_LSHIFT}, Down{SDLK_LSHIFT, KMOD_LSHIFT, true}, Up{SDLK_LSHIFT}},
         {none}},
        {"a modifier held across a focus change was not pressed alone",
         {Down{SDLK_LALT}, FocusLost{}, Up{SDLK_LALT}},
         {}},
        {"held keys repeat, typing and moving",
         {Down{SDLK_a}, Text{"a"}, Down{SDLK_a, KMOD_NONE, true}, Text{"a"}, Down{SDLK_LEFT},
          Down{SDLK_LEFT, KMOD_NONE, true}},
         {ch('a'), ch('a'), ext(75), ext(75)}},
        {"a press that typed no text leaves the next press's text alone",
         {Down{SDLK_c, KMOD_LCTRL}, Up{SDLK_c}, Down{SDLK_a}, Text{"a"}, Up{SDLK_a}},
         {ch(3), ch('a')}},
        {"text that comes without a key press of its own is typed",
         {Down{SDLK_TAB}, Text{"\xC3\xA9"}, Down{SDLK_c, KMOD_LCTRL}, Settle{}, Text{"5"}},
         {ch(9), ch(0x82), ch(3), ch('5')}},
        {"keys typed ahead keep their order",
         {Down{SDLK_1}, Text{"1"}, Down{SDLK_HOME}, Down{SDLK_x, KMOD_RALT}, Settle{}, Down{SDLK_2},
          Text{"2"}, Down{SDLK_F1}},
         {ch('1'), ext(71), ext(45), ch('2'), ext(59)}},
        {"text typed by an input method types each of its characters",
         {Text{"r\xC3\xA9s"}},
         {ch('r'), ch(0x82), ch('s')}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(translate(c.events)), describe(c.keys)) << c.what;
}

// Print Screen alone or with Shift saves the screen, once a press however
// long it is held, and gives the program no key.
TEST(KeyTranslator, PrintScreenSavesTheScreen) {
    // Driven directly, because translate returns the keys alone and would lose the count of screen
    // saves.
    KeyTranslator translator;
    translator.keyDown(SDLK_PRINTSCREEN, KMOD_NONE, false);
    translator.keyDown(SDLK_PRINTSCREEN, KMOD_NONE, true);
    translator.keyUp(SDLK_PRINTSCREEN);
    translator.keyDown(SDLK_PRINTSCREEN, KMOD_LSHIFT, false);
    translator.keyDown(SDLK_PRINTSCREEN, KMOD_LCTRL, false);
    translator.keyDown(SDLK_PRINTSCREEN, KMOD_LALT, false);
    translator.settle();
    // The first press and the one with Shift count; the repeat and the presses with Ctrl and Alt
    // do not.
    EXPECT_EQ(translator.takeScreenSaves(), 2);
    // Taking the count resets it, so one press is not saved twice.
    EXPECT_EQ(translator.takeScreenSaves(), 0);
    // One key from Ctrl and one, without a code, from Alt.
    EXPECT_EQ(translator.keys().size(), 2U);
}

TEST(KeyTranslator, ClearForgetsTheKeysAndAPressWaitingForText) {
    KeyTranslator translator;
    translator.keyDown(SDLK_a, KMOD_NONE, false);
    translator.text("a");
    // No text and no settle follow, so clear meets both a finished key, 'a', and a press not yet
    // decided.
    translator.keyDown(SDLK_x, KMOD_RALT, false);
    translator.clear();
    // Had clear emptied only the finished keys, settling would now turn the waiting press into
    // Alt+X and the list would not be empty.
    translator.settle();
    EXPECT_TRUE(translator.keys().empty());
}

}  // namespace
}  // namespace wavesynth

#endif
