#include "plot/display_surface.hpp"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "plot/font.hpp"
#include "plot/screen_picture.hpp"
#include "support/fault.hpp"

namespace wavesynth {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Every pixel of the raster that is not black.
Pixels painted(const DisplaySurface& s) {
    Pixels result;
    for (int y = 0; y < DisplaySurface::height; ++y)
        for (int x = 0; x < DisplaySurface::width; ++x)
            if (s.pixel(x, y) != 0) result.insert({x, y});
    return result;
}

class SurfaceTest : public ::testing::Test {
protected:
    SurfaceTest() { surface_.setGraphicsMode(); }
    DisplaySurface surface_;
};

TEST_F(SurfaceTest, StepsLinesByTheQuarterPixelRule) {
    // clang-format off
    const struct {
        WorldPoint from, to;
        std::uint16_t style;
        Pixels pixels;
    } cases[] = {
        {{0, 0}, {4, 1}, style::solid, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {{4, 1}, {0, 0}, style::solid, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {{0, 0}, {8, 1}, style::solid,
         {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}}},
        {{0, 0}, {1, 4}, style::solid, {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {{10, 10}, {20, 10}, style::dashed,
         {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {18, 10}, {19, 10}, {20, 10}}},
        // The pattern starts at the first pixel stepped: from the left end.
        {{20, 10}, {10, 10}, style::dashed,
         {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {18, 10}, {19, 10}, {20, 10}}},
        {{7, 7}, {7, 7}, style::dotted, {{7, 7}}},
        {{7, 7}, {7, 7}, 0x7FFF, {}},
        {{5, 5}, {5, 1}, 0xA000, {{5, 5}, {5, 3}}},  // vertical lines run from the first point
    };
    // clang-format on
    for (const auto& c : cases) {
        DisplaySurface s;
        s.setGraphicsMode();
        s.drawLine(c.from, c.to, 15, c.style);
        EXPECT_EQ(painted(s), c.pixels)
            << c.from.x << ',' << c.from.y << " to " << c.to.x << ',' << c.to.y;
    }
}

TEST_F(SurfaceTest, DottedVerticalLinePaintsOnePixelInSixteen) {
    surface_.drawLine({105, 1}, {105, 478}, 2, style::dotted);
    Pixels expected;
    for (int y = 1; y <= 465; y += 16) expected.insert({105, y});
    EXPECT_EQ(painted(surface_), expected);
    EXPECT_EQ(expected.size(), 30U);
    EXPECT_EQ(surface_.pixel(105, 17), 2);
}

TEST_F(SurfaceTest, ColoursKeepTheirLowEightBitsUpTo15) {
    const struct {
        int given;
        std::uint8_t painted;
    } cases[] = {{16, 15}, {12, 12}, {255, 15}, {256 + 3, 3}, {-1, 15}};
    for (const auto& c : cases) {
        surface_.drawLine({0, 0}, {0, 0}, c.given);
        EXPECT_EQ(surface_.pixel(0, 0), c.painted) << c.given;
    }
    surface_.drawLine({0, 0}, {0, 0}, 0);
    EXPECT_EQ(surface_.pixel(0, 0), 0);
}

TEST_F(SurfaceTest, WorldWindowMapsOntoTheViewPort) {
    surface_.setViewPort(638, 478, 1, 1);  // corners in any order
    surface_.setWorldWindow(1, 100, 100, 1);
    surface_.drawLine({1, 50}, {100, 50}, 12);
    Pixels expected;
    for (int x = 1; x <= 638; ++x) expected.insert({x, 242});
    EXPECT_EQ(painted(surface_), expected);
}

TEST_F(SurfaceTest, ClipsToTheViewPort) {
    surface_.setViewPort(10, 10, 20, 20);
    // Pixel coordinates without a window count from the view origin (10, 10).
    const struct {
        WorldPoint from, to;
        Pixels pixels;
    } cases[] = {
        {{-5, -5}, {-2, 8}, {}},  // both left: nothing
        {{-5, 2}, {5, 2}, {{10, 12}, {11, 12}, {12, 12}, {13, 12}, {14, 12}, {15, 12}}},
        {{5, 2}, {15, 2}, {{15, 12}, {16, 12}, {17, 12}, {18, 12}, {19, 12}, {20, 12}}},
        {{3, -4}, {3, 1}, {{13, 10}, {13, 11}}},
        {{3, 9}, {3, 30}, {{13, 19}, {13, 20}}},
        // Inside first, outside second: the points change places, so the
        // vertical line is stepped from the moved second point upward.
        {{4, 8}, {4, 40}, {{14, 18}, {14, 19}, {14, 20}}},
    };
    for (const auto& c : cases) {
        DisplaySurface s;
        s.setGraphicsMode();
        s.setViewPort(10, 10, 20, 20);
        s.drawLine(c.from, c.to, 15, 0xFFFF);
        EXPECT_EQ(painted(s), c.pixels)
            << c.from.x << ',' << c.from.y << " to " << c.to.x << ',' << c.to.y;
    }
    // The order after clipping decides where the pattern starts.
    DisplaySurface s;
    s.setGraphicsMode();
    s.setViewPort(10, 10, 20, 20);
    s.drawLine({4, 8}, {4, 40}, 15, 0x8000);
    EXPECT_EQ(painted(s), (Pixels{{14, 20}}));
}

TEST_F(SurfaceTest, FarAwayPointsClipOntoTheTrueLine) {
    surface_.setViewPort(1, 1, 638, 478);
    surface_.setWorldWindow(0, 0, 637, 477);  // one world unit per pixel
    // From (100, 100) in the plot to a point 5,000,000 pixels below it.
    surface_.drawLine({100, 377}, {300, 377.0 - 5'000'000.0}, 15);
    const Pixels got = painted(surface_);
    ASSERT_FALSE(got.empty());
    for (const auto& [x, y] : got) {
        // The true line x = 101 + 200 * (y - 101) / 5,000,000.
        const double trueX = 101 + 200.0 * (y - 101) / 5'000'000.0;
        EXPECT_NEAR(x, trueX, 1.0) << y;
        EXPECT_GE(y, 101);
        EXPECT_LE(y, 478);
    }
    EXPECT_EQ(got.count({101, 478}), 1U);
}

TEST_F(SurfaceTest, PointsAtOppositeEndsOfTheRangeClipOntoTheTrueLine) {
    // Both ends are held at the limit of the mapped coordinates, 2^62 pixels
    // out: further apart than 64 bits hold.
    surface_.drawLine({-1e300, -1e300}, {1e300, 1e300}, 15);
    Pixels diagonal;
    for (int i = 0; i < DisplaySurface::height; ++i) diagonal.insert({i, i});
    EXPECT_EQ(painted(surface_), diagonal);

    DisplaySurface s;
    s.setGraphicsMode();
    s.drawLine({1e300, -1e300}, {-1e300, 1e300}, 15);
    EXPECT_EQ(painted(s), (Pixels{{0, 0}}));
}

TEST_F(SurfaceTest, ClearInsideTheViewPortLeavesTheFrame) {
    surface_.drawLine({0, 0}, {639, 479}, 15);
    surface_.drawLine({639, 0}, {0, 479}, 15);
    surface_.moveCursor({7, 9});
    surface_.setViewPort(1, 1, 638, 478);
    surface_.clearScreen();
    for (const auto& [x, y] : painted(surface_))
        EXPECT_TRUE(x == 0 || y == 0 || x == 639 || y == 479) << x << ',' << y;
    EXPECT_EQ(surface_.pixel(0, 0), 15);
    EXPECT_EQ(surface_.cursor(), (TextCursor{7, 9}));
}

TEST_F(SurfaceTest, CharactersReplaceTheirCellAndLinesPaintOverThem) {
    surface_.drawLine({0, 5}, {15, 5}, 12);
    surface_.moveCursor({1, 1});
    surface_.putCharacter('A');
    for (int x = 0; x < 8; ++x) EXPECT_NE(surface_.pixel(x, 5), 12) << x;
    EXPECT_EQ(surface_.pixel(8, 5), 12);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool ink = (pcFont['A'][static_cast<std::size_t>(y)] << x) & 0x80;
            EXPECT_EQ(surface_.pixel(x, y), ink ? 15 : 0);
        }
    surface_.drawLine({0, 8}, {7, 8}, 9);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(surface_.pixel(x, 8), 9);
}

// A cell reads as the character whose glyph its white pixels are, whatever
// the other colours around them; white pixels that are no glyph read as
// nothing.
TEST_F(SurfaceTest, CellsReadAsTheGlyphOfTheirWhitePixels) {
    const int column = 37;
    for (const std::uint8_t code : {std::uint8_t{'F'}, std::uint8_t{'7'}, std::uint8_t{'L'},
                                    std::uint8_t{1}, std::uint8_t{219}, std::uint8_t{0xB0}}) {
        surface_.moveCursor({3, column});
        surface_.putCharacter(code);
        // Every other colour on the glyph's black pixels changes nothing.
        for (int y = 32; y < 48; ++y)
            for (int x = 288; x < 296; ++x)
                if (surface_.pixel(x, y) == 0) {
                    const WorldPoint at{static_cast<double>(x), static_cast<double>(y)};
                    surface_.drawLine(at, at, (x + y) % 14 + 1);
                }
        EXPECT_EQ(cellCharacter(surface_, 3, column), code) << int{code};
    }
    surface_.moveCursor({3, column});
    surface_.putCharacter(' ');
    EXPECT_EQ(cellCharacter(surface_, 3, column), std::uint8_t{' '});
    // Every colour but white is no ink, on every pixel of the cell.
    for (int y = 32; y < 48; ++y)
        for (int x = 288; x < 296; ++x) {
            const WorldPoint at{static_cast<double>(x), static_cast<double>(y)};
            surface_.drawLine(at, at, (x + y) % 15);
        }
    EXPECT_EQ(cellCharacter(surface_, 3, column), std::uint8_t{' '});
    for (int y : {32, 40, 47}) {
        for (int x = 0; x < 8; ++x) {
            surface_.moveCursor({3, column});
            surface_.putCharacter(' ');
            surface_.drawLine({288.0 + x, static_cast<double>(y)},
                              {288.0 + x, static_cast<double>(y)}, colour::white);
            EXPECT_EQ(cellCharacter(surface_, 3, column), std::nullopt) << x << ", " << y;
        }
    }
}

TEST_F(SurfaceTest, ScrollMovesRowsTwoTo29UpAndSparesRow30) {
    for (int y : {0, 16, 463, 464, 479})
        surface_.drawLine({0, static_cast<double>(y)}, {0, static_cast<double>(y)}, y % 15 + 1);
    surface_.scrollTextArea();
    EXPECT_EQ(surface_.pixel(0, 0), 16 % 15 + 1);     // row 16 moved to 0
    EXPECT_EQ(surface_.pixel(0, 447), 463 % 15 + 1);  // row 463 moved to 447
    EXPECT_EQ(surface_.pixel(0, 463), 0);             // rows 448-463 blanked
    EXPECT_EQ(surface_.pixel(0, 464), 464 % 15 + 1);  // row 30 stays
    EXPECT_EQ(surface_.pixel(0, 479), 479 % 15 + 1);
}

TEST_F(SurfaceTest, EnteringTheModeAgainChangesNothing) {
    surface_.drawLine({3, 3}, {30, 30}, 5);
    surface_.setViewPort(1, 1, 638, 478);
    surface_.moveCursor({12, 40});
    const auto before = surface_.raster();
    surface_.setGraphicsMode();
    EXPECT_EQ(surface_.raster(), before);
    EXPECT_EQ(surface_.cursor(), (TextCursor{12, 40}));
    surface_.clearScreen();  // the view port is still set: the frame stays
    EXPECT_EQ(surface_.pixel(0, 0), 0);
    EXPECT_EQ(surface_.cursor(), (TextCursor{12, 40}));
}

TEST(Surface, RefusesWhatItCannotDo) {
    DisplaySurface s;
    EXPECT_FAULT(s.setViewPort(1, 1, 10, 10), FaultKind::IllegalFunctionCall);  // text mode
    EXPECT_FAULT(s.drawLine({0, 0}, {1, 1}), FaultKind::IllegalFunctionCall);
    EXPECT_FAULT(s.locateCursor(26, 1), FaultKind::IllegalFunctionCall);
    s.locateCursor(25, 80);
    s.setGraphicsMode();
    s.locateCursor(30, 80);
    EXPECT_EQ(s.cursor(), (TextCursor{30, 80}));
    EXPECT_FAULT(s.locateCursor(31, 1), FaultKind::IllegalFunctionCall);
    EXPECT_FAULT(s.locateCursor(1, 81), FaultKind::IllegalFunctionCall);
    EXPECT_FAULT(s.locateCursor(0, 1), FaultKind::IllegalFunctionCall);
    EXPECT_FAULT(s.locateCursor(1, 0), FaultKind::IllegalFunctionCall);
    EXPECT_FAULT(s.setViewPort(5, 1, 5, 10), FaultKind::IllegalFunctionCall);
    EXPECT_FAULT(s.setViewPort(0, 0, 640, 10), FaultKind::IllegalFunctionCall);
    EXPECT_FAULT(s.setViewPort(-1, 0, 10, 10), FaultKind::IllegalFunctionCall);
    EXPECT_FAULT(s.setWorldWindow(1, 2, 1, 3), FaultKind::IllegalFunctionCall);
    // An omitted column keeps the current one, a pending column 81 included.
    s.moveCursor({30, 81});
    s.locateCursor(25, std::nullopt);
    EXPECT_EQ(s.cursor(), (TextCursor{25, 81}));
}

TEST(Surface, ModesClearTheScreen) {
    DisplaySurface s;
    s.moveCursor({3, 3});
    s.putCharacter('x');
    s.clearScreen();
    EXPECT_EQ(s.textCell(3, 3), ' ');
    EXPECT_EQ(s.cursor(), (TextCursor{1, 1}));
    s.setGraphicsMode();
    EXPECT_EQ(s.rows(), 30);
    s.drawLine({0, 0}, {639, 0}, 3);
    s.moveCursor({5, 5});
    s.clearScreen();  // no view port set: everything, cursor home
    EXPECT_EQ(s.pixel(0, 0), 0);
    EXPECT_EQ(s.cursor(), (TextCursor{1, 1}));
    s.restoreTextMode();
    EXPECT_EQ(s.mode(), ScreenMode::Text);
    EXPECT_EQ(s.rows(), 25);
}

// The frontends redraw when the version moves: every change moves it, and a
// change that leaves everything as it was may too; reading never does.
TEST(Surface, VersionMovesWithEveryChange) {
    DisplaySurface surface;
    std::uint64_t last = surface.version();
    const auto moved = [&] {
        const bool grew = surface.version() > last;
        last = surface.version();
        return grew;
    };
    surface.putCharacter('x');
    EXPECT_TRUE(moved()) << "a character in text mode";
    surface.moveCursor({2, 81});
    EXPECT_TRUE(moved()) << "the cursor";
    surface.setGraphicsMode();
    EXPECT_TRUE(moved()) << "the mode";
    surface.setViewPort(1, 1, 638, 478);
    surface.setWorldWindow(0, 0, 10, 10);
    surface.drawLine({1, 1}, {9, 9});
    EXPECT_TRUE(moved()) << "a line";
    surface.putCharacter('y');
    EXPECT_TRUE(moved()) << "a character in graphics mode";
    surface.scrollTextArea();
    EXPECT_TRUE(moved()) << "a scroll";
    surface.clearScreen();
    EXPECT_TRUE(moved()) << "a clear";
    (void)surface.pixel(3, 3);
    (void)surface.cursor();
    EXPECT_FALSE(moved()) << "reading";
    surface.restoreTextMode();
    EXPECT_TRUE(moved()) << "back to text";
}

}  // namespace
}  // namespace wavesynth
