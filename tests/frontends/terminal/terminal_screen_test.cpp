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

// Smaller than 80 x 24 a terminal shows only the request, its sizes first,
// cut at the right edge; 80 x 24 shows either screen, through a view.
TEST(TerminalScreen, TooSmallATerminalShowsTheEnlargeRequest) {
    DisplaySurface surface;
    TerminalScreen screen(ColourDepth::Direct, true, 80, 23);
    EXPECT_FALSE(screen.fits(surface));
    EXPECT_EQ(rowText(screen.compose(surface, CursorShape::Overwrite), 0),
              "80 x 24 needed, 80 x 23 here: please enlarge the terminal" + std::string(23, ' '));
    surface.setGraphicsMode();
    screen.resize(40, 29);
    const TerminalFrame frame = screen.compose(surface, CursorShape::Overwrite);
    EXPECT_EQ(rowText(frame, 0), "80 x 24 needed, 40 x 29 here: please enl");
    EXPECT_EQ(rowText(frame, 1), std::string(40, ' '));
    EXPECT_EQ(frame.cursor.shape, CursorShape::Hidden);
    screen.resize(80, 24);
    EXPECT_TRUE(screen.fits(surface));
}

// Around the screen the terminal is black, whatever its own background.
TEST(TerminalScreen, TheMarginsAreBlack) {
    DisplaySurface surface;
    TerminalScreen screen(ColourDepth::Direct, true, 100, 41);
    for (const ScreenMode mode : {ScreenMode::Text, ScreenMode::Graphics}) {
        if (mode == ScreenMode::Graphics) surface.setGraphicsMode();
        const TerminalFrame frame = screen.compose(surface, CursorShape::Hidden);
        for (const auto& [row, column] : {std::pair{0, 0}, std::pair{40, 99}, std::pair{20, 5}})
            EXPECT_EQ(frame.at(row, column).background, 0x000000U) << row << ", " << column;
    }
}

// In 80 x 24 the 25-row text screen shows its first 24 rows until the
// cursor goes to row 25, and then its last; a mark shows where a row with
// something on it is hidden.
TEST(TerminalScreen, AViewFollowsTheCursorAndMarksHiddenRows) {
    DisplaySurface surface;
    surface.moveCursor({25, 1});
    surface.putCharacter('Z');
    surface.moveCursor({1, 1});
    surface.putCharacter('A');
    TerminalScreen screen(ColourDepth::Direct, true, 80, 24);
    TerminalFrame frame = screen.compose(surface, CursorShape::Overwrite);
    EXPECT_EQ(frame.at(0, 0).glyph, U'A');
    EXPECT_EQ(frame.at(23, 79).glyph, U'▼');
    EXPECT_EQ(frame.cursor, (TerminalCursor{CursorShape::Overwrite, 0, 0}));
    surface.moveCursor({25, 2});
    frame = screen.compose(surface, CursorShape::Overwrite);
    EXPECT_EQ(frame.at(23, 0).glyph, U'Z');
    EXPECT_EQ(frame.at(0, 79).glyph, U'▲');
    EXPECT_EQ(frame.cursor, (TerminalCursor{CursorShape::Overwrite, 23, 1}));
}

}  // namespace
}  // namespace wavesynth
