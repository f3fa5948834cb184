#include "frontends/terminal/terminal_picture.hpp"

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
