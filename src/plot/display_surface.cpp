/*
 * Keeps the screen's state in two stores, character cells for the text mode and colour indices for
 * the graphics mode, and the current mode decides which one printing, clearing and scrolling work
 * on. Lines need the graphics mode: drawLine maps world points through the window and view port to
 * pixels, and drawPixelLine paints them. A mode reset drops the view port and window, so they have
 * to be set after setGraphicsMode. Methods that change what is shown or move the cursor raise
 * version_, while setting a view port or window leaves it alone.
 */
#include "plot/display_surface.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "plot/font.hpp"
#include "plot/line_drawing.hpp"

namespace wavesynth {

namespace {

// clang-format off
constexpr std::array<Rgb, 16> colours = {{
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
}};
// clang-format on

constexpr std::uint8_t blank = ' ';

}  // namespace

constinit const std::array<Rgb, 16> standardPalette = colours;

// Flattened from the same colour table, so the two palettes cannot drift apart. Colour 6, for
// example, takes bytes 18 to 20: 170, 85, 0.
constinit const std::array<std::uint8_t, 48> standardPaletteRgb = [] {
    std::array<std::uint8_t, 48> rgb{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        rgb[3 * i] = colours[i].red;
        rgb[3 * i + 1] = colours[i].green;
        rgb[3 * i + 2] = colours[i].blue;
    }
    return rgb;
}();

DisplaySurface::DisplaySurface() { cells_.fill(blank); }

void DisplaySurface::requireGraphics() const {
    if (mode_ != ScreenMode::Graphics) raiseFault(FaultKind::IllegalFunctionCall);
}

// The version goes on counting rather than restarting, since a frontend holding an older number
// could otherwise miss the change.
void DisplaySurface::resetScreen(ScreenMode mode) {
    mode_ = mode;
    cells_.fill(blank);
    raster_.fill(colour::black);
    cursor_ = {};
    viewPort_ = {};
    window_ = {};
    ++version_;
}

// A repeated call keeps the picture, view port and window; restoreTextMode, by contrast, resets
// even when the text mode is already on.
void DisplaySurface::setGraphicsMode() {
    if (mode_ == ScreenMode::Graphics) return;
    resetScreen(ScreenMode::Graphics);
}

void DisplaySurface::restoreTextMode() { resetScreen(ScreenMode::Text); }

// With a view port set, only its pixels are blackened and the cursor stays where it is; the other
// two cases send the cursor home. The view port and window themselves survive.
void DisplaySurface::clearScreen() {
    if (mode_ == ScreenMode::Text) {
        cells_.fill(blank);
        cursor_ = {};
    } else if (viewPort_.set) {
        // Both edges belong to the view port, hence the + 1: left 10 and right 19 make 10 pixels.
        const auto rowLength = static_cast<std::size_t>(viewPort_.right - viewPort_.left + 1);
        for (int y = viewPort_.top; y <= viewPort_.bottom; ++y)
            std::fill_n(&raster_[static_cast<std::size_t>(y * width + viewPort_.left)], rowLength,
                        colour::black);
    } else {
        raster_.fill(colour::black);
        cursor_ = {};
    }
    ++version_;
}

void DisplaySurface::setViewPort(int x1, int y1, int x2, int y2) {
    requireGraphics();
    const auto onScreen = [](int v, int limit) { return v >= 0 && v < limit; };
    if (x1 == x2 || y1 == y2 || !onScreen(x1, width) || !onScreen(x2, width) ||
        !onScreen(y1, height) || !onScreen(y2, height))
        raiseFault(FaultKind::IllegalFunctionCall);
    // Corners may come in any order; sorting them gives clearScreen and refitWindow left < right
    // and top < bottom.
    viewPort_ = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), true};
    // The window's scale depends on the view port's size, so a window set earlier must be fitted
    // again.
    refitWindow();
}

void DisplaySurface::setWorldWindow(double x1, double y1, double x2, double y2) {
    requireGraphics();
    // Equal bounds would make refitWindow divide by zero.
    if (x1 == x2 || y1 == y2) raiseFault(FaultKind::IllegalFunctionCall);
    window_.xMin = std::min(x1, x2);
    window_.xMax = std::max(x1, x2);
    window_.yMin = std::min(y1, y2);
    window_.yMax = std::max(y1, y2);
    window_.set = true;
    refitWindow();
}

