#pragma once

// A screen's picture written to a file as a PNG: deflated by ISA-L
// (png_file_deflated.cpp), or, in the runner built for Node.js, which has no
// ISA-L, with its rows stored uncompressed (png_file_stored.cpp).

#include <cstdint>
#include <cstdio>

#include "plot/screen_picture.hpp"

namespace wavesynth {

// The image as an 8-bit indexed PNG with the 16 standard colours. Throws
// std::runtime_error when the compressor fails (no memory); the FILE's error
// flag tells a failed write.
void writePng(std::FILE* file, const IndexedImage& image);
// The same for width x height colour indices, row by row from pixels.
void writePng(std::FILE* file, int width, int height, const std::uint8_t* pixels);

}  // namespace wavesynth
