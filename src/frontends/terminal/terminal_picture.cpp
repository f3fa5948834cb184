#include "frontends/terminal/terminal_picture.hpp"

#include <algorithm>

namespace wavesynth {

namespace {

// Fewer pixels of a line than this in a block leave it dark, so that a line
// just touching a block's corner does not thicken.
constexpr int pixelsToLight = 2;

}  // namespace

CellBlocks cellBlocks(const DisplaySurface& surface, int row, int column) {
    const int left = (column - 1) * DisplaySurface::cellWidth;
    const int top = (row - 1) * DisplaySurface::cellHeight;
    std::array<std::array<int, 16>, cellBlocksAcross * cellBlocksDown> counts{};
    std::array<int, 16> inCell{};
    for (int y = 0; y < DisplaySurface::cellHeight; ++y) {
        for (int x = 0; x < DisplaySurface::cellWidth; ++x) {
            const std::uint8_t c = surface.pixel(left + x, top + y) & 15;
            const int block = (y / cellBlockHeight) * cellBlocksAcross + x / cellBlockWidth;
            ++counts[static_cast<std::size_t>(block)][c];
            ++inCell[c];
        }
    }
    CellBlocks blocks{};
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        int best = 0, bestCount = 0;
        for (int c = 1; c < 16; ++c) {
            const int n = counts[b][static_cast<std::size_t>(c)];
            const int needed = std::min(pixelsToLight, inCell[static_cast<std::size_t>(c)]);
            if (n > 0 && n >= needed && n >= bestCount) {
                best = c;
                bestCount = n;
            }
        }
        blocks[b] = static_cast<std::uint8_t>(best);
    }
    return blocks;
}

}  // namespace wavesynth
