// Pasting a picture of a control code into a reply, in the terminal or in
// the window: it types that picture or nothing, and never acts as the key of
// its code (♥ would be Ctrl+C and end the run, ♪ Enter, ◘ Backspace).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/headless/replay.hpp"
#include "frontends/terminal/terminal_keys.hpp"
#include "pc/charset.hpp"
#include "pc/key.hpp"
#include "plot/screen_picture.hpp"
#include "support/key_text.hpp"

#if __has_include(<SDL2/SDL_keycode.h>)
#include "frontends/window/key_translator.hpp"
// Defined only where the SDL2 header is found; without it both the window's paste function and its
// entry in the table drop out, and the terminal is still tested.
#define WAVESYNTH_TEST_WINDOW_KEYS 1
#endif

namespace wavesynth {
namespace {

using testing::ch;
using testing::describe;

// One way of pasting: the name shown in a failure's trace, and a plain function from the pasted
// UTF-8 to every key it yields.
struct Frontend {
    const char* name;
    std::vector<Key> (*paste)(const std::string& utf8);
};

std::vector<Key> pasteInTerminal(const std::string& utf8) { return decodeTerminalKeys(utf8); }

#if defined(WAVESYNTH_TEST_WINDOW_KEYS)
std::vector<Key> pasteInWindow(const std::string& utf8) {
    KeyTranslator translator;
    translator.text(utf8);
    translator.settle();
    // Read after settle() and copied out, as the translator ends with this function.
    return {translator.keys().begin(), translator.keys().end()};
}
#endif

const std::vector<Frontend> frontends = {
    {"terminal", pasteInTerminal},
#if defined(WAVESYNTH_TEST_WINDOW_KEYS)
    {"window", pasteInWindow},
#endif
};

TEST(PastedGlyphs, TypeTheirPictureOrNothingAndNeverEndTheRun) {
    std::vector<int> codes;
    for (int code = 1; code < 32; ++code) codes.push_back(code);
    // With 1 to 31 this makes 32 codes; 0 is left out.
    codes.push_back(127);
    for (const Frontend& frontend : frontends) {
        for (const int code : codes) {
            std::string glyph;
            appendUtf8(glyph, unicodeOf(static_cast<std::uint8_t>(code)));
            SCOPED_TRACE(std::string(frontend.name) + " pasting " + glyph + " (code " +
                         std::to_string(code) + ")");
            const std::vector<Key> pasted = frontend.paste(glyph);
            const bool typed = typesAsCharacter(static_cast<std::uint8_t>(code));
            const std::vector<Key> expected =
                typed ? std::vector<Key>{ch(code)} : std::vector<Key>{};
            // Compared as text, so a failure shows the keys by description.
            EXPECT_EQ(describe(pasted), describe(expected));

            // Typed between two digits of the first reply.
            std::vector<Key> keys = {ch('1')};
            keys.insert(keys.end(), pasted.begin(), pasted.end());
            keys.push_back(ch('2'));
            DisplaySurface surface;
            RunState state;
            const RunOutcome outcome = replay(keys, surface, state);
            // No Enter is among the keys, so the run must still be waiting in its first reply; an
            // exit status here means the glyph ended it.
            EXPECT_FALSE(outcome.exitStatus.has_value());
            const std::string text = screenText(surface);
            std::string firstRow = text.substr(0, text.find('\n'));
            // Drops the blanks after the reply; on a row of blanks alone npos + 1 wraps to 0 and
            // the whole row is erased.
            firstRow.erase(firstRow.find_last_not_of(' ') + 1);
            // A glyph that types nothing must leave both digits: acting as Backspace it would take
            // the 1 and leave "2".
            const std::string reply = typed ? "1" + glyph + "2" : "12";
            EXPECT_EQ(firstRow, "HOW MANY RECS (600 Max.) <120>" + reply);
        }
    }
}

}  // namespace
}  // namespace wavesynth
