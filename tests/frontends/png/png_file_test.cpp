#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "frontends/png/png_file.hpp"
#include "frontends/png/png_file_reading.hpp"

namespace wavesynth {
namespace {

// The dump's PNG read back by libpng (which checks every chunk's CRC, the
// zlib stream's checksum and the palette): the same size and pixels, for a
// screen-like picture, a tiny one, one wider than a batch of rows, and noise
// that deflates to many IDAT chunks.
TEST(PngWriter, LibpngReadsBackEveryPixel) {
    struct Case {
        const char* name;
        int width, height;
        bool noise;
    };
    for (const Case& c : {Case{"screen", 640, 480, false}, Case{"tiny", 3, 1, false},
                          Case{"wide", 5120, 7, false}, Case{"noise", 640, 480, true}}) {
        IndexedImage image{c.width, c.height, {}};
        std::mt19937 random(7);
        for (int i = 0; i < c.width * c.height; ++i) {
            // Runs of black crossed by dotted lines, or any colour anywhere.
            const int x = i % c.width;
            const int y = i / c.width;
            const int colour = c.noise                       ? static_cast<int>(random() % 16)
                               : (x % 40 == 0 && y % 2 == 0) ? 2
                               : (y % 24 == 0 && x % 3 == 0) ? 15
                                                             : 0;
            image.pixels.push_back(static_cast<std::uint8_t>(colour));
        }
        const auto path = std::filesystem::temp_directory_path() /
                          ("wavesynth-png-" + std::string(c.name) + ".png");
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        writePng(file, image);
        ASSERT_EQ(std::fclose(file), 0);

        const IndexedImage back = readPng(path);
        EXPECT_EQ(back.width, c.width) << c.name;
        EXPECT_EQ(back.height, c.height) << c.name;
        EXPECT_EQ(back.pixels, image.pixels) << c.name;
        std::filesystem::remove(path);
    }
}

}  // namespace
}  // namespace wavesynth
