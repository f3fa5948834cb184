// Reading a dump's picture back, through libpng.

#include <png.h>

#include <memory>

#include "frontends/png/png_file_reading.hpp"

namespace wavesynth {

namespace fs = std::filesystem;

namespace {

// unique_ptr calls this only for a pointer that is not null, so a failed fopen never reaches
// fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File openFile(const fs::path& path, const char* mode) {
    File file(std::fopen(path.c_str(), mode));
    if (!file) throw std::runtime_error("cannot open " + path.string());
    return file;
}

// Whether the palette is the 16 standard colours in index order.
bool hasStandardPalette(png_structp png, png_infop info) {
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count) == 0) return false;
    // The count must match exactly, which also keeps the loop below within the file's palette.
    if (count != static_cast<int>(standardPalette.size())) return false;
    for (std::size_t i = 0; i < standardPalette.size(); ++i) {
        const Rgb& c = standardPalette[i];
        if (colours[i].red != c.red || colours[i].green != c.green || colours[i].blue != c.blue)
            return false;
    }
    return true;
}

}  // namespace

// Accepts just the kind of PNG this program writes and gives back its colour indices unchanged.
// Each failure leaves as std::runtime_error naming the path; the libpng structs are freed by hand
// on every way out, while the FILE closes itself.
IndexedImage readPng(const fs::path& path) {
    const File file = openFile(path, "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("cannot read " + path.string());
    }
    IndexedImage image;
    // No error handler was given, so a libpng error in any later call jumps back to this line with
    // a nonzero result and ends in the throw below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("cannot read " + path.string());
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    // Checked before any pixel is read: the buffer below counts on one byte a pixel, and the
    // indices mean the right colours only with this palette.
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
        png_get_bit_depth(png, info) != 8 || !hasStandardPalette(png, info)) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error(path.string() + " is not an 8-bit PNG of the 16 colours");
    }
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.pixels.resize(static_cast<std::size_t>(image.width) *
                        static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        png_read_row(png, &image.pixels[static_cast<std::size_t>(y * image.width)], nullptr);
    // Reads on to the end chunk, so a file cut short after its last row is still refused through
    // the jump above.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

}  // namespace wavesynth
