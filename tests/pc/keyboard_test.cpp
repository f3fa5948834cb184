#include "pc/keyboard.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "pc/charset.hpp"
#include "support/key_text.hpp"

namespace wavesynth {
namespace {

using testing::ch;
using testing::describe;
using testing::ext;

// Every key has a name of its own, and the lookups find each key by it.
TEST(Keyboard, EveryKeyIsFoundByItsName) {
    std::set<std::string_view> names;
    for (int k = 0; k < pcKeyCount; ++k) {
        const auto key = static_cast<PcKey>(k);
        const std::string_view name = keyName(key);
        ASSERT_FALSE(name.empty()) << k;
        EXPECT_TRUE(names.insert(name).second) << name;
        const auto found = name.size() == 1 ? typingKey(name[0]) : namedKey(name);
        EXPECT_EQ(found, key) << name;
    }
    EXPECT_EQ(typingKey('Q'), PcKey::Q);
    EXPECT_EQ(typingKey('!'), std::nullopt);
    EXPECT_EQ(namedKey("a"), std::nullopt);
}

// A key's code with each modifier; Ctrl and Alt win over Shift, and Ctrl with
// Alt gives a code of its own.
TEST(Keyboard, ModifiersPickTheCode) {
    struct Case {
        PcKey key;
        Modifiers held;
        Key code;
    };
    const Key none = Key::noCode();
    const Case cases[] = {
        {PcKey::A, {}, ch('a')},
        {PcKey::A, {.shift = true}, ch('A')},
        {PcKey::A, {.shift = true, .ctrl = true}, ch(1)},
        {PcKey::A, {.shift = true, .alt = true}, ext(30)},
        {PcKey::M, {.alt = true}, ext(50)},
        {PcKey::P, {.alt = true}, ext(25)},
        {PcKey::A, {.ctrl = true, .alt = true}, none},
        {PcKey::Space, {.ctrl = true, .alt = true}, ch(32)},
        {PcKey::Digit0, {.alt = true}, ext(129)},
        {PcKey::Digit1, {.alt = true}, ext(120)},
        {PcKey::Digit2, {.ctrl = true}, ext(3)},
        {PcKey::Digit5, {.ctrl = true}, none},
        {PcKey::Digit9, {.shift = true}, ch('(')},
        {PcKey::Tab, {.shift = true}, ext(15)},
        {PcKey::F10, {.alt = true}, ext(113)},
        {PcKey::F11, {}, ext(133)},
        {PcKey::F12, {.ctrl = true}, ext(138)},
        {PcKey::Home, {.shift = true}, ext(71)},
        {PcKey::Right, {.ctrl = true}, ext(116)},
        {PcKey::Backslash, {.ctrl = true}, ch(28)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe({keyCode(c.key, c.held)}), describe({c.code})) << keyName(c.key);
}

// Text input types a control picture only where the line editor writes that
// code as a character; the others would act as keys (♥ is Ctrl+C).
TEST(Keyboard, TextInputTypesOnlyTheControlPicturesThatAreCharacters) {
    const std::u32string typed = U"☺♦☼►◄‼▬↨↑↓→∟↔▲▼⌂";    // 1 4 15-17 19 22-26 28-31 127
    const std::u32string untyped = U"☻♥♣♠•◘○◙♂♀♪♫↕¶§←";  // 2 3 5-14 18 20 21 27
    for (const char32_t c : typed)
        EXPECT_EQ(textInputCode(c), pcCodeOf(c)) << static_cast<unsigned>(c);
    for (const char32_t c : untyped)
        EXPECT_EQ(textInputCode(c), std::nullopt) << static_cast<unsigned>(c);
    EXPECT_EQ(textInputCode(U'a'), 'a');
    EXPECT_EQ(textInputCode(U'é'), 130);
    EXPECT_EQ(textInputCode(U'€'), std::nullopt);
}

}  // namespace
}  // namespace wavesynth
