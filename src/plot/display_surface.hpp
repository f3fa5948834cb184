#pragma once

// The one screen the program prints and draws on, held in memory: a text
// screen of 80 x 25 cells at start and exit, and while the graph is shown a
// 640 x 480 raster of colour indices with an 80 x 30 grid of 8 x 16 text
// cells laid over it. Frontends show it; nothing here knows how.

#include <array>
#include <cstdint>
#include <optional>

#include "model/numbers.hpp"
#include "plot/line_drawing.hpp"

namespace wavesynth {

enum class ScreenMode { Text, Graphics };

// Row and column, counted from 1. The column is 81 while a wrap is pending
// after a character was written in column 80.
struct TextCursor {
    int row = 1;
    int column = 1;
    friend constexpr bool operator==(const TextCursor&, const TextCursor&) = default;
};

// A point of a line: world coordinates while a window is set, otherwise
// pixels counted from the view origin.
struct WorldPoint {
    double x = 0;
    double y = 0;
};

struct Rgb {
    std::uint8_t red, green, blue;
};

// The 16 standard colours, by index.
extern const std::array<Rgb, 16> standardPalette;
// The same colours as 48 bytes, the red, green and blue of each in index
// order, as a PNG's palette chunk and the page take them.
extern const std::array<std::uint8_t, 48> standardPaletteRgb;

namespace colour {
inline constexpr int black = 0;
inline constexpr int green = 2;
inline constexpr int lightGrey = 7;
inline constexpr int lightRed = 12;
inline constexpr int white = 15;
}  // namespace colour

namespace style {
inline constexpr std::uint16_t solid = 0xFFFF;
inline constexpr std::uint16_t dotted = 0x8000;  // one pixel in sixteen
inline constexpr std::uint16_t dashed = 0xF0F0;  // four painted, four skipped
}  // namespace style

class DisplaySurface {
public:
    static constexpr int width = 640;
    static constexpr int height = 480;
    static constexpr int columns = 80;
    static constexpr int textRows = 25;
    static constexpr int graphicsRows = 30;
    static constexpr int cellWidth = 8;
    static constexpr int cellHeight = 16;

    using Raster = std::array<std::uint8_t, width * height>;

    DisplaySurface();

    ScreenMode mode() const { return mode_; }
    int rows() const { return mode_ == ScreenMode::Text ? textRows : graphicsRows; }
    TextCursor cursor() const { return cursor_; }
    const Raster& raster() const { return raster_; }
    std::uint8_t pixel(int x, int y) const {
        return raster_[static_cast<std::size_t>(y * width + x)];
    }
    // The character in a cell of the text screen (text mode only; in the
    // graphics mode the characters are pixels of the raster).
    std::uint8_t textCell(int row, int column) const {
        return cells_[static_cast<std::size_t>((row - 1) * columns + column - 1)];
    }
    // Grows with every change to the raster, the cells, the mode or the
    // cursor, so that a frontend redraws only when something changed.
    std::uint64_t version() const { return version_; }

    void setGraphicsMode();
    void restoreTextMode();
    void clearScreen();
    void setViewPort(int x1, int y1, int x2, int y2);
    void setWorldWindow(double x1, double y1, double x2, double y2);
    void drawLine(WorldPoint from, WorldPoint to, int colourIndex = colour::white,
                  std::uint16_t lineStyle = style::solid);
    // Where a world coordinate lands on the raster (it may lie far outside):
    // drawLine(a, b) is drawPixelLine({pixelX(a.x), pixelY(a.y)}, {pixelX(b.x),
    // pixelY(b.y)}), for lines that share their points to map each point once.
    std::int64_t pixelX(double x) const {
        return viewPort_.left +
               mapCoordinate(window_.set ? (x - window_.xMin) * window_.scaleX : x);
    }
    std::int64_t pixelY(double y) const {
        return viewPort_.top + mapCoordinate(window_.set ? (window_.yMax - y) * window_.scaleY : y);
    }
    void drawPixelLine(PixelPoint from, PixelPoint to, int colourIndex,
                       std::uint16_t lineStyle = style::solid);
    // Moves the text cursor; an omitted row or column keeps the current one.
    // A given row outside 1..rows() or column outside 1..80 is refused.
    void locateCursor(std::optional<int> row, std::optional<int> column);
    // The console's own cursor moves, which may reach the pending column 81.
    void moveCursor(TextCursor to);
    void putCharacter(std::uint8_t code);
    void scrollTextArea();

private:
    struct ViewPort {
        int left = 0, top = 0, right = width - 1, bottom = height - 1;
        bool set = false;
    };
    struct WorldWindow {
        double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        double scaleX = 0, scaleY = 0;
        bool set = false;
    };

    void requireGraphics() const;
    void refitWindow();
    // Everything as at the start (blank cells, a black raster, the cursor
    // home, no view port or window), in the mode given.
    void resetScreen(ScreenMode mode);

    ScreenMode mode_ = ScreenMode::Text;
    TextCursor cursor_;
    ViewPort viewPort_;
    WorldWindow window_;
    Raster raster_{};
    std::array<std::uint8_t, columns * graphicsRows> cells_{};
    std::uint64_t version_ = 0;
};

}  // namespace wavesynth
