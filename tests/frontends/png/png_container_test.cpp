/*
 * Builds indexed images in memory, encodes them with storedPng, writes the bytes to a temporary
 * file and decodes that file twice. readPng gives back the size and pixels, then a second pass
 * straight through libpng fetches the palette for comparison with standardPalette.
 */
#include "frontends/png/png_container.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <png.h>

#include "frontends/headless/screen_dump.hpp"
#include "frontends/png/png_file_reading.hpp"

namespace wavesynth {
namespace {

// The uncompressed PNG of the runner for Node.js, read back by libpng: the
// same size, palette and pixels, in more than one stored block (a graphics
// screen is 300 KB of rows, a block at most 64 KB).
TEST(StoredPng, LibpngReadsBackEveryPixelAndThePalette) {
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{3, 1}}) {
        IndexedImage image{width, height, {}};
        // The row number is added because 640 * 7 is a multiple of 16: without it all rows of the
        // large image would be equal, and a swapped or repeated row would go unnoticed. The 3 x 1
        // image gets 0, 7, 14.
        for (int i = 0; i < width * height; ++i)
            image.pixels.push_back(static_cast<std::uint8_t>((i * 7 + i / width) % 16));
        const auto path = std::filesystem::temp_directory_path() /
                          ("wavesynth-stored-" + std::to_string(width) + ".png");
        const Bytes png = storedPng(image);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before readPng opens the path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));

        const IndexedImage back = readPng(path);
        EXPECT_EQ(back.width, width);
        EXPECT_EQ(back.height, height);
        EXPECT_EQ(back.pixels, image.pixels);

        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        png_structp reader =
            png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(reader);
        png_init_io(reader, file);
        png_read_info(reader, info);
        png_colorp palette = nullptr;
        int colours = 0;
        png_get_PLTE(reader, info, &palette, &colours);
        // Stops here on any other count, since the loop indexes 16 entries; without a palette
        // chunk the count stays 0.
        ASSERT_EQ(colours, 16);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(palette[i].red, standardPalette[static_cast<std::size_t>(i)].red);
            EXPECT_EQ(palette[i].green, standardPalette[static_cast<std::size_t>(i)].green);
            EXPECT_EQ(palette[i].blue, standardPalette[static_cast<std::size_t>(i)].blue);
        }
        // The palette points into memory owned by info, so this comes after the comparisons.
        png_destroy_read_struct(&reader, &info, nullptr);
        std::fclose(file);
        std::filesystem::remove(path);
    }
}

}  // namespace
}  // namespace wavesynth
