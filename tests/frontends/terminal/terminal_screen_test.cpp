#include "frontends/terminal/terminal_screen.hpp"

#include <gtest/gtest.h>

#include <string>

namespace wavesynth {
namespace {

std::string rowText(const TerminalFrame& frame, int row) {
    std::string text;
    for (int column = 0; column < frame.columns(); ++column)
        text += static_cast<char>(frame.at(row, column).glyph);
    return text;
}

// The text screen stands in the middle of a larger terminal, the cursor
// with it; column 81 (a wrap pending) shows in column 80.
TEST(TerminalScreen, CentresTheScreenAndItsCursor) {
    DisplaySurface surface;
    surface.moveCursor({1, 1});
    surface.putCharacter('A');
    surface.moveCursor({25, 80});
    surface.putCharacter('Z');
    surface.moveCursor({3, 81});
    TerminalScreen screen(ColourDepth::Direct, true, 100, 41);
    const TerminalFrame frame = screen.compose(surface, CursorShape::Insert);
    EXPECT_EQ(frame.at(8, 10).glyph, U'A');
    EXPECT_EQ(frame.at(32, 89).glyph, U'Z');
    EXPECT_EQ(frame.at(7, 10).glyph, U' ');
    EXPECT_EQ(frame.cursor, (TerminalCursor{CursorShape::Insert, 10, 89}));
    EXPECT_EQ(screen.compose(surface, CursorShape::Hidden).cursor.shape, CursorShape::Hidden);
}

// Too small a terminal shows only the request, its sizes first, cut at the
// right edge; the graphics screen asks for 30 rows.
TEST(TerminalScreen, TooSmallATerminalShowsTheEnlargeRequest) {
    DisplaySurface surface;
    TerminalScreen screen(ColourDepth::Direct, true, 80, 24);
    EXPECT_FALSE(screen.fits(surface));
    EXPECT_EQ(rowText(screen.compose(surface, CursorShape::Overwrite), 0),
              "Please enlarge the terminal to 80 x 25 (it is 80 x 24)" + std::string(26, ' '));
    surface.setGraphicsMode();
    screen.resize(40, 29);
    const TerminalFrame frame = screen.compose(surface, CursorShape::Overwrite);
    EXPECT_EQ(rowText(frame, 0), "Please enlarge the terminal to 80 x 30 (");
    EXPECT_EQ(rowText(frame, 1), std::string(40, ' '));
    EXPECT_EQ(frame.cursor.shape, CursorShape::Hidden);
    screen.resize(80, 30);
    EXPECT_TRUE(screen.fits(surface));
}

}  // namespace
}  // namespace wavesynth
