#include "frontends/terminal/terminal_picture.hpp"

#include <algorithm>
#include <array>

namespace wavesynth {

namespace {

// Fewer pixels of a line than this in a block leave it dark, so that a line
// just touching a block's corner does not thicken.
constexpr int pixelsToLight = 2;

// How a symbol parts the blocks: a bit for each block, row by row from the
// top left (bit 0), set where the symbol's foreground is; the inverse is
// the symbol with the other bits set, where the font has one.
struct SymbolShape {
    std::uint8_t mask;
    char32_t glyph;
    char32_t inverse;  // U' ' where there is none
};

// In the order in which a tie is settled.
constexpr std::array<SymbolShape, 9> shapes = {{
    {0xF0, U'▄', U'▀'},
    {0x55, U'▌', U'▐'},
    {0x05, U'▘', U'▟'},
    {0x0A, U'▝', U'▙'},
    {0x50, U'▖', U'▜'},
    {0xA0, U'▗', U'▛'},
    {0xC0, U'▂', U' '},
    {0xFC, U'▆', U' '},
    {0xA5, U'▚', U'▞'},
}};

// The mean colour of the blocks whose bit is set in mask (of count blocks)
// and its squared error over them.
struct Part {
    Rgb mean{};
    int error = 0;
    int brightness = 0;
};

Part partOf(const CellBlocks& blocks, unsigned mask) {
    int count = 0, red = 0, green = 0, blue = 0;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        if ((mask >> b & 1U) == 0) continue;
        const Rgb c = standardPalette[blocks[b]];
        ++count;
        red += c.red;
        green += c.green;
        blue += c.blue;
    }
    Part part;
    if (count == 0) return part;
    const auto mean = [count](int sum) { return static_cast<std::uint8_t>((sum + count / 2) / count); };
    part.mean = {mean(red), mean(green), mean(blue)};
    part.brightness = part.mean.red + part.mean.green + part.mean.blue;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        if ((mask >> b & 1U) == 0) continue;
        const Rgb c = standardPalette[blocks[b]];
        const int dr = c.red - part.mean.red, dg = c.green - part.mean.green,
                  db = c.blue - part.mean.blue;
        part.error += dr * dr + dg * dg + db * db;
    }
    return part;
}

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

BlockSymbol blockSymbol(const CellBlocks& blocks) {
    const Part whole = partOf(blocks, 0xFF);
    BlockSymbol best{U' ', whole.mean, whole.mean};
    int bestError = whole.error;
    for (const SymbolShape& shape : shapes) {
        if (bestError == 0) break;
        const Part in = partOf(blocks, shape.mask);
        const Part out = partOf(blocks, ~shape.mask & 0xFFU);
        if (in.error + out.error >= bestError) continue;
        bestError = in.error + out.error;
        if (shape.inverse != U' ' && out.brightness > in.brightness) {
            best = {shape.inverse, out.mean, in.mean};
        } else {
            best = {shape.glyph, in.mean, out.mean};
        }
    }
    return best;
}

}  // namespace wavesynth
