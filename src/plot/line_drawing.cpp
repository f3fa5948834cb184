#include "plot/line_drawing.hpp"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace wavesynth {

namespace {

__extension__ typedef __int128 Wide;
__extension__ typedef unsigned __int128 WideMagnitude;

enum OutCode : unsigned { inside = 0, leftOf = 1, rightOf = 2, above = 4, below = 8 };

unsigned outCode(PixelPoint p, ClipRect clip) {
    unsigned code = inside;
    if (p.x < clip.left) code |= leftOf;
    if (p.x > clip.right) code |= rightOf;
    if (p.y < clip.top) code |= above;
    if (p.y > clip.bottom) code |= below;
    return code;
}

// numerator / denominator rounded to the nearest integer, halves away from
// zero. The magnitudes stay below 2^127, so twice the numerator fits the
// unsigned 128-bit type.
Wide roundedQuotient(Wide numerator, Wide denominator) {
    const bool negative = (numerator < 0) != (denominator < 0);
    const auto n = static_cast<WideMagnitude>(numerator < 0 ? -numerator : numerator);
    const auto d = static_cast<WideMagnitude>(denominator < 0 ? -denominator : denominator);
    const auto q = static_cast<Wide>((2 * n + d) / (2 * d));
    return negative ? -q : q;
}

// Moves p onto the first edge its code names, along the line to other. The
// other point lies on the far side of that edge, so the result lies between
// the two points and stays within 64 bits. The differences are taken in 128
// bits: two points near opposite ends of the 64-bit range are further apart
// than 64 bits hold.
PixelPoint moveOntoEdge(PixelPoint p, unsigned code, PixelPoint other, ClipRect clip) {
    if (code & (leftOf | rightOf)) {
        const std::int64_t edge = (code & leftOf) ? clip.left : clip.right;
        const Wide y = Wide{p.y} + roundedQuotient((Wide{other.y} - p.y) * (Wide{edge} - p.x),
                                                   Wide{other.x} - p.x);
        return {edge, static_cast<std::int64_t>(y)};
    }
    const std::int64_t edge = (code & above) ? clip.top : clip.bottom;
    const Wide x = Wide{p.x} +
                   roundedQuotient((Wide{other.x} - p.x) * (Wide{edge} - p.y), Wide{other.y} - p.y);
    return {static_cast<std::int64_t>(x), edge};
}

}  // namespace

std::optional<std::pair<PixelPoint, PixelPoint>> clipLine(PixelPoint from, PixelPoint to,
                                                          ClipRect clip) {
    PixelPoint a = from;
    PixelPoint b = to;
    // Each pass puts one point on an edge it was outside of; four edges for
    // each of two points bound the passes.
    for (int pass = 0; pass < 16; ++pass) {
        unsigned codeA = outCode(a, clip);
        const unsigned codeB = outCode(b, clip);
        if ((codeA | codeB) == inside) return std::pair{a, b};
        if (codeA & codeB) return std::nullopt;
        if (codeA == inside) {
            std::swap(a, b);
            codeA = codeB;
        }
        a = moveOntoEdge(a, codeA, b, clip);
    }
    return std::nullopt;
}

void paintLine(std::uint8_t* raster, int stride, ClipRect clip, PixelPoint from, PixelPoint to,
               std::uint8_t colourIndex, std::uint16_t lineStyle) {
    // Most lines lie inside: they need no clipping.
    const auto inside = [&clip](PixelPoint p) {
        return p.x >= clip.left && p.x <= clip.right && p.y >= clip.top && p.y <= clip.bottom;
    };
    PixelPoint start = from;
    PixelPoint finish = to;
    if (!inside(from) || !inside(to)) {
        const auto clipped = clipLine(from, to, clip);
        if (!clipped) return;
        std::tie(start, finish) = *clipped;
    }
    if (finish.x < start.x) std::swap(start, finish);

    // Within the clip rectangle from here on: plain ints, no checks.
    const int dx = static_cast<int>(finish.x - start.x);
    const int dy = static_cast<int>(finish.y - start.y);
    const int ady = std::abs(dy);
    const int yStep = dy < 0 ? -stride : stride;
    std::uint8_t* p = raster + start.y * stride + start.x;

    if (lineStyle == 0xFFFF && dy == 0) {
        std::fill_n(p, dx + 1, colourIndex);
        return;
    }

    if (dx == 0) {
        // A vertical line, pixel i taking style bit 15 - i % 16: each bit's
        // pixels in a loop of their own (a dotted grid line is one loop).
        for (int phase = 0; phase < 16; ++phase) {
            if (((lineStyle >> (15 - phase)) & 1U) == 0) continue;
            for (int i = phase; i <= ady; i += 16) p[i * yStep] = colourIndex;
        }
        return;
    }

    // The diagonal steps choose by value, not by branch: along the short
    // lines of a trace they come too irregularly to predict.
    unsigned bit = 15;
    auto plot = [&] {
        if ((lineStyle >> bit) & 1U) *p = colourIndex;
        bit = (bit - 1) & 15U;
    };

    if (ady < dx) {
        // Mostly horizontal: the diagonal step is taken once the ideal line
        // has passed a quarter of a pixel.
        int term = 4 * ady - dx;
        for (int i = 0; i < dx; ++i) {
            plot();
            const bool diagonal = term >= 0;
            term += diagonal ? 4 * (ady - dx) : 4 * ady;
            p += diagonal ? yStep + 1 : 1;
        }
    } else {
        int term = 4 * dx - ady;
        for (int i = 0; i < ady; ++i) {
            plot();
            const bool diagonal = term >= 0;
            term += diagonal ? 4 * (dx - ady) : 4 * dx;
            p += diagonal ? yStep + 1 : yStep;
        }
    }
    plot();  // the last pixel, with no step after it
}

}  // namespace wavesynth
