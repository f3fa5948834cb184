// The dump's picture in the runner built for Node.js, which has no ISA-L to
// deflate it: the PNG with its rows stored uncompressed (png_container.hpp).

#include "frontends/png/png_container.hpp"
#include "frontends/png/png_file.hpp"

namespace wavesynth {

void writePng(std::FILE* file, const IndexedImage& image) {
    const Bytes png = storedPng(image);
    // A short write leaves the FILE's error flag set, which the dump checks.
    std::fwrite(png.data(), 1, png.size(), file);
}

void writePng(std::FILE* file, int width, int height, const std::uint8_t* pixels) {
    IndexedImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(
        pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    writePng(file, image);
}

}  // namespace wavesynth
