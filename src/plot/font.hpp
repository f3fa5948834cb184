#pragma once

#include <array>
#include <cstdint>

namespace wavesynth {

// One 8 x 16 character cell: 16 pixel rows from the top, the most
// significant bit the leftmost pixel.
using Glyph = std::array<std::uint8_t, 16>;

// The program's font for all 256 PC character codes, compiled in from
// assets/pc-font-8x16.hex.
extern const std::array<Glyph, 256> pcFont;

}  // namespace wavesynth
