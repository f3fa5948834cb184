/*
 * Checks the mapping between one-byte PC character codes and Unicode, the UTF-8 encoder and
 * decoder, and the escaping of control characters in messages. The mapping is tried from both
 * sides, with fixed samples and a round trip through unicodeOf and pcCodeOf. Encoder output is
 * compared with literal bytes and then fed to decodeUtf8, so the two must agree with each other as
 * well. No test shares state with another.
 */
#include "pc/charset.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

namespace wavesynth {
namespace {

TEST(PcCharset, KnownCharacters) {
    const struct {
        std::uint8_t code;
        char32_t unicode;
    } cases[] = {
        {0x00, U' '}, {0x01, U'☺'},      {0x02, U'☻'}, {0x07, U'•'}, {0x0D, U'♪'}, {0x14, U'¶'},
        {0x15, U'§'}, {0x1B, U'←'},      {0x1F, U'▼'}, {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'},
        {0x7F, U'⌂'}, {0x80, U'Ç'},      {0x9E, U'₧'}, {0xB0, U'░'}, {0xC5, U'┼'}, {0xDB, U'█'},
        {0xE0, U'α'}, {0xE1, U'ß'},      {0xE6, U'µ'}, {0xEE, U'ε'}, {0xF9, U'∙'}, {0xFA, U'·'},
        {0xFE, U'■'}, {0xFF, U'\u00A0'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unicodeOf(c.code), c.unicode) << "code " << int{c.code};
    }
}

// The loop starts at 1 because codes 0 and 32 both show as a blank and pcCodeOf answers 32 for it,
// so code 0 can't come back.
TEST(PcCharset, EveryCodeFromOneUpRoundTrips) {
    for (int code = 1; code < 256; ++code) {
        const auto back = pcCodeOf(unicodeOf(static_cast<std::uint8_t>(code)));
        ASSERT_TRUE(back.has_value()) << "code " << code;
        EXPECT_EQ(*back, code);
    }
}

TEST(PcCharset, CharactersWithoutACode) {
    // The blank of code 0 reads back as 32, and the plain control characters
    // are not their pictures.
    EXPECT_EQ(pcCodeOf(U' '), std::optional<std::uint8_t>{32});
    // A code point is not a PC code: byte 0x80 is Ç, but U+0080 has no code. The last value lies
    // beyond U+10FFFF.
    for (char32_t c : {U'\0', U'\x01', U'\t', U'\n', U'\x1F', U'\x7F', U'\x80', U'©', U'\uFFFD',
                       U'\U0001F600', char32_t{0x110000}}) {
        EXPECT_EQ(pcCodeOf(c), std::nullopt) << "U+" << std::hex << static_cast<unsigned>(c);
    }
}

std::string utf8(char32_t c) {
    std::string out;
    appendUtf8(out, c);
    return out;
}

// The samples sit on both sides of each change of length: 7F/80, 7FF/800 and FFFF/10000. For ß,
// U+00DF, the bits split into 00011 and 011111, which gives C3 9F.
TEST(Utf8, EncodesEachLength) {
    EXPECT_EQ(utf8(U'A'), "A");
    EXPECT_EQ(utf8(U'\x7F'), "\x7F");
    EXPECT_EQ(utf8(U'\x80'), "\xC2\x80");
    EXPECT_EQ(utf8(U'ß'), "\xC3\x9F");
    EXPECT_EQ(utf8(U'\u07FF'), "\xDF\xBF");
    EXPECT_EQ(utf8(U'\u0800'), "\xE0\xA0\x80");
    EXPECT_EQ(utf8(U'☺'), "\xE2\x98\xBA");
    EXPECT_EQ(utf8(U'\uFFFF'), "\xEF\xBF\xBF");
    EXPECT_EQ(utf8(U'\U00010000'), "\xF0\x90\x80\x80");
    EXPECT_EQ(utf8(U'\U0010FFFF'), "\xF4\x8F\xBF\xBF");
}

TEST(Utf8, EncodesWhatIsNoCharacterAsReplacement) {
    EXPECT_EQ(utf8(char32_t{0xD800}), "\xEF\xBF\xBD");
    EXPECT_EQ(utf8(char32_t{0xDFFF}), "\xEF\xBF\xBD");
    EXPECT_EQ(utf8(char32_t{0x110000}), "\xEF\xBF\xBD");
}

TEST(Utf8, DecodesWhatItEncodes) {
    for (char32_t c : {U'\0', U'A', U'\x80', U'\u07FF', U'\u0800', U'\uD7FF', U'\uE000', U'\uFFFF',
                       U'\U00010000', U'\U0010FFFF'}) {
        // The trailing x shows that decoding stops at the character's own end, so the expected
        // length leaves it out.
        const std::string text = utf8(c) + "x";
        const Utf8Character decoded = decodeUtf8(text);
        EXPECT_TRUE(decoded.valid) << std::hex << static_cast<unsigned>(c);
        EXPECT_EQ(decoded.value, c);
        EXPECT_EQ(decoded.length, text.size() - 1);
    }
}

// The length covers the bytes that could still begin a valid character, and at least one. E2 98
// before A spans 2, so reading resumes at A; E0 80 spans 1, because 80 can't follow E0.
TEST(Utf8, MalformedSequencesSpanTheirIllFormedPrefix) {
    // clang-format off
    const struct {
        std::string_view bytes;
        std::size_t length;
    } cases[] = {
        {"\x80", 1},                  // continuation without a lead
        {"\xBF" "A", 1},
        {"\xC0\xAF", 1},              // overlong two-byte form
        {"\xC1\xBF", 1},
        {"\xE0\x80\xAF", 1},          // overlong three-byte form
        {"\xED\xA0\x80", 1},          // surrogate
        {"\xF0\x80\x80\xAF", 1},      // overlong four-byte form
        {"\xF4\x90\x80\x80", 1},      // beyond U+10FFFF
        {"\xF5\x80\x80\x80", 1},
        {"\xFF", 1},
        {"\xC3", 1},                  // cut short by the end of the text
        {"\xE2\x98", 2},
        {"\xF0\x9F\x98", 3},
        {"\xC3" "A", 1},              // cut short by another character
        {"\xE2\x98" "A", 2},
        {"\xF0\x9F\x98\xC3\x9F", 3},
    };
    // clang-format on
    for (const auto& c : cases) {
        const Utf8Character decoded = decodeUtf8(c.bytes);
        EXPECT_FALSE(decoded.valid) << testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(decoded.length, c.length) << testing::PrintToString(std::string(c.bytes));
    }
}

// With length 0, a loop that advances by length alone would stand still here.
TEST(Utf8, EmptyTextHasNoCharacter) {
    const Utf8Character decoded = decodeUtf8({});
    EXPECT_FALSE(decoded.valid);
    EXPECT_EQ(decoded.length, 0u);
}

TEST(Charset, MessagesShowControlCharactersEscaped) {
    // One literal is split after \x9B because a hex escape takes in every hex digit that follows,
    // 31 included.
    const std::pair<std::string, std::string> cases[] = {
        {"plain.keys", "plain.keys"},
        {"é ☺ ½", "é ☺ ½"},
        {"a\x1B[2Jb", "a\\x1B[2Jb"},
        {"tab\there", "tab\\x09here"},
        {"\x7F", "\\x7F"},
        {"\xC2\x9B"
         "31m",
         "\\xC2\\x9B31m"},                    // the one-character CSI
        {"\xFF\xE2\x98", "\\xFF\\xE2\\x98"},  // no UTF-8 at all
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(escapedForTerminal(text), shown);
}

}  // namespace
}  // namespace wavesynth
