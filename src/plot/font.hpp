#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace wavesynth {

// One 8 x 16 character cell: 16 pixel rows from the top, the most
// significant bit the leftmost pixel.
using Glyph = std::array<std::uint8_t, 16>;

// The program's font for all 256 PC character codes, compiled in from
// assets/pc-font-8x16.hex.
extern const std::array<Glyph, 256> pcFont;

// The eight pixels of every glyph row as a mask, 0xFF where a bit is set
// (the most significant bit the first pixel), so that a row is painted in
// one step of eight bytes.
inline constexpr auto glyphRowMasks = [] {
    std::array<std::array<std::uint8_t, 8>, 256> masks{};
    for (unsigned bits = 0; bits < 256; ++bits)
        for (unsigned x = 0; x < 8; ++x) masks[bits][x] = ((bits << x) & 0x80U) != 0 ? 0xFF : 0;
    return masks;
}();

// Paints the glyph of a code into a cell of 8 x 16 colour indices, its top
// row from cell on and each row below it stride pixels further: ink where
// the glyph has a bit set, paper elsewhere. Every picture of a character
// (the graphics screen's, the text screen's, a terminal's) is painted so.
inline void paintGlyph(std::uint8_t* cell, std::size_t stride, std::uint8_t code, std::uint8_t ink,
                       std::uint8_t paper) {
    constexpr std::uint64_t eachByte = 0x0101010101010101U;
    const std::uint64_t inks = eachByte * ink, papers = eachByte * paper;
    for (const std::uint8_t bits : pcFont[code]) {
        std::uint64_t mask;
        std::memcpy(&mask, glyphRowMasks[bits].data(), sizeof mask);
        const std::uint64_t pixels = (inks & mask) | (papers & ~mask);
        std::memcpy(cell, &pixels, sizeof pixels);
        cell += stride;
    }
}

}  // namespace wavesynth
