#include "plot/screen_picture.hpp"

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

}  // namespace

std::optional<std::uint8_t> cellCharacter(const DisplaySurface& surface, int row, int column) {
    Glyph ink{};
    bool any = false;
    for (int y = 0; y < DisplaySurface::cellHeight; ++y) {
        unsigned bits = 0;
        for (int x = 0; x < DisplaySurface::cellWidth; ++x) {
            const bool lit = surface.pixel((column - 1) * DisplaySurface::cellWidth + x,
                                           (row - 1) * DisplaySurface::cellHeight + y) ==
                             colour::white;
            bits = (bits << 1) | (lit ? 1U : 0U);
        }
        ink[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(bits);
        any = any || bits != 0;
    }
    if (!any) return std::uint8_t{' '};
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
            const Glyph& glyph = pcFont[surface.textCell(row, column)];
            for (int y = 0; y < DisplaySurface::cellHeight; ++y) {
                for (int x = 0; x < DisplaySurface::cellWidth; ++x) {
                    if (((glyph[static_cast<std::size_t>(y)] << x) & 0x80) == 0) continue;
                    const int px = (column - 1) * DisplaySurface::cellWidth + x;
                    const int py = (row - 1) * DisplaySurface::cellHeight + y;
                    image.pixels[static_cast<std::size_t>(py * image.width + px)] = colour::lightGrey;
                }
            }
        }
    }
    return image;
}

}  // namespace wavesynth
