#pragma once

#include <memory>
#include <vector>

#include "frontends/terminal/terminal_frame.hpp"
#include "plot/display_surface.hpp"

namespace wavesynth {

// The 80 x 30 cells of the graphics screen as terminal cells: a cell that
// holds a character (as the headless runner reads it) is that character in
// white on black; any other is a picture of its pixels in block symbols,
// chosen by libchafa from the cell's reduced blocks.
class GraphicsCells {
public:
    explicit GraphicsCells(ColourDepth depth);
    ~GraphicsCells();
    GraphicsCells(const GraphicsCells&) = delete;
    GraphicsCells& operator=(const GraphicsCells&) = delete;

    // Brings the cells up to date with the raster. Only cells whose pixels
    // changed are looked at again, and the pictures are made again only
    // when one of those is a picture (typing a reply changes characters).
    void update(const DisplaySurface& surface);
    // Row and column from 0.
    const TerminalCell& at(int row, int column) const {
        return cells_[static_cast<std::size_t>(row * DisplaySurface::columns + column)];
    }

private:
    struct Chafa;

    void drawPictures(const DisplaySurface& surface);

    ColourDepth depth_;
    std::unique_ptr<Chafa> chafa_;
    std::vector<TerminalCell> cells_;
    std::vector<bool> isCharacter_;
    std::vector<std::uint8_t> raster_;  // the pixels the cells show
    std::vector<std::uint8_t> image_;   // the reduced picture handed to libchafa
};

}  // namespace wavesynth