// Scales by the distance between the edge pixels, so that the window's bounds fall on the edges
// themselves: x from 0 to 10 over pixels 0 to 639 gives 63.9 per unit, and 10 maps to 639.
void DisplaySurface::refitWindow() {
    if (!window_.set) return;
    window_.scaleX = (viewPort_.right - viewPort_.left) / (window_.xMax - window_.xMin);
    window_.scaleY = (viewPort_.bottom - viewPort_.top) / (window_.yMax - window_.yMin);
}

void DisplaySurface::drawPixelLine(PixelPoint from, PixelPoint to, int colourIndex,
                                   std::uint16_t lineStyle) {
    requireGraphics();
    // Only the low byte counts, and what exceeds 15 becomes 15: 16 and -1 both paint white, while
    // 256 paints black.
    const unsigned low = static_cast<unsigned>(colourIndex) & 0xFFU;
    const auto paint = static_cast<std::uint8_t>(std::min(low, 15U));
    paintLine(raster_.data(), width,
              {viewPort_.left, viewPort_.top, viewPort_.right, viewPort_.bottom}, from, to, paint,
              lineStyle);
    ++version_;
}

void DisplaySurface::drawLine(WorldPoint from, WorldPoint to, int colourIndex,
                              std::uint16_t lineStyle) {
    drawPixelLine({pixelX(from.x), pixelY(from.y)}, {pixelX(to.x), pixelY(to.y)}, colourIndex,
                  lineStyle);
}

// Both values are checked before the cursor moves, so a good row is not applied alongside a bad
// column. An omitted column keeps even a pending 81.
void DisplaySurface::locateCursor(std::optional<int> row, std::optional<int> column) {
    if (row && (*row < 1 || *row > rows())) raiseFault(FaultKind::IllegalFunctionCall);
    if (column && (*column < 1 || *column > columns)) raiseFault(FaultKind::IllegalFunctionCall);
    moveCursor({row.value_or(cursor_.row), column.value_or(cursor_.column)});
}

void DisplaySurface::moveCursor(TextCursor to) {
    cursor_ = to;
    ++version_;
}

void DisplaySurface::putCharacter(std::uint8_t code) {
    const int row = cursor_.row;
    // In the pending column 81 the character goes to column 80; unclamped, it would land in the
    // first cell of the next row. The cursor is not advanced here, so that is left to the caller.
    const int column = std::min(cursor_.column, static_cast<int>(columns));
    if (mode_ == ScreenMode::Text) {
        cells_[static_cast<std::size_t>((row - 1) * columns + column - 1)] = code;
    } else {
        // Points at the cell's top left pixel: row 2, column 3 gives 16 * 640 + 16 = 10256. The
        // view port plays no part.
        paintGlyph(&raster_[static_cast<std::size_t>((row - 1) * cellHeight * width +
                                                     (column - 1) * cellWidth)],
                   width, code, colour::white, colour::black);
    }
    ++version_;
}

void DisplaySurface::scrollTextArea() {
    // The bottom row stays put: in the text mode rows 2 to 24 move up one, row 24 is blanked and
    // row 25 is untouched.
    const int lastScrolling = rows() - 1;
    if (mode_ == ScreenMode::Text) {
        auto* cells = cells_.data();
        std::memmove(cells, cells + columns,
                     static_cast<std::size_t>((lastScrolling - 1) * columns));
        std::fill_n(cells + (lastScrolling - 1) * columns, columns, blank);
    } else {
        constexpr std::size_t rowBytes = static_cast<std::size_t>(cellHeight) * width;
        auto* pixels = raster_.data();
        // Source and destination overlap, which memmove allows and memcpy does not. Whatever is
        // drawn in these rows moves along with the text.
        std::memmove(pixels, pixels + rowBytes,
                     static_cast<std::size_t>(lastScrolling - 1) * rowBytes);
        std::fill_n(pixels + static_cast<std::size_t>(lastScrolling - 1) * rowBytes, rowBytes,
                    colour::black);
    }
    ++version_;
}

}  // namespace wavesynth
