/*
 * Checks the text form of key presses in both directions: parseKeyScript turns a script into keys
 * or a placed error, and keyScriptText turns keys back into a script. Results and expected keys
 * are mostly compared as text made by describe, so a mismatch shows readable keys or the parser's
 * message. The first tests fix which keys each script gives and where faults are reported. The
 * later ones write keys as text and parse that text again, which ties both directions together.
 * The last test covers keysOrRefusal, which gives the keys or a single refusal line.
 */
#include "pc/key_script.hpp"
#include "pc/keyboard.hpp"
#include "support/key_text.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

namespace wavesynth {
namespace {

using testing::ch;
using testing::describe;
using testing::ext;
const Key brk = Key::ctrlBreak();
// A press without a code is still a key in the list: {Shift} and {Ctrl+1} parse to it, and a
// repeat count multiplies it.
const Key none = Key::noCode();

// Turns a refused script into text starting with "error", so that comparing it with expected keys
// fails and shows position and message, where std::get on the wrong alternative would throw.
std::string describe(const KeyScriptResult& result) {
    if (const auto* error = std::get_if<KeyScriptError>(&result)) {
        return "error " + std::to_string(error->line) + ":" + std::to_string(error->column) + ": " +
               error->message;
    }
    return describe(std::get<std::vector<Key>>(result));
}

// The leading :: is needed because plain testing names the project's own namespace here.
// PrintToString escapes control bytes, which keeps a failing script readable.
std::string quoted(std::string_view text) { return ::testing::PrintToString(std::string(text)); }

struct ScriptCase {
    std::string_view script;
    std::vector<Key> keys;
};

void expectScripts(const std::vector<ScriptCase>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(describe(parseKeyScript(c.script)), describe(c.keys)) << quoted(c.script);
    }
}

// One {NAME} and the key it stands for.
struct NameCase {
    std::string_view name;
    Key key;
};

void expectNames(const std::vector<NameCase>& cases) {
    for (const auto& c : cases) {
        // The braces go round the name unescaped, so the name { makes the script {{}, where the
        // second brace is the key's name.
        const std::string script = '{' + std::string(c.name) + '}';
        EXPECT_EQ(describe(parseKeyScript(script)), describe({c.key})) << script;
    }
}

// LF and CR LF each give one key 13, so "\r\n\n" gives two. Characters outside ASCII become their
// PC codes, as ☺ becomes 1.
TEST(KeyScript, CharactersAndLineBreaks) {
    expectScripts({
        {"", {}},
        {"90{Left}{Left}{Ins}1{Enter}",
         {ch('9'), ch('0'), ext(75), ext(75), ext(82), ch('1'), ch(13)}},
        {"a\nb", {ch('a'), ch(13), ch('b')}},
        {"a\r\nb\r\n", {ch('a'), ch(13), ch('b'), ch(13)}},
        {"\r\n\n", {ch(13), ch(13)}},
        {" ~", {ch(' '), ch('~')}},
        {"☺▼⌂", {ch(1), ch(31), ch(127)}},
        {"Çßε∙·\u00A0", {ch(0x80), ch(0xE1), ch(0xEE), ch(0xF9), ch(0xFA), ch(0xFF)}},
    });
}

// An Enter is kept for each empty line and for the final line break: 15, then space, q and Enter,
// 18 keys in all.
TEST(KeyScript, EmptyRepliesThenSpaceAndQuit) {
    // printf '\n%.0s' $(seq 15); printf ' q\n'
    const std::string script = std::string(15, '\n') + " q\n";
    std::vector<Key> keys(15, ch(13));
    keys.insert(keys.end(), {ch(' '), ch('q'), ch(13)});
    EXPECT_EQ(describe(parseKeyScript(script)), describe(keys));
}

// Alone, a byte is a key only if it is LF or printable ASCII other than a brace. A lone CR is
// refused because it counts only before LF, and bytes from 0x80 up because none is a whole UTF-8
// character.
TEST(KeyScript, EverySingleByte) {
    for (int byte = 0; byte < 256; ++byte) {
        // Building from a count and a char keeps byte 0, which a C string would take as its end.
        const std::string script(1, static_cast<char>(byte));
        const KeyScriptResult result = parseKeyScript(script);
        if (byte == '\n') {
            EXPECT_EQ(describe(result), describe({ch(13)}));
        } else if (byte >= 0x20 && byte <= 0x7E && byte != '{' && byte != '}') {
            EXPECT_EQ(describe(result), describe({ch(byte)})) << byte;
        } else {
            const auto* error = std::get_if<KeyScriptError>(&result);
            ASSERT_NE(error, nullptr) << byte;
            EXPECT_EQ(error->line, 1u);
            EXPECT_EQ(error->column, 1u);
        }
    }
}

// Numbers don't run on through the function keys: F1 to F10 take 59 to 68, but F11 and F12 take
// 133 and 134. {Chr 3} is the character with code 3, not Ctrl+Break.
TEST(KeyScript, NamesAlone) {
    expectNames({
        {"a", ch('a')},           {"A", ch('A')},       {"7", ch('7')},      {"#", ch('#')},
        {"{", ch('{')},           {"*", ch('*')},       {" ", ch(' ')},      {"☺", ch(1)},
        {"ß", ch(0xE1)},          {"Chr 1", ch(1)},     {"Chr 3", ch(3)},    {"Chr 8", ch(8)},
        {"Chr 125", ch('}')},     {"Chr 255", ch(255)}, {"Enter", ch(13)},   {"Esc", ch(27)},
        {"Tab", ch(9)},           {"Backspace", ch(8)}, {"Space", ch(32)},   {"Ins", ext(82)},
        {"Del", ext(83)},         {"Home", ext(71)},    {"End", ext(79)},    {"PgUp", ext(73)},
        {"PgDn", ext(81)},        {"Up", ext(72)},      {"Down", ext(80)},   {"Left", ext(75)},
        {"Right", ext(77)},       {"F1", ext(59)},      {"F2", ext(60)},     {"F10", ext(68)},
        {"F11", ext(133)},        {"F12", ext(134)},    {"Ctrl+Break", brk}, {"PrtSc", none},
        {"Ctrl+PrtSc", ext(114)}, {"Shift", none},      {"Ctrl", none},      {"Alt", none},
    });
}

// With Ctrl or Alt held, neither the letter's case nor an added Shift changes the result: Ctrl+c,
// Ctrl+C and Shift+Ctrl+c all give 3. Ctrl numbers letters by the alphabet, A as 1 and Z as 26,
// while Alt follows the keyboard rows, so Q is 16, P is 25 and A is 30.
TEST(KeyScript, ModifiersOnTypingKeys) {
    expectNames({
        {"Shift+a", ch('A')}, {"Shift+Z", ch('Z')},      {"Ctrl+A", ch(1)},
        {"Ctrl+c", ch(3)},    {"Ctrl+C", ch(3)},         {"Ctrl+H", ch(8)},
        {"Ctrl+I", ch(9)},    {"Ctrl+J", ch(10)},        {"Ctrl+M", ch(13)},
        {"Ctrl+z", ch(26)},   {"Shift+Ctrl+c", ch(3)},   {"Ctrl+Shift+c", ch(3)},
        {"Alt+Q", ext(16)},   {"Alt+p", ext(25)},        {"Alt+A", ext(30)},
        {"Alt+L", ext(38)},   {"Alt+Z", ext(44)},        {"Alt+x", ext(45)},
        {"Alt+M", ext(50)},   {"Shift+Alt+x", ext(45)},  {"Alt+Shift+X", ext(45)},
        {"Shift+1", ch('!')}, {"Shift+2", ch('@')},      {"Shift+3", ch('#')},
        {"Shift+4", ch('$')}, {"Shift+5", ch('%')},      {"Shift+6", ch('^')},
        {"Shift+7", ch('&')}, {"Shift+8", ch('*')},      {"Shift+9", ch('(')},
        {"Shift+0", ch(')')}, {"Shift+-", ch('_')},      {"Shift+=", ch('+')},
        {"Ctrl+2", ext(3)},   {"Ctrl+6", ch(30)},        {"Ctrl+-", ch(31)},
        {"Ctrl+1", none},     {"Ctrl+=", none},          {"Alt+1", ext(120)},
        {"Alt+9", ext(128)},  {"Alt+0", ext(129)},       {"Alt+-", ext(130)},
        {"Alt+=", ext(131)},  {"Shift+Alt+0", ext(129)},
    });
}

// Shift alone leaves the cursor and editing keys as they are, but moves the function keys to codes
// of their own. Ctrl or Alt decides when Shift is held too: Shift+Ctrl+F5 is 98, four above the 94
// of Ctrl+F1.
TEST(KeyScript, ModifiersOnNamedKeys) {
    expectNames({
        {"Shift+Enter", ch(13)},     {"Ctrl+Enter", ch(10)},      {"Alt+Enter", ext(28)},
        {"Shift+Tab", ext(15)},      {"Ctrl+Tab", ext(148)},      {"Alt+Tab", ext(165)},
        {"Shift+Backspace", ch(8)},  {"Ctrl+Backspace", ch(127)}, {"Alt+Backspace", ext(14)},
        {"Shift+Esc", ch(27)},       {"Ctrl+Esc", ch(27)},        {"Alt+Esc", ext(1)},
        {"Shift+Space", ch(32)},     {"Ctrl+Space", ch(32)},      {"Alt+Space", ch(32)},
        {"Shift+Left", ext(75)},     {"Shift+Del", ext(83)},      {"Shift+PgDn", ext(81)},
        {"Ctrl+Home", ext(119)},     {"Ctrl+End", ext(117)},      {"Ctrl+PgUp", ext(132)},
        {"Ctrl+PgDn", ext(118)},     {"Ctrl+Left", ext(115)},     {"Ctrl+Right", ext(116)},
        {"Ctrl+Up", ext(141)},       {"Ctrl+Down", ext(145)},     {"Ctrl+Ins", ext(146)},
        {"Ctrl+Del", ext(147)},      {"Alt+Home", ext(151)},      {"Alt+Up", ext(152)},
        {"Alt+PgUp", ext(153)},      {"Alt+Left", ext(155)},      {"Alt+Right", ext(157)},
        {"Alt+End", ext(159)},       {"Alt+Down", ext(160)},      {"Alt+PgDn", ext(161)},
        {"Alt+Ins", ext(162)},       {"Alt+Del", ext(163)},       {"Shift+F1", ext(84)},
        {"Shift+F10", ext(93)},      {"Ctrl+F1", ext(94)},        {"Ctrl+F10", ext(103)},
        {"Alt+F1", ext(104)},        {"Alt+F10", ext(113)},       {"Shift+F11", ext(135)},
        {"Shift+F12", ext(136)},     {"Ctrl+F11", ext(137)},      {"Ctrl+F12", ext(138)},
        {"Alt+F11", ext(139)},       {"Alt+F12", ext(140)},       {"Shift+Ctrl+F5", ext(98)},
        {"Alt+Shift+F12", ext(140)}, {"Shift+Ctrl+Up", ext(141)},
    });
}

// Space is the exception: it gives 32 even with both modifiers held.
TEST(KeyScript, CtrlWithAltGivesNoCode) {
    // clang-format off
    expectNames({
        {"Ctrl+Alt+Del", none},   {"Alt+Ctrl+a", none},  {"Shift+Ctrl+Alt+F1", none},
        {"Ctrl+Alt+Enter", none}, {"Ctrl+Alt+1", none},  {"Ctrl+Alt+-", none},
        {"Ctrl+Alt+Space", ch(32)},
    });
    // clang-format on
}

TEST(KeyScript, RepeatCounts) {
    // 256 is one more than a byte holds, so a count cut to eight bits would give no keys.
    const auto parsed = parseKeyScript("{a*256}");
    ASSERT_TRUE(std::holds_alternative<std::vector<Key>>(parsed));
    EXPECT_EQ(std::get<std::vector<Key>>(parsed), std::vector<Key>(256, ch('a')));

    // In {**2} the first star is the key and the second starts the count; in {{*2} the second
    // brace is the key.
    expectScripts({
        {"{Left*3}x", {ext(75), ext(75), ext(75), ch('x')}},
        {"{**2}", {ch('*'), ch('*')}},
        {"{{*2}", {ch('{'), ch('{')}},
        {"{Ctrl+Break*2}", {brk, brk}},
        {"{Chr 13*1}", {ch(13)}},
        {"{Shift*2}", {none, none}},
    });

    // The largest count accepted, written out as a literal, so this test must change together with
    // maxKeyRepeat. One more is refused, as the table of faults below shows.
    const auto most = parseKeyScript("{Ctrl+Alt+Del*100000}");
    ASSERT_TRUE(std::holds_alternative<std::vector<Key>>(most));
    EXPECT_EQ(std::get<std::vector<Key>>(most).size(), maxKeyRepeat);
}

// Filling the script exactly to the cap works only while maxScriptKeys is a whole multiple of
// maxKeyRepeat; otherwise the division rounds down and the size check fails.
TEST(KeyScript, TotalNumberOfKeysIsCapped) {
    std::string script;
    for (std::size_t i = 0; i < maxScriptKeys / maxKeyRepeat; ++i) script += "{a*100000}";
    const auto full = parseKeyScript(script);
    ASSERT_TRUE(std::holds_alternative<std::vector<Key>>(full));
    EXPECT_EQ(std::get<std::vector<Key>>(full).size(), maxScriptKeys);

    const std::size_t column = script.size() + 1;
    for (const std::string_view more : {"b", "\n", "{b}"}) {
        const auto over = parseKeyScript(script + std::string(more));
        const auto* error = std::get_if<KeyScriptError>(&over);
        ASSERT_NE(error, nullptr) << quoted(more);
        EXPECT_EQ(error->line, 1u);
        EXPECT_EQ(error->column, column);
    }
}

TEST(KeyScript, FaultsArePlacedByLineAndCharacter) {
    // Lines and columns start at 1, and columns count characters, not bytes: in "☺☺}" the brace is
    // at 3, though it is the seventh byte. A fault inside braces is placed at the opening brace,
    // so "x{a*0}" gives column 2. 4294967361 is 2^32 + 65, which would pass as 65 if the number
    // wrapped at 32 bits. The script with a zero byte needs its explicit length, or the view would
    // end before that byte.
    const struct {
        std::string_view script;
        std::size_t line, column;
    } cases[] = {
        // Braces.
        {"}", 1, 1},
        {"ab}", 1, 3},
        {"{Enter}}", 1, 8},
        {"☺☺}", 1, 3},
        {"{☺}}", 1, 4},
        {"{ß*2}}", 1, 6},
        {"ab{Enter", 1, 3},
        {"{", 1, 1},
        {"{}", 1, 1},
        {"{}}", 1, 1},
        // Characters.
        {"\t", 1, 1},
        {"a\rb", 1, 2},
        {"a\r", 1, 2},
        {"a\r\r\n", 1, 2},
        {"\x1B", 1, 1},
        {"\x7F", 1, 1},
        {std::string_view("a\0", 2), 1, 2},
        {"a\n\x01", 2, 1},
        {"x\r\ny}", 2, 2},
        {"ab\ncd\n{Foo}", 3, 1},
        {"©", 1, 1},
        {"\xFF", 1, 1},
        {"ab\xE2\x98", 1, 3},
        // clang-format off
        {"\xE2\x98\xBA\xE2\x98" "a", 1, 2},
        // clang-format on
        // Names.
        {"{enter}", 1, 1},
        {"{Break}", 1, 1},
        {"{F0}", 1, 1},
        {"{F13}", 1, 1},
        {"{F01}", 1, 1},
        {"{ctrl+a}", 1, 1},
        {"{ab}", 1, 1},
        {"{Enter }", 1, 1},
        {"{\t}", 1, 1},
        {"{©}", 1, 1},
        {"{\xFF}", 1, 1},
        {"{a\nb}", 1, 1},
        {"{Chr 0}", 1, 1},
        {"{Chr 256}", 1, 1},
        {"{Chr}", 1, 1},
        {"{Chr }", 1, 1},
        {"{Chr -1}", 1, 1},
        {"{Chr +1}", 1, 1},
        {"{Chr 1x}", 1, 1},
        {"{Chr  65}", 1, 1},
        {"{Chr 4294967361}", 1, 1},
        // Counts.
        {"x{a*0}", 1, 2},
        {"{a*100001}", 1, 1},
        {"{a*}", 1, 1},
        {"{a*-1}", 1, 1},
        {"{a*+1}", 1, 1},
        {"{a* 1}", 1, 1},
        {"{a*1 }", 1, 1},
        {"{a*2*2}", 1, 1},
        {"{a*99999999999999999999}", 1, 1},
        // Modifiers.
        {"{Shift+Shift+a}", 1, 1},
        {"{Ctrl+Alt+Ctrl+a}", 1, 1},
        {"{Ctrl+}", 1, 1},
        {"{Ctrl++}", 1, 1},
        {"{Shift+#}", 1, 1},
        {"{Ctrl+☺}", 1, 1},
        {"{Alt+{}", 1, 1},
        {"{Ctrl+Chr 3}", 1, 1},
        {"{Alt+Ctrl+Break}", 1, 1},
        {"{Shift+Break}", 1, 1},
        {"{Shift+PrtSc}", 1, 1},
        {"{Shift+Ctrl+PrtSc}", 1, 1},
        {"{Ctrl+Shift}", 1, 1},
        {"{Alt+Alt}", 1, 1},
        {"{Shift+ab}", 1, 1},
        {"{Alt+enter}", 1, 1},
        {"{Shift+ Tab}", 1, 1},
    };
    for (const auto& c : cases) {
        const auto result = parseKeyScript(c.script);
        const auto* error = std::get_if<KeyScriptError>(&result);
        // An assertion rather than an expectation, because the lines below read through the
        // pointer, which is null when the script parsed.
        ASSERT_NE(error, nullptr) << quoted(c.script) << " gives " << describe(result);
        EXPECT_EQ(error->line, c.line) << quoted(c.script);
        EXPECT_EQ(error->column, c.column) << quoted(c.script);
        // The runner prints the message after the position, on one line.
        EXPECT_FALSE(error->message.empty()) << quoted(c.script);
        EXPECT_EQ(error->message.find_first_of("\r\n"), std::string::npos) << quoted(c.script);
    }
}

}  // namespace
}  // namespace wavesynth

