#pragma once

// A graphics-mode cell as a terminal can show it without pixels: its 8 x 16
// pixels reduced to 2 x 4 blocks of 4 x 4, each the colour that stands out in
// it. Averaging the pixels instead would turn a one-pixel line into a dim
// smear and a lone grid dot into nothing; here every line keeps its colour,
// a dot stays a dot, and a dashed line keeps its gaps wherever a gap fills
// a block.

#include <array>
#include <cstdint>

#include "plot/display_surface.hpp"

namespace wavesynth {

inline constexpr int cellBlocksAcross = 2;
inline constexpr int cellBlocksDown = 4;
inline constexpr int cellBlockWidth = DisplaySurface::cellWidth / cellBlocksAcross;
inline constexpr int cellBlockHeight = DisplaySurface::cellHeight / cellBlocksDown;

// Colour indices of the blocks, row by row from the top left.
using CellBlocks = std::array<std::uint8_t, cellBlocksAcross * cellBlocksDown>;

// The blocks of a cell (row and column from 1). A block takes the colour
// other than black with most pixels in it, of those with at least two
// there; a colour with a single pixel in the whole cell counts with that
// one. A tie goes to the higher (brighter) colour index.
CellBlocks cellBlocks(const DisplaySurface& surface, int row, int column);

// A cell's blocks as one block symbol in two colours, from the cell alone.
// The symbols are the space, the halves, the quadrants and the lower
// quarter and three quarters (U+2580-U+259F), each of which parts the 2 x 4
// blocks in two; the one chosen parts them with the least squared error
// when each part takes the mean colour of its blocks, the first of these
// where several do as well: the space, the halves, the quadrants, the
// quarters, the diagonals. So a block finer than the symbols comes out
// dimmer, as a thinner line looks, and a lone dot is a quadrant. Of a
// symbol and its inverse, the one whose foreground is the brighter part is
// taken; a space has its colour in both.
struct BlockSymbol {
    char32_t glyph = U' ';
    Rgb foreground{};
    Rgb background{};
};
BlockSymbol blockSymbol(const CellBlocks& blocks);

}  // namespace wavesynth
