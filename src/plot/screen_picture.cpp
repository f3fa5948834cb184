#include "plot/screen_picture.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>

#include "pc/charset.hpp"
#include "plot/font.hpp"

namespace wavesynth {

namespace {

const std::map<Glyph, std::uint8_t>& glyphCodes() {
    static const auto codes = [] {
        std::map<Glyph, std::uint8_t> map;
        for (int code = 255; code >= 1; --code)
            map[pcFont[static_cast<std::size_t>(code)]] = static_cast<std::uint8_t>(code);
        return map;
    }();
    return codes;
}

// The eight pixels from there that are white, the first as the highest bit:
// the pixels taken eight at a time, each white one marked by a zero byte
// of pixels ^ white, and the marks gathered into one byte by a multiply.
unsigned whiteBits(const std::uint8_t* pixels) {
    std::uint64_t eight = 0;  // the first pixel in the lowest byte
    for (int x = 7; x >= 0; --x) eight = (eight << 8) | pixels[x];
    constexpr std::uint64_t ones = 0x0101010101010101U;
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FU;
    const std::uint64_t diff = eight ^ (ones * colour::white);
    const std::uint64_t zero = ~(((diff & low7) + low7) | diff | low7);  // 0x80 where 0
    return static_cast<unsigned>(((zero >> 7) * 0x8040201008040201U) >> 56);
}

// Whether any pixel of the cell from there is white. White is the highest of
// the 16 colours, the one that carries into the fifth bit when one is added:
// eight pixels take one addition, and none carries into the next.
bool anyWhite(const std::uint8_t* cell) {
    static_assert(colour::white == 15);
    constexpr std::uint64_t ones = 0x0101010101010101U;
    std::uint64_t carries = 0;
    for (int y = 0; y < DisplaySurface::cellHeight; ++y, cell += DisplaySurface::width) {
        std::uint64_t eight;
        std::memcpy(&eight, cell, sizeof eight);
        carries |= eight + ones;
    }
    return (carries & (ones * 0x10)) != 0;
}

}  // namespace

std::optional<std::uint8_t> cellCharacter(const DisplaySurface& surface, int row, int column) {
    static_assert(DisplaySurface::cellWidth == 8);
    const std::uint8_t* cell = &surface.raster()[static_cast<std::size_t>(
        (row - 1) * DisplaySurface::cellHeight * DisplaySurface::width +
        (column - 1) * DisplaySurface::cellWidth)];
    // Most cells of a graph show no white at all.
    if (!anyWhite(cell)) return std::uint8_t{' '};
    Glyph ink{};
    for (int y = 0; y < DisplaySurface::cellHeight; ++y, cell += DisplaySurface::width)
        ink[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(whiteBits(cell));
    const auto& codes = glyphCodes();
    const auto found = codes.find(ink);
    if (found == codes.end()) return std::nullopt;
    return found->second;
}

std::string screenText(const DisplaySurface& surface) {
    std::string text;
    for (int row = 1; row <= surface.rows(); ++row) {
        for (int column = 1; column <= DisplaySurface::columns; ++column) {
            if (surface.mode() == ScreenMode::Text) {
                appendUtf8(text, unicodeOf(surface.textCell(row, column)));
            } else if (const auto code = cellCharacter(surface, row, column)) {
                appendUtf8(text, unicodeOf(*code));
            } else {
                appendUtf8(text, U'\uFFFD');
            }
        }
        text += '\n';
    }
    return text;
}

IndexedImage screenImage(const DisplaySurface& surface) {
    IndexedImage image;
    image.width = DisplaySurface::width;
    if (surface.mode() == ScreenMode::Graphics) {
        image.height = DisplaySurface::height;
        image.pixels.assign(surface.raster().begin(), surface.raster().end());
        return image;
    }
    image.height = DisplaySurface::textRows * DisplaySurface::cellHeight;
    image.pixels.assign(static_cast<std::size_t>(image.width * image.height), colour::black);
    for (int row = 1; row <= DisplaySurface::textRows; ++row) {
        for (int column = 1; column <= DisplaySurface::columns; ++column) {
            const int top = (row - 1) * DisplaySurface::cellHeight;
            const int left = (column - 1) * DisplaySurface::cellWidth;
            paintGlyph(&image.pixels[static_cast<std::size_t>(top * image.width + left)],
                       static_cast<std::size_t>(image.width), surface.textCell(row, column),
                       colour::lightGrey, colour::black);
        }
    }
    return image;
}

IndexedImage magnified(IndexedImage image, int factor) {
    if (factor <= 1) return image;
    IndexedImage out;
    out.width = image.width * factor;
    out.height = image.height * factor;
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < image.height; ++y) {
        const auto from = image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width;
        const auto first = out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * factor * out.width;
        for (int x = 0; x < image.width; ++x) std::fill_n(first + x * factor, factor, from[x]);
        // The other rows of the square are copies of the first.
        for (int copy = 1; copy < factor; ++copy)
            std::copy_n(first, out.width, first + static_cast<std::ptrdiff_t>(copy) * out.width);
    }
    return out;
}

}  // namespace wavesynth
