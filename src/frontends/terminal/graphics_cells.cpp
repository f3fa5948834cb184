/*
 * Turns the graphics raster into terminal cells, redoing only those whose pixels differ from the
 * copy kept at the last update. Each changed cell is tried as a character first and falls back to
 * a block symbol. The copy is replaced once all cells are done.
 */
#include "frontends/terminal/graphics_cells.hpp"

#include <cstring>

#include "frontends/terminal/block_symbols.hpp"
#include "pc/charset.hpp"
#include "plot/screen_picture.hpp"

namespace wavesynth {

namespace {

constexpr int columns = DisplaySurface::columns;
constexpr int rows = DisplaySurface::graphicsRows;

// Row and column count from 0; before must be empty or as large as the surface's raster.
bool sameCellPixels(const std::vector<std::uint8_t>& before, const DisplaySurface& surface, int row,
                    int column) {
    // No copy yet, so the first update makes every cell.
    if (before.empty()) return false;
    for (int y = 0; y < DisplaySurface::cellHeight; ++y) {
        // Row 1, column 2 starts 16 lines down and 16 pixels in.
        const auto offset = static_cast<std::size_t>((row * DisplaySurface::cellHeight + y) *
                                                         DisplaySurface::width +
                                                     column * DisplaySurface::cellWidth);
        if (std::memcmp(before.data() + offset, surface.raster().data() + offset,
                        DisplaySurface::cellWidth) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

GraphicsCells::GraphicsCells(ColourDepth depth)
    : depth_(depth), cells_(static_cast<std::size_t>(columns * rows)) {}

void GraphicsCells::update(const DisplaySurface& surface) {
    const std::uint32_t black = terminalColour(standardPalette[colour::black], depth_);
    const std::uint32_t white = terminalColour(standardPalette[colour::white], depth_);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Skipping holds only while a cell depends on nothing but its own pixels and the fixed
            // depth_.
            if (sameCellPixels(raster_, surface, row, column)) continue;
            TerminalCell& cell = cells_[static_cast<std::size_t>(row * columns + column)];
            // These calls count cells from 1, hence the + 1.
            const auto code = cellCharacter(surface, row + 1, column + 1);
            // A space goes on to the block symbols, which give a uniform cell its own colour.
            if (code && *code != ' ') {
                cell = {unicodeOf(*code), white, black};
                continue;
            }
            const BlockSymbol symbol = blockSymbol(cellBlocks(surface, row + 1, column + 1));
            cell = {symbol.glyph, terminalColour(symbol.foreground, depth_),
                    terminalColour(symbol.background, depth_)};
        }
    }
    // Must follow the loop, which compares against the old pixels.
    raster_.assign(surface.raster().begin(), surface.raster().end());
}

}  // namespace wavesynth
