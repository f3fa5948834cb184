// The dump's picture: the PNG's container (png_container.hpp) written as its
// pixels are deflated by ISA-L's fastest level.
//
// A screen is long runs of black crossed by dotted and dashed lines. zlib's
// run-length matching through libpng took a millisecond for a graph, a fifth
// of a whole replay; ISA-L takes a quarter of that, for a file of 25 KB
// instead of 18 KB.

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "frontends/png/png_container.hpp"
#include "frontends/png/png_file.hpp"

namespace wavesynth {

namespace {

// A short write of either leaves the FILE's error flag set, which the dump
// checks.
void put(std::FILE* file, const Bytes& bytes) { std::fwrite(bytes.data(), 1, bytes.size(), file); }

// ISA-L's CRC, several times as quick as the container's table a byte.
std::uint32_t isalCrc(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
    return crc32_gzip_refl(crc, data, size);
}

void putChunk(std::FILE* file, std::string_view type, const std::uint8_t* data, std::size_t size) {
    const PngChunkFrame frame = pngChunkFrame(type, data, size, isalCrc);
    std::fwrite(frame.head.data(), 1, frame.head.size(), file);
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fwrite(frame.tail.data(), 1, frame.tail.size(), file);
}

}  // namespace

void writePng(std::FILE* file, const IndexedImage& image) {
    writePng(file, image.width, image.height, image.pixels.data());
}

void writePng(std::FILE* file, int width, int height, const std::uint8_t* pixels) {
    put(file, pngHead(width, height));

    // The rows go to the compressor some at a time, each after its filter
    // byte (0, none: filters gain nothing on colour indices); each time the
    // output fills, it is an IDAT chunk.
    const auto rowBytes = static_cast<std::size_t>(width) + 1;
    const std::size_t rowsAtOnce = std::max<std::size_t>(1, (std::size_t{16} << 10) / rowBytes);
    std::vector<std::uint8_t> rows(rowsAtOnce * rowBytes);
    std::vector<std::uint8_t> deflated(std::size_t{16} << 10);
    const auto stream = std::make_unique<isal_zstream>();
    isal_deflate_init(stream.get());
    stream->level = 0;
    stream->gzip_flag = IGZIP_ZLIB;
    stream->next_out = deflated.data();
    stream->avail_out = static_cast<std::uint32_t>(deflated.size());
    const auto putDeflated = [&] {
        putChunk(file, "IDAT", deflated.data(), deflated.size() - stream->avail_out);
        stream->next_out = deflated.data();
        stream->avail_out = static_cast<std::uint32_t>(deflated.size());
    };
    for (int y = 0; y < height;) {
        const int count = std::min(static_cast<int>(rowsAtOnce), height - y);
        for (int k = 0; k < count; ++k, ++y) {
            std::uint8_t* row = &rows[static_cast<std::size_t>(k) * rowBytes];
            row[0] = 0;
            std::memcpy(row + 1,
                        pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                        rowBytes - 1);
        }
        stream->next_in = rows.data();
        stream->avail_in = static_cast<std::uint32_t>(static_cast<std::size_t>(count) * rowBytes);
        stream->end_of_stream = y == height ? 1 : 0;
        // Each call takes all the input or fills the output.
        for (;;) {
            if (isal_deflate(stream.get()) != COMP_OK)
                throw std::runtime_error("cannot compress the PNG");
            if (stream->avail_out == 0) {
                putDeflated();
                continue;
            }
            const bool done = !stream->end_of_stream || stream->internal_state.state == ZSTATE_END;
            if (stream->avail_in == 0 && done) break;
            throw std::runtime_error("cannot compress the PNG");
        }
    }
    if (stream->avail_out < deflated.size()) putDeflated();
    putChunk(file, "IEND", nullptr, 0);
}

}  // namespace wavesynth
