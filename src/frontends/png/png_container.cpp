/*
 * Builds a PNG in memory as one growing byte vector: signature, header and palette, then the image
 * data in a single chunk, then an empty end chunk. storedPng runs the whole path: pngRows lays out
 * the rows, storedZlib wraps them without compressing, and pngWithRows frames the result. Chunks
 * get their length and CRC from pngChunkFrame. The functions share nothing but a constant CRC
 * table built at compile time.
 */
#include "frontends/png/png_container.hpp"

#include <algorithm>
#include <array>

namespace wavesynth {

namespace {

// Entry n is what byte n becomes after eight single-bit steps of the reflected CRC-32, so pngCrc
// needs one lookup a byte.
constexpr std::array<std::uint32_t, 256> crcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

// Both sums are reduced at every byte, so neither can overflow. The single byte 1 gives a = 2 and
// b = 2, hence 0x00020002; empty data gives 1.
std::uint32_t adler32(const Bytes& data) {
    constexpr std::uint32_t modulus = 65521;
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : data) {
        a = (a + byte) % modulus;
        b = (b + a) % modulus;
    }
    return (b << 16) | a;
}

void putBigEndian(std::uint8_t* out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

void putBigEndian(Bytes& out, std::uint32_t value) {
    // The insert returns the place of the four new bytes after any reallocation, and the overload
    // above fills them.
    putBigEndian(&*out.insert(out.end(), 4, 0), value);
}

// A zlib stream of stored blocks, each at most 65535 bytes.
Bytes storedZlib(const Bytes& raw) {
    Bytes out = {0x78, 0x01};
    std::size_t at = 0;
    // The body runs at least once, so empty input still yields the final block a stream must end
    // with. 70000 bytes give a block of 65535 with flag 0, then one of 4465 with flag 1.
    do {
        const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        const auto size = static_cast<std::uint16_t>(length);
        // Length and complement go out low byte first, unlike the big-endian checksum after the
        // blocks.
        const auto complement = static_cast<std::uint16_t>(~size);
        out.push_back(static_cast<std::uint8_t>(size & 0xFFU));
        out.push_back(static_cast<std::uint8_t>(size >> 8));
        out.push_back(static_cast<std::uint8_t>(complement & 0xFFU));
        out.push_back(static_cast<std::uint8_t>(complement >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    putBigEndian(out, adler32(raw));
    return out;
}

}  // namespace

Bytes pngHead(int width, int height) {
    Bytes header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit indexed, no interlace

    Bytes head = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    appendPngChunk(head, "IHDR", header.data(), header.size());
    appendPngChunk(head, "PLTE", standardPaletteRgb.data(), standardPaletteRgb.size());
    return head;
}

std::uint32_t pngCrc(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
    // The inversions here and at the return cancel between calls, so the CRC of one part passed in
    // with the next part gives the CRC of both joined.
    std::uint32_t c = ~crc;
    for (std::size_t i = 0; i < size; ++i) c = crcTable[(c ^ data[i]) & 0xFFU] ^ (c >> 8);
    return ~c;
}

PngChunkFrame pngChunkFrame(std::string_view type, const std::uint8_t* data, std::size_t size,
                            PngCrc crc) {
    PngChunkFrame frame{};
    putBigEndian(frame.head.data(), static_cast<std::uint32_t>(size));
    // A type shorter than four letters leaves zero bytes, a longer one is cut.
    std::copy_n(type.begin(), std::min<std::size_t>(type.size(), 4), frame.head.begin() + 4);
    // The type must already be in the head, since its CRC is taken from there; the length is left
    // out of it.
    putBigEndian(frame.tail.data(), crc(crc(0, frame.head.data() + 4, 4), data, size));
    return frame;
}

void appendPngChunk(Bytes& out, std::string_view type, const std::uint8_t* data, std::size_t size) {
    const PngChunkFrame frame = pngChunkFrame(type, data, size);
    out.insert(out.end(), frame.head.begin(), frame.head.end());
    if (size > 0) out.insert(out.end(), data, data + size);
    out.insert(out.end(), frame.tail.begin(), frame.tail.end());
}

Bytes pngRows(const IndexedImage& image) {
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    // Each row after its filter byte, 0 (none).
    Bytes raw;
    raw.reserve((width + 1) * height);
    for (std::size_t y = 0; y < height; ++y) {
        raw.push_back(0);
        // Relies on pixels holding at least width * height entries, row after row.
        const auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(y * width);
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(width));
    }
    return raw;
}

Bytes pngWithRows(const IndexedImage& image, const Bytes& zlib) {
    Bytes png = pngHead(image.width, image.height);
    appendPngChunk(png, "IDAT", zlib.data(), zlib.size());
    appendPngChunk(png, "IEND", nullptr, 0);
    return png;
}

Bytes storedPng(const IndexedImage& image) {
    return pngWithRows(image, storedZlib(pngRows(image)));
}

}  // namespace wavesynth
