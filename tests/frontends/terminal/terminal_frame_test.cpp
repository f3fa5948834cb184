/*
 * Compares two TerminalFrame values, what the terminal shows and what it should show, and checks
 * the exact escape sequences that turn one into the other. Most tests build a pair of frames, pass
 * them through changes() and compare the whole output string, so a different order or an extra
 * byte fails. Frame positions count from 0, while the sequences count from 1. The later tests
 * parse the output to check that no cell's glyph can act as a control, and check how RGB colours
 * map to palette entries.
 */
#include "frontends/terminal/terminal_frame.hpp"

#include <gtest/gtest.h>

#include <string>

#include "pc/charset.hpp"

namespace wavesynth {
namespace {

constexpr std::uint32_t red = 0xFF0000;
constexpr std::uint32_t black = 0x000000;

// Starts from an empty string, because appendFrameChanges adds to what it is given. Cursor shapes
// stay at their default here; the cursor test turns them off by calling appendFrameChanges
// directly.
std::string changes(const TerminalFrame& shown, const TerminalFrame& wanted,
                    ColourDepth depth = ColourDepth::Direct) {
    std::string out;
    appendFrameChanges(out, shown, wanted, depth);
    return out;
}

TEST(TerminalFrame, SendsOnlyTheCellsThatChanged) {
    TerminalFrame shown(10, 4);
    shown.write(1, 2, U"HELLO", red, black);
    TerminalFrame wanted = shown;
    EXPECT_EQ(changes(shown, wanted), "");

    wanted.at(1, 3).glyph = U'A';
    EXPECT_EQ(changes(shown, wanted), "\x1b[2;4H\x1b[38;2;255;0;0;48;2;0;0;0mA");

    // Neighbours share one move and one colour change; a short gap in the
    // same colours is written over, a longer one needs a move.
    wanted.at(1, 4).glyph = U'B';
    // Column 5 still holds the unchanged L of HELLO, which is sent again to bridge the gap between
    // B and C.
    wanted.at(1, 6).glyph = U'C';
    EXPECT_EQ(changes(shown, wanted), "\x1b[2;4H\x1b[38;2;255;0;0;48;2;0;0;0mABLC");
    TerminalFrame wide(20, 1);
    wide.write(0, 0, U"a      b       c", red, black);
    TerminalFrame blank(20, 1);
    // The spaces get the same colours as in the wide frame, so only a, b and c differ. The six
    // cells between a and b are written over; the seven before c, at column 15, cost a move to 16.
    blank.write(0, 0, U"                ", red, black);
    EXPECT_EQ(changes(blank, wide), "\x1b[1;1H\x1b[38;2;255;0;0;48;2;0;0;0ma      b\x1b[1;16Hc");
}

TEST(TerminalFrame, ColoursInEachDepth) {
    const TerminalFrame shown(3, 1);
    TerminalFrame wanted(3, 1);
    wanted.at(0, 0) = {U'x', 0x123456, 0xABCDEF};
    wanted.at(0, 1) = {U'y', defaultColour, defaultColour};
    EXPECT_EQ(changes(shown, wanted), "\x1b[1;1H\x1b[38;2;18;52;86;48;2;171;205;239mx\x1b[39;49my");
    // The same fields now hold palette indexes, not packed RGB: the depth passed along decides how
    // a cell's colours are read.
    wanted.at(0, 0) = {U'x', 231, 16};
    EXPECT_EQ(changes(shown, wanted, ColourDepth::Palette256),
              "\x1b[1;1H\x1b[38;5;231;48;5;16mx\x1b[39;49my");
}

TEST(TerminalFrame, MovesAfterTheLastColumnInsteadOfTrustingTheWrap) {
    const TerminalFrame shown(3, 2);
    TerminalFrame wanted(3, 2);
    wanted.write(0, 1, U"ab", red, black);
    wanted.write(1, 0, U"c", red, black);
    // The colours carry over the move, so c needs no second colour sequence.
    EXPECT_EQ(changes(shown, wanted), "\x1b[1;2H\x1b[38;2;255;0;0;48;2;0;0;0mab\x1b[2;1Hc");
}

TEST(TerminalFrame, TheCursorShowsOnlyWhereAReplyIsTyped) {
    const TerminalFrame hidden(10, 5);
    TerminalFrame typing = hidden;
    typing.cursor = {CursorShape::Overwrite, 3, 6};
    EXPECT_EQ(changes(hidden, typing), "\x1b[4;7H\x1b[3 q\x1b[?25h");
    TerminalFrame inserting = typing;
    inserting.cursor.shape = CursorShape::Insert;
    EXPECT_EQ(changes(typing, inserting), "\x1b[4;7H\x1b[1 q\x1b[?25h");
    EXPECT_EQ(changes(typing, hidden), "\x1b[?25l");
    std::string withoutShapes;
    appendFrameChanges(withoutShapes, hidden, typing, ColourDepth::Direct, false);
    EXPECT_EQ(withoutShapes, "\x1b[4;7H\x1b[?25h");

    // Hidden while the cells are drawn, then shown again where it belongs.
    TerminalFrame typed = typing;
    // The 7 is drawn at column 6 and the cursor ends at column 7, hence two moves, to 4;7 and then
    // 4;8.
    typed.at(3, 6).glyph = U'7';
    typed.cursor.column = 7;
    EXPECT_EQ(changes(typing, typed), "\x1b[?25l\x1b[4;7H\x1b[39;49m7\x1b[4;8H\x1b[3 q\x1b[?25h");
    // A hidden cursor stays hidden through the drawing.
    TerminalFrame drawn = hidden;
    drawn.at(0, 0).glyph = U'z';
    EXPECT_EQ(changes(hidden, drawn), "\x1b[1;1H\x1b[39;49mz");
}

// Whatever the cells hold, the output has no control character but the Esc
// that starts each of the frame's own sequences, and no C1 control.
TEST(TerminalFrame, NoGlyphReachesTheTerminalAsAControl) {
    TerminalFrame shown(32, 10);
    TerminalFrame wanted(32, 10);
    // The 256 codes fill rows 0 to 7, 32 to a row, which leaves row 8 for the raw controls.
    for (int code = 0; code < 256; ++code) {
        wanted.at(code / 32, code % 32).glyph = unicodeOf(static_cast<std::uint8_t>(code));
    }
    int column = 0;
    for (const char32_t control : {U'\x00', U'\x07', U'\x08', U'\x0A', U'\x0D', U'\x1B', U'\x7F',
                                   U'\x85', U'\x9B', char32_t{0xD800}, char32_t{0x110000}}) {
        wanted.at(8, column++).glyph = control;
    }
    const std::string out = changes(shown, wanted);
    int replaced = 0;
    for (std::string_view rest = out; !rest.empty();) {
        if (rest[0] == '\x1b') {
            // One of ours: CSI, parameters, then a final byte.
            ASSERT_GE(rest.size(), 3U);
            ASSERT_EQ(rest[1], '[');
            std::size_t end = 2;
            // Stops at the first byte that is no parameter; the bound check that follows must come
            // before rest[end] is read.
            while (end < rest.size() &&
                   ((rest[end] >= '0' && rest[end] <= '9') || rest[end] == ';' ||
                    rest[end] == '?' || rest[end] == ' ')) {
                ++end;
            }
            ASSERT_LT(end, rest.size());
            ASSERT_NE(std::string_view("Hmhlq").find(rest[end]), std::string_view::npos);
            rest.remove_prefix(end + 1);
            continue;
        }
        // Decoded before checking, since a C1 control such as U+0085 takes two bytes in UTF-8 and
        // is judged by its value.
        const Utf8Character c = decodeUtf8(rest);
        ASSERT_TRUE(c.valid);
        ASSERT_GE(static_cast<std::uint32_t>(c.value), 0x20U);
        ASSERT_FALSE(c.value >= 0x7F && c.value < 0xA0)
            << "U+" << std::hex << static_cast<std::uint32_t>(c.value);
        if (c.value == 0xFFFD) ++replaced;
        rest.remove_prefix(c.length);
    }
    // Nine controls, a surrogate and a value past U+10FFFF make 11, so no character of the PC set
    // may be replaced.
    EXPECT_EQ(replaced, 11);
}

TEST(TerminalFrame, NearestPaletteEntries) {
    // The expected entries start at 16, even for black and white. In the colour cube {95, 135,
    // 175} has levels 1, 2 and 3, giving 16 + 36 + 12 + 3 = 67; grey 170 is nearer to 168, entry
    // 248, than to the cube's 175.
    const struct {
        Rgb colour;
        int entry;
    } cases[] = {
        {{0, 0, 0}, 16},     {{255, 255, 255}, 231}, {{170, 170, 170}, 248},
        {{255, 0, 0}, 196},  {{255, 85, 85}, 203},   {{0, 170, 0}, 34},
        {{85, 85, 85}, 240}, {{8, 8, 8}, 232},       {{95, 135, 175}, 67},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nearestPaletteEntry(c.colour), c.entry)
            << int{c.colour.red} << ',' << int{c.colour.green} << ',' << int{c.colour.blue};
    }
    EXPECT_EQ(terminalColour({1, 2, 3}, ColourDepth::Direct), 0x010203U);
    EXPECT_EQ(terminalColour({255, 255, 255}, ColourDepth::Palette256), 231U);
}

}  // namespace
}  // namespace wavesynth
