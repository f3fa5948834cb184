#include "frontends/terminal/block_symbols.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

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

// The sums of the blocks' colour levels, of those whose bit is set in a
// mask, and how many they are.
struct Sums {
    int count = 0;
    int red = 0, green = 0, blue = 0;
    // The levels' sums squared and added. Over the count, that is what the
    // part's squared error falls short of its blocks' squared levels, so
    // the symbol with the least error is the one whose two parts make it
    // largest.
    std::int64_t squares() const {
        return std::int64_t{red} * red + std::int64_t{green} * green + std::int64_t{blue} * blue;
    }
    Rgb mean() const {
        const auto level = [this](int sum) {
            return static_cast<std::uint8_t>((sum + count / 2) / count);
        };
        return {level(red), level(green), level(blue)};
    }
    int brightness() const { return red + green + blue; }  // over the count
};

}  // namespace

CellBlocks cellBlocks(const DisplaySurface& surface, int row, int column) {
    static_assert(DisplaySurface::cellWidth == 8);
    const std::uint8_t* cell =
        surface.raster().data() +
        static_cast<std::size_t>((row - 1) * DisplaySurface::cellHeight * DisplaySurface::width +
                                 (column - 1) * DisplaySurface::cellWidth);
    // Most cells of a graph are black, or nearly: eight pixels a load.
    constexpr std::uint64_t lowNibbles = 0x0F0F0F0F0F0F0F0FU;
    std::uint64_t ink = 0;
    for (int y = 0; y < DisplaySurface::cellHeight; ++y) {
        std::uint64_t eight;
        std::memcpy(&eight, cell + y * DisplaySurface::width, sizeof eight);
        ink |= eight;
    }
    if ((ink & lowNibbles) == 0) return {};
    std::array<std::array<std::uint8_t, 16>, cellBlocksAcross * cellBlocksDown> counts{};
    std::array<int, 16> inCell{};
    for (int y = 0; y < DisplaySurface::cellHeight; ++y) {
        const std::uint8_t* line = cell + y * DisplaySurface::width;
        const int blockRow = (y / cellBlockHeight) * cellBlocksAcross;
        for (int x = 0; x < DisplaySurface::cellWidth; ++x) {
            const std::uint8_t c = line[x] & 15;
            ++counts[static_cast<std::size_t>(blockRow + x / cellBlockWidth)][c];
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
    Sums all;
    all.count = static_cast<int>(blocks.size());
    bool uniform = true;
    for (const std::uint8_t b : blocks) {
        const Rgb c = standardPalette[b];
        all.red += c.red;
        all.green += c.green;
        all.blue += c.blue;
        uniform = uniform && b == blocks[0];
    }
    const Rgb whole = standardPalette[blocks[0]];
    if (uniform) return {U' ', whole, whole};
    // Each part's squares over its count, summed: a / b against c / d as
    // a * d against c * b (all of them below 2^40).
    std::int64_t bestValue = -1, bestCount = 1;
    BlockSymbol best;
    for (const SymbolShape& shape : shapes) {
        Sums in;
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            if ((shape.mask >> b & 1U) == 0) continue;
            const Rgb c = standardPalette[blocks[b]];
            ++in.count;
            in.red += c.red;
            in.green += c.green;
            in.blue += c.blue;
        }
        const Sums out{all.count - in.count, all.red - in.red, all.green - in.green,
                       all.blue - in.blue};
        const std::int64_t value = in.squares() * out.count + out.squares() * in.count;
        const std::int64_t count = std::int64_t{in.count} * out.count;
        if (value * bestCount <= bestValue * count) continue;
        bestValue = value;
        bestCount = count;
        const bool outBrighter = out.brightness() * in.count > in.brightness() * out.count;
        if (shape.inverse != U' ' && outBrighter) {
            best = {shape.inverse, out.mean(), in.mean()};
        } else {
            best = {shape.glyph, in.mean(), out.mean()};
        }
    }
    return best;
}

}  // namespace wavesynth
