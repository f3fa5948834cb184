/*
 * Draws a small square graph into an indexed image. Grid dots go onto a black ground, then two
 * sine traces are computed column by column and painted through one bounds-checked pixel writer.
 * Later painting overwrites earlier, so the order of the calls decides what lies on top.
 */
#include "plot/icon.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "plot/display_surface.hpp"

namespace wavesynth {

namespace {

constexpr std::uint8_t lightCyan = 11;

void paint(IndexedImage& image, int x, int y, std::uint8_t colourIndex) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    image.pixels[static_cast<std::size_t>(y * image.width + x)] = colourIndex;
}

// A trace through one y for each x, joined column to column; each pixel
// painted where the pattern (read from its top bit, one bit a column) has
// a 1, thick pixels a side.
template <typename Wave>
void trace(IndexedImage& image, Wave wave, std::uint8_t colourIndex, unsigned pattern, int thick) {
    const int size = image.width;
    int previous = wave(0);
    for (int x = 0; x < size; ++x) {
        const int y = wave(x);
        // Column 0 reads bit 15, so 0xF0F0 paints four columns and skips four.
        if ((pattern >> (15 - x % 16)) & 1U) {
            for (int at = std::min(previous, y); at <= std::max(previous, y); ++at) {
                for (int d = -thick; d <= thick; ++d) paint(image, x, at + d, colourIndex);
            }
        }
        // Kept up to date in the gaps too, so a dash starts from its neighbouring column's height,
        // not from the end of the last dash.
        previous = y;
    }
}

}  // namespace

IndexedImage iconPicture(int size) {
    IndexedImage image;
    image.width = size;
    image.height = size;
    image.pixels.assign(static_cast<std::size_t>(size * size), colour::black);
    for (int line = 1; line < 4; ++line) {
        for (int at = 0; at < size; at += 3) {
            paint(image, line * size / 4, at, colour::green);
            paint(image, at, line * size / 4, colour::green);
        }
    }
    const double middle = (size - 1) / 2.0;
    const auto at = [&](double x, double amplitude, double harmonic) {
        // Dividing by size - 1 fits whole cycles between the first and last columns.
        return amplitude * std::sin(2 * std::numbers::pi * harmonic * x / (size - 1));
    };
    trace(
        image, [&](int x) { return static_cast<int>(std::lround(middle - at(x, 0.3 * size, 2))); },
        lightCyan, 0xF0F0, 0);
    // Subtracted from the middle because rows count downwards. At size 64 the thickness is 2,
    // giving five pixels per point; the minimum of 1 keeps three at small sizes.
    trace(
        image,
        [&](int x) {
            return static_cast<int>(
                std::lround(middle - at(x, 0.28 * size, 1) - at(x, 0.14 * size, 3)));
        },
        colour::lightRed, 0xFFFF, std::max(1, size / 32));
    return image;
}

}  // namespace wavesynth
