#pragma once

// The screen as a person sees it, shared by every frontend: the picture's
// pixels, and the character each cell shows.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plot/display_surface.hpp"

namespace wavesynth {

// The PC code shown in a graphics-mode cell: the code whose glyph's pixels
// are exactly the cell's colour-15 pixels (the lowest other than 0 where
// glyphs coincide), 32 for a cell with none, nothing when no glyph matches.
std::optional<std::uint8_t> cellCharacter(const DisplaySurface& surface, int row, int column);

// One line per text row, each 80 characters and a line feed, in UTF-8.
std::string screenText(const DisplaySurface& surface);

// The picture: the raster in the graphics mode, the text cells drawn with
// the font in colour 7 on 0 (640 x 400) in the text mode.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // colour indices, row by row
};
IndexedImage screenImage(const DisplaySurface& surface);

// The image with every pixel a square of factor x factor pixels (nearest
// neighbour), for pictures on today's screens; a factor below 2 leaves it as
// it is.
IndexedImage magnified(IndexedImage image, int factor);

}  // namespace wavesynth
