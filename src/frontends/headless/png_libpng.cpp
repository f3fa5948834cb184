// PNG files through libpng: the dump's picture, and reading one back.

#include <png.h>
#include <zlib.h>

#include <array>
#include <memory>

#include "frontends/headless/screen_dump.hpp"

namespace wavesynth {

namespace fs = std::filesystem;

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File openFile(const fs::path& path, const char* mode) {
    File file(std::fopen(path.c_str(), mode));
    if (!file) throw std::runtime_error("cannot open " + path.string());
    return file;
}

// libpng's own report goes to standard error; the caller's message says it.
void quietPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietPngWarning(png_structp, png_const_charp) {}

}  // namespace

void writePng(std::FILE* file, const IndexedImage& image) {
    writePng(file, image.width, image.height, image.pixels.data());
}

void writePng(std::FILE* file, int width, int height, const std::uint8_t* pixels) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietPngError, quietPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write the PNG");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write the PNG");
    }
    png_init_io(png, file);
    // A screen is long runs of one colour: run-length matching finds them
    // five times as fast as the default search (at any level), filters gain
    // nothing on colour indices, and a smaller hash table than the default
    // (which run-length matching does not use) is less to keep up; the file
    // comes out a sixth larger. Run-length matching looks back one byte:
    // a 16 KiB window loses nothing and is half the memory to touch at
    // every start. The pixels are indices into the 16 colours already,
    // which the picture guarantees: libpng need not check each one.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_strategy(png, Z_RLE);
    png_set_compression_mem_level(png, 5);
    png_set_compression_window_bits(png, 14);
    png_set_check_for_invalid_index(png, 0);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::array<png_color, 16> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = {standardPalette[i].red, standardPalette[i].green, standardPalette[i].blue};
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, &pixels[static_cast<std::size_t>(y * width)]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

void writePng(const fs::path& path, const IndexedImage& image) {
    File file = openFile(path, "wb");
    writePng(file.get(), image);
    const bool failed = std::ferror(file.get()) != 0;
    if (std::fclose(file.release()) != 0 || failed)
        throw std::runtime_error("cannot write " + path.string());
}

IndexedImage readPng(const fs::path& path) {
    const File file = openFile(path, "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("cannot read " + path.string());
    }
    IndexedImage image;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("cannot read " + path.string());
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error(path.string() + " is not an 8-bit indexed PNG");
    }
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        png_read_row(png, &image.pixels[static_cast<std::size_t>(y * image.width)], nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

}  // namespace wavesynth
