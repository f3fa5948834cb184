#pragma once

// A screen's picture as a PNG, in the one container every writer of one
// shares: an 8-bit indexed image with the 16-colour palette, its rows, each
// after a filter byte of 0 (none), in one zlib stream. Each writer makes
// the stream with the deflate it has: the dump by ISA-L as it writes the
// file (png_file_deflated.cpp), the page by the browser's; the runner built for
// Node.js has neither and stores the rows uncompressed (a dump is then
// 300 KB, and any PNG reader takes it).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "plot/screen_picture.hpp"

namespace wavesynth {

using Bytes = std::vector<std::uint8_t>;

// The PNG's signature and the chunks before the image data: the header of
// a width x height image and the palette.
Bytes pngHead(int width, int height);
// What stands around a chunk's data: before it the data's length and the
// chunk's type (four letters), after it the CRC of the type and the data.
struct PngChunkFrame {
    std::array<std::uint8_t, 8> head;
    std::array<std::uint8_t, 4> tail;
};
// The CRC-32 of bytes, going on from the CRC of those before them (0 at the
// start): the container's own, a table a byte; a writer with a library's
// quicker one hands that to pngChunkFrame for its image data.
using PngCrc = std::uint32_t (*)(std::uint32_t crc, const std::uint8_t* data, std::size_t size);
std::uint32_t pngCrc(std::uint32_t crc, const std::uint8_t* data, std::size_t size);
PngChunkFrame pngChunkFrame(std::string_view type, const std::uint8_t* data, std::size_t size,
                            PngCrc crc = pngCrc);
// Appends one chunk, framed.
void appendPngChunk(Bytes& out, std::string_view type, const std::uint8_t* data, std::size_t size);

// The PNG with its rows stored uncompressed.
Bytes storedPng(const IndexedImage& image);

// The same PNG with its rows compressed elsewhere (the page has the
// browser's deflate): pngRows gives the rows as the PNG holds them before
// compression, each after its filter byte, and pngWithRows frames their zlib
// stream.
Bytes pngRows(const IndexedImage& image);
Bytes pngWithRows(const IndexedImage& image, const Bytes& zlib);

}  // namespace wavesynth
