#include "frontends/terminal/block_symbols.hpp"

#include <gtest/gtest.h>

namespace wavesynth {
namespace {

// Cell (2, 3): its pixels start at x 16, y 16.
constexpr int left = 16;
constexpr int top = 16;

class CellBlocksTest : public ::testing::Test {
protected:
    CellBlocksTest() { surface_.setGraphicsMode(); }

    void dot(int x, int y, int colourIndex) {
        surface_.drawLine({double(left + x), double(top + y)}, {double(left + x), double(top + y)},
                          colourIndex);
    }
    void line(int x1, int y1, int x2, int y2, int colourIndex) {
        surface_.drawLine({double(left + x1), double(top + y1)},
                          {double(left + x2), double(top + y2)}, colourIndex);
    }
    CellBlocks blocks() const { return cellBlocks(surface_, 2, 3); }

    DisplaySurface surface_;
};

TEST_F(CellBlocksTest, ABlackCellStaysBlack) { EXPECT_EQ(blocks(), CellBlocks{}); }

TEST_F(CellBlocksTest, ALoneGridDotLightsItsBlock) {
    dot(5, 9, colour::green);
    EXPECT_EQ(blocks(), (CellBlocks{0, 0, 0, 0, 0, 2, 0, 0}));
}

TEST_F(CellBlocksTest, ADashKeepsItsGap) {
    line(0, 5, 3, 5, 11);  // four painted, four skipped
    EXPECT_EQ(blocks(), (CellBlocks{0, 0, 11, 0, 0, 0, 0, 0}));
}

TEST_F(CellBlocksTest, ALineJustTouchingABlockLeavesItDark) {
    line(3, 0, 7, 4, 12);  // one pixel in the top left block, one in the one below right
    EXPECT_EQ(blocks(), (CellBlocks{0, 12, 0, 0, 0, 0, 0, 0}));
}

TEST_F(CellBlocksTest, TheColourWithMostPixelsWinsATieGoesToTheBrighter) {
    line(0, 12, 3, 12, 12);  // four red pixels against two cyan
    line(0, 14, 1, 14, 11);
    line(4, 12, 5, 12, 9);  // two blue against two cyan
    line(6, 14, 7, 14, 11);
    // A thick trace fills its blocks.
    line(0, 0, 7, 0, 12);
    line(0, 1, 7, 1, 12);
    line(0, 2, 7, 2, 12);
    EXPECT_EQ(blocks(), (CellBlocks{12, 12, 0, 0, 0, 0, 12, 11}));
}

}  // namespace
}  // namespace wavesynth

namespace wavesynth {
namespace {

struct SymbolCase {
    const char* what;
    CellBlocks blocks;
    char32_t glyph;
    Rgb foreground, background;
};

constexpr Rgb black{0, 0, 0};
constexpr Rgb green{0, 170, 0};
constexpr Rgb lightRed{255, 85, 85};
constexpr Rgb cyan{85, 255, 255};  // colour 11

// Blocks row by row from the top left: {TL, TR, 2nd row L, R, ..., BL, BR}.
// clang-format off
const SymbolCase symbolCases[] = {
    {"black stays a blank", {}, U' ', black, black},
    {"one colour all over is a space in it", {12, 12, 12, 12, 12, 12, 12, 12}, U' ', lightRed,
     lightRed},
    {"a lone grid dot is a quadrant at half its colour", {0, 0, 0, 0, 0, 2, 0, 0}, U'▗',
     {0, 85, 0}, black},
    {"a thick trace's top half", {12, 12, 12, 12, 0, 0, 0, 0}, U'▀', lightRed, black},
    {"a vertical line on the right", {0, 11, 0, 11, 0, 11, 0, 11}, U'▐', cyan, black},
    {"a bottom quarter", {0, 0, 0, 0, 0, 0, 12, 12}, U'▂', lightRed, black},
    {"a top quarter is the three quarters inverted", {2, 2, 0, 0, 0, 0, 0, 0}, U'▆', black,
     green},
    {"two colours parted by a half keep both", {12, 12, 12, 12, 11, 11, 11, 11}, U'▄', cyan,
     lightRed},
    {"a diagonal", {12, 0, 12, 0, 0, 12, 0, 12}, U'▚', lightRed, black},
    {"the brighter part is the foreground", {0, 12, 12, 12, 12, 12, 12, 12}, U'▟', lightRed,
     {128, 43, 43}},
};
// clang-format on

TEST(BlockSymbol, PartsTheBlocksWithTheLeastError) {
    for (const SymbolCase& c : symbolCases) {
        const BlockSymbol symbol = blockSymbol(c.blocks);
        EXPECT_EQ(symbol.glyph, c.glyph) << c.what;
        const auto same = [](Rgb a, Rgb b) {
            return a.red == b.red && a.green == b.green && a.blue == b.blue;
        };
        EXPECT_TRUE(same(symbol.foreground, c.foreground)) << c.what;
        EXPECT_TRUE(same(symbol.background, c.background)) << c.what;
    }
}

}  // namespace
}  // namespace wavesynth
