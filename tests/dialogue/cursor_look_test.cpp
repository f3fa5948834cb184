// The typing cursor as every frontend draws it.

#include "dialogue/cursor_look.hpp"

#include <gtest/gtest.h>

namespace wavesynth {
namespace {

using namespace std::chrono_literals;

TEST(CursorLook, ABlockAtTheCellsFootInTheScreensInk) {
    struct Case {
        CursorShape shape;
        ScreenMode mode;
        TextCursor at;
        CursorBlock drawn;
    };
    constexpr auto over = CursorShape::Overwrite, insert = CursorShape::Insert;
    constexpr auto text = ScreenMode::Text, graphics = ScreenMode::Graphics;
    constexpr int grey = colour::lightGrey, white = colour::white;
    // Cells are 8 x 16 pixels; rows and columns count from 1.
    const Case cases[] = {
        // Typing over: the two lines at the cell's foot.
        {over, text, {1, 1}, {{0, 0, 8, 16}, {0, 14, 8, 2}, grey}},
        // Inserting: the cell's lower half.
        {insert, text, {3, 5}, {{32, 32, 8, 16}, {32, 40, 8, 8}, grey}},
        // Over the graph, white.
        {over, graphics, {30, 80}, {{632, 464, 8, 16}, {632, 478, 8, 2}, white}},
        {insert, graphics, {29, 2}, {{8, 448, 8, 16}, {8, 456, 8, 8}, white}},
        // A wrap pending after column 80 shows the cursor on column 80.
        {insert, text, {25, 81}, {{632, 384, 8, 16}, {632, 392, 8, 8}, grey}},
    };
    for (const Case& c : cases) {
        DisplaySurface surface;
        if (c.mode == ScreenMode::Graphics) surface.setGraphicsMode();
        surface.moveCursor(c.at);
        EXPECT_EQ(cursorBlock(surface, c.shape), c.drawn)
            << "row " << c.at.row << ", column " << c.at.column;
    }
}

TEST(CursorLook, NothingHiddenOrBelowTheScreensRows) {
    DisplaySurface surface;
    EXPECT_EQ(cursorBlock(surface, CursorShape::Hidden), std::nullopt);
    surface.moveCursor({26, 1});  // the text screen has 25 rows
    EXPECT_EQ(cursorBlock(surface, CursorShape::Insert), std::nullopt);
    surface.setGraphicsMode();
    surface.moveCursor({30, 1});
    EXPECT_NE(cursorBlock(surface, CursorShape::Insert), std::nullopt);
}

TEST(CursorLook, BlinksFourTimesASecond) {
    // Shown a quarter of a second, hidden a quarter.
    EXPECT_EQ(cursorBlinkInterval, 250ms);
}

}  // namespace
}  // namespace wavesynth