namespace wavesynth {
namespace {

// Every key of every kind and code, whether or not a keyboard gives it.
std::vector<Key> everyKeyValue() {
    // The two keys without a number and 256 codes of each of the two other kinds make 514 keys.
    std::vector<Key> keys{Key::ctrlBreak(), Key::noCode()};
    for (int code = 0; code < 256; ++code) keys.insert(keys.end(), {ch(code), ext(code)});
    return keys;
}

// Several scripts can give one key, and these cases fix which is written: code 1 becomes {Ctrl+A},
// though ☺ parses to it too. A closing brace needs {Chr 125}, since the parser refuses it outside
// a name.
TEST(KeyScriptText, OnePressReadsAsAPersonWritesIt) {
    // clang-format off
    const std::vector<std::pair<Key, std::string_view>> cases = {
        {ch('a'), "a"},          {ch('A'), "A"},          {ch(' '), " "},
        {ch('*'), "*"},          {ch('{'), "{{}"},        {ch('}'), "{Chr 125}"},
        {ch(0xE1), "ß"},         {ch(255), "{Chr 255}"},  {ch(13), "\n"},
        {ch(8), "{Backspace}"},  {ch(9), "{Tab}"},        {ch(27), "{Esc}"},
        {ch(10), "{Ctrl+Enter}"}, {ch(127), "{Ctrl+Backspace}"}, {ch(1), "{Ctrl+A}"},
        {ch(3), "{Ctrl+C}"},     {ch(30), "{Ctrl+6}"},    {ch(31), "{Ctrl+-}"},
        {ch(28), "{Chr 28}"},    {ext(59), "{F1}"},       {ext(15), "{Shift+Tab}"},
        {ext(3), "{Ctrl+2}"},    {ext(30), "{Alt+A}"},    {ext(115), "{Ctrl+Left}"},
        {ext(28), "{Alt+Enter}"}, {ext(140), "{Alt+F12}"}, {ext(114), "{Ctrl+PrtSc}"},
        {brk, "{Ctrl+Break}"},   {none, "{Shift}"},
        // No key gives these, so no script names them.
        {ch(0), ""},             {ext(0), ""},            {ext(200), ""},
    };
    // clang-format on
    for (const auto& [key, text] : cases) EXPECT_EQ(keyScriptText(key), text) << describe({key});
}

// What a PC keyboard gives: every character, the codes of its keys with any
// modifiers, Ctrl+Break, Ctrl+PrtSc and the presses of no code.
std::set<std::string> keyboardKeys() {
    // Held as descriptions, so presses that give the same code, such as Left and Shift+Left, fall
    // together in the set.
    std::set<std::string> keys = {describe({brk}), describe({none}), describe({ext(114)})};
    for (int code = 1; code < 256; ++code) keys.insert(describe({ch(code)}));
    // The cast relies on the PcKey values running from 0 to pcKeyCount - 1 without gaps.
    for (int k = 0; k < pcKeyCount; ++k) {
        // The three low bits choose the modifiers, so 0 to 7 covers every combination; 5, for
        // example, holds Shift and Alt.
        for (int held = 0; held < 8; ++held) {
            const Modifiers m{
                .shift = (held & 1) != 0, .ctrl = (held & 2) != 0, .alt = (held & 4) != 0};
            keys.insert(describe({keyCode(static_cast<PcKey>(k), m)}));
        }
    }
    return keys;
}

TEST(KeyScriptText, EveryKeyOfTheKeyboardHasATextThatParsesBackToIt) {
    const std::set<std::string> keyboard = keyboardKeys();
    for (const Key key : everyKeyValue()) {
        const std::string text = keyScriptText(key);
        // Checked both ways: a key the keyboard gives must have a text, and a key it can't give
        // must have none.
        EXPECT_EQ(!text.empty(), keyboard.contains(describe({key}))) << describe({key});
        if (text.empty()) continue;
        EXPECT_EQ(describe(parseKeyScript(text)), describe({key})) << quoted(text);
        // The counts reach the different ways of writing a run: 2 and 7 lie on either side of
        // where a plain letter takes a count, 100,000 just fits one pair of braces, and 100,001
        // must be split, since the parser refuses a larger count.
        for (const std::uint32_t count : {2U, 7U, 100'000U, 100'001U}) {
            const auto parsed = parseKeyScript(keyScriptText(key, count));
            EXPECT_EQ(std::get<std::vector<Key>>(parsed), std::vector<Key>(count, key))
                << quoted(text) << " * " << count;
        }
    }
}

// A tie goes to the plain form: five letters are as long as {a*5}, so the count starts at six. Ten
// line breaks equal the ten characters of {Enter*10}, so there it starts at eleven. A run above
// 100,000 is split into groups the parser accepts, here 100,000 twice and then 50,000.
TEST(KeyScriptText, RunsTakeACountWhereThatIsShorter) {
    EXPECT_EQ(keyScriptText(ch('a'), 0), "");
    EXPECT_EQ(keyScriptText(ch('a'), 5), "aaaaa");
    EXPECT_EQ(keyScriptText(ch('a'), 6), "{a*6}");
    EXPECT_EQ(keyScriptText(ch('{'), 2), "{{*2}");
    EXPECT_EQ(keyScriptText(ext(75), 2), "{Left*2}");
    EXPECT_EQ(keyScriptText(ch(13), 10), std::string(10, '\n'));
    EXPECT_EQ(keyScriptText(ch(13), 11), "{Enter*11}");
    EXPECT_EQ(keyScriptText(ch('}'), 3), "{Chr 125*3}");
    EXPECT_EQ(keyScriptText(ch('a'), 250'000), "{a*100000}{a*100000}{a*50000}");
}

TEST(KeyScriptText, AWholeScriptParsesBackToItsKeys) {
    const std::vector<Key> keys = [] {
        std::vector<Key> k = std::get<std::vector<Key>>(
            parseKeyScript("90{Left}{Left}{Ins}1\n\n\n{Ctrl+Break}{F1}{Shift}{Alt+x}ab{Chr 125}"));
        // This run is longer than one count may be, so the whole script has to split it and still
        // give back all 100,003 keys.
        k.insert(k.end(), 100'003, ch('q'));
        k.push_back(ch(13));
        return k;
    }();
    const std::string script = keyScriptText(keys);
    // The text need not match what was parsed. The two Lefts join into {Left*2}, three line breaks
    // stay plain because a count would be longer, and Alt+x comes back as Alt+X because the key
    // doesn't keep the letter's case. Only this start is compared as text; the long run after it
    // is checked by parsing.
    const std::string_view start =
        "90{Left*2}{Ins}1\n\n\n{Ctrl+Break}{F1}{Shift}{Alt+X}ab{Chr 125}";
    EXPECT_EQ(script.substr(0, start.size()), start);
    EXPECT_EQ(describe(parseKeyScript(script)), describe(keys));
}

// Every reader of scripts (the runner, the page's address and the files it
// opens) refuses one with the same line, after the name it shows.
TEST(KeysOrRefusal, RefusesWithTheLineAndColumnOrTheLength) {
    const auto good = keysOrRefusal("12", "#keys");
    ASSERT_TRUE(std::holds_alternative<std::vector<Key>>(good));
    EXPECT_EQ(std::get<std::vector<Key>>(good).size(), 2U);
    // The position counts within the script: the stray brace is the second character of the second
    // line, hence 2:2 after the name.
    EXPECT_EQ(std::get<std::string>(keysOrRefusal("1\n2}3", "#keys")),
              "#keys:2:2: '}' outside a key name: write {Chr 125}");
    // One byte over the limit is refused for its length, with no line or column. The expected text
    // spells out the number, so it must change together with maxScriptBytes.
    EXPECT_EQ(
        std::get<std::string>(keysOrRefusal(std::string(maxScriptBytes + 1, 'a'), "big.keys")),
        "big.keys: longer than 40000000 bytes, more than a key script can be");
}

}  // namespace
}  // namespace wavesynth
