#pragma once

// Clipping and pixel stepping of one line on the raster. Mapped end points
// are 64-bit, so a point millions of pixels away still clips onto the true
// line; the clipping arithmetic is done in 128-bit integers.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace wavesynth {

// To the nearest integer, halves to even. Adding and taking away 2^52 rounds
// in the default rounding mode without the cost of a library call; from
// 2^52 on every double is whole already.
inline double roundHalfEven(double value) {
    constexpr double wholeFrom = 4503599627370496.0;  // 2^52
    if (!(std::fabs(value) < wholeFrom)) return std::isnan(value) ? 0 : value;
    const double shift = std::copysign(wholeFrom, value);
    return (value + shift) - shift;
}

// A distance in pixels from the view origin as a whole pixel, limited to
// +-2^62 so that no conversion overflows and the clipping products stay
// within 128 bits.
inline std::int64_t mapCoordinate(double offset) {
    constexpr double coordinateLimit = 4611686018427387904.0;
    return static_cast<std::int64_t>(
        std::clamp(roundHalfEven(offset), -coordinateLimit, coordinateLimit));
}

struct PixelPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
    friend constexpr bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// Inclusive bounds, all within the raster.
struct ClipRect {
    int left, top, right, bottom;
};

// The part of the segment inside the rectangle, or nothing. The first point
// of the result is the point that comes first after clipping: the first point
// given, unless the first point lay inside and the second had to be moved,
// in which case the two points changed places.
std::optional<std::pair<PixelPoint, PixelPoint>> clipLine(PixelPoint from, PixelPoint to,
                                                          ClipRect clip);

// Paints the clipped line on a raster of the given row stride, one style bit
// per pixel in stepping order from bit 15. A 1 paints the colour, a 0 leaves
// the pixel as it is.
void paintLine(std::uint8_t* raster, int stride, ClipRect clip, PixelPoint from, PixelPoint to,
               std::uint8_t colourIndex, std::uint16_t lineStyle);

}  // namespace wavesynth
