#pragma once

#include <vector>

#include "frontends/terminal/terminal_frame.hpp"
#include "plot/display_surface.hpp"

namespace wavesynth {

// The 80 x 30 cells of the graphics screen as terminal cells: a cell that
// holds a character (as the headless runner reads it) is that character in
// white on black; any other is a picture of its pixels in a block symbol,
// chosen from that cell's reduced blocks alone (blockSymbol).
class GraphicsCells {
public:
    explicit GraphicsCells(ColourDepth depth);

    // Brings the cells up to date with the raster: only the cells whose
    // pixels changed are made again.
    void update(const DisplaySurface& surface);
    // Row and column from 0.
    const TerminalCell& at(int row, int column) const {
        return cells_[static_cast<std::size_t>(row * DisplaySurface::columns + column)];
    }

private:
    ColourDepth depth_;
    std::vector<TerminalCell> cells_;
    std::vector<std::uint8_t> raster_;  // the pixels the cells show
};

}  // namespace wavesynth
