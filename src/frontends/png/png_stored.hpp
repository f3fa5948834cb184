#pragma once

// The PNG of a screen where libpng is not at hand (the runner built for
// Node.js, the page): the same 8-bit indexed image with the 16-colour
// palette, its rows in zlib's stored blocks, uncompressed. A dump is 300 KB
// this way, and any PNG reader takes it.

#include <cstdint>
#include <vector>

#include "plot/screen_picture.hpp"

namespace wavesynth {

using Bytes = std::vector<std::uint8_t>;

Bytes storedPng(const IndexedImage& image);

// The same PNG with its rows compressed elsewhere (the page has the
// browser's deflate): pngRows gives the rows as the PNG holds them before
// compression, each after its filter byte, and pngWithRows frames their zlib
// stream.
Bytes pngRows(const IndexedImage& image);
Bytes pngWithRows(const IndexedImage& image, const Bytes& zlib);

}  // namespace wavesynth
