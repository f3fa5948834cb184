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

// Smaller than 80 x 6 a terminal shows only the request, its sizes first,
// cut at the right edge; 80 x 6 shows either screen, through a view.
TEST(TerminalScreen, TooSmallATerminalShowsTheEnlargeRequest) {
    DisplaySurface surface;
    TerminalScreen screen(ColourDepth::Direct, true, 80, 5);
    EXPECT_FALSE(screen.fits());
    EXPECT_EQ(rowText(screen.compose(surface, CursorShape::Overwrite), 0),
              "80 x 6 needed, 80 x 5 here: please enlarge the terminal" + std::string(25, ' '));
    surface.setGraphicsMode();
    screen.resize(40, 29);
    const TerminalFrame frame = screen.compose(surface, CursorShape::Overwrite);
    EXPECT_EQ(rowText(frame, 0), "80 x 6 needed, 40 x 29 here: please enla");
    EXPECT_EQ(rowText(frame, 1), std::string(40, ' '));
    EXPECT_EQ(frame.cursor.shape, CursorShape::Hidden);
    screen.resize(80, 6);
    EXPECT_TRUE(screen.fits());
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

// With fewer rows than the screen (24, tmux's 23, a split pane's 11, the
// fewest 6) the 25-row text screen shows its first rows until the cursor
// goes to row 25, and then its last; the graph's 30 rows the same way; a
// mark shows where a row with something on it is hidden.
TEST(TerminalScreen, AViewFollowsTheCursorAndMarksHiddenRows) {
    for (const int rows : {24, 23, 11, 6}) {
        for (const ScreenMode mode : {ScreenMode::Text, ScreenMode::Graphics}) {
            DisplaySurface surface;
            if (mode == ScreenMode::Graphics) surface.setGraphicsMode();
            const int last = surface.rows();
            surface.moveCursor({last, 1});
            surface.putCharacter('Z');
            surface.moveCursor({1, 1});
            surface.putCharacter('A');
            TerminalScreen screen(ColourDepth::Direct, true, 80, rows);
            TerminalFrame frame = screen.compose(surface, CursorShape::Overwrite);
            EXPECT_EQ(frame.at(0, 0).glyph, U'A') << rows;
            EXPECT_EQ(frame.at(rows - 1, 79).glyph, U'▼') << rows;
            EXPECT_EQ(frame.cursor, (TerminalCursor{CursorShape::Overwrite, 0, 0})) << rows;
            surface.moveCursor({last, 2});
            frame = screen.compose(surface, CursorShape::Overwrite);
            EXPECT_EQ(frame.at(rows - 1, 0).glyph, U'Z') << rows;
            EXPECT_EQ(frame.at(0, 79).glyph, U'▲') << rows;
            EXPECT_EQ(frame.cursor, (TerminalCursor{CursorShape::Overwrite, rows - 1, 1})) << rows;
        }
    }
}

// A terminal of any size costs what the screen shows: the frame keeps the
// screen's cells only, and where the terminal erases in colour one erase
// blackens the rest, so the first screen's bytes are those of 80 x 25.
TEST(TerminalScreen, AHugeTerminalCostsWhatTheScreenShows) {
    DisplaySurface surface;
    surface.putCharacter('A');
    TerminalScreen small(ColourDepth::Direct, true, 80, 25);
    small.setErasesInColour(true);
    TerminalScreen huge(ColourDepth::Direct, true, 65535, 65535);
    huge.setErasesInColour(true);
    const TerminalFrame frame = huge.compose(surface, CursorShape::Overwrite);
    EXPECT_EQ(frame.area(), (CellArea{32755, 32727, 25, 80}));
    EXPECT_EQ(frame.at(32755, 32727).glyph, U'A');
    EXPECT_EQ(frame.at(0, 0).background, 0x000000U);
    const std::string first = small.update(surface, CursorShape::Overwrite);
    EXPECT_LE(huge.update(surface, CursorShape::Overwrite).size(), first.size() + 64);
    EXPECT_NE(first.find("\x1b[38;2;170;170;170;48;2;0;0;0m\x1b[2J"), std::string::npos);
}

// Where the terminal's own cursor does not show, the program draws it in
// its cell as the window does (a line at the foot while typing over, the
// lower half while inserting; a character there reversed), and keeps the
// terminal's hidden.
TEST(TerminalScreen, DrawsTheCursorWhereTheTerminalsOwnDoesNotShow) {
    DisplaySurface surface;
    surface.putCharacter('A');
    surface.moveCursor({1, 2});
    TerminalScreen screen(ColourDepth::Direct, true, 80, 25);
    screen.setDrawsCursor(true);
    const std::uint32_t grey = 0xAAAAAA, black = 0;
    TerminalFrame frame = screen.compose(surface, CursorShape::Overwrite);
    EXPECT_EQ(frame.cursor.shape, CursorShape::Hidden);
    EXPECT_EQ(frame.at(0, 1), (TerminalCell{U'\u2581', grey, black}));
    EXPECT_EQ(screen.compose(surface, CursorShape::Insert).at(0, 1),
              (TerminalCell{U'\u2584', grey, black}));
    surface.moveCursor({1, 1});
    EXPECT_EQ(screen.compose(surface, CursorShape::Insert).at(0, 0),
              (TerminalCell{U'A', black, grey}));
    frame = screen.compose(surface, CursorShape::Hidden);
    EXPECT_EQ(frame.at(0, 0), (TerminalCell{U'A', grey, black}));
    EXPECT_EQ(frame.at(0, 1), (TerminalCell{U' ', grey, black}));
}

}  // namespace
}  // namespace wavesynth
