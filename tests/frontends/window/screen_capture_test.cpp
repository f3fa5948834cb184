// Print Screen's picture: named by the time, never over a file, the pixels
// the runner's screen.png has.

#include "frontends/window/screen_capture.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "plot/screen_picture.hpp"
#include "support/command.hpp"
#include "support/session.hpp"

namespace wavesynth {
namespace {

namespace fs = std::filesystem;

// The picture's pixels as colours, red, green and blue of each.
std::vector<std::uint8_t> pixelsOf(const fs::path& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return pixels;
}

std::vector<std::uint8_t> coloursOf(const IndexedImage& image) {
    std::vector<std::uint8_t> colours;
    for (const std::uint8_t index : image.pixels) {
        const Rgb rgb = standardPalette[index];
        colours.insert(colours.end(), {rgb.red, rgb.green, rgb.blue});
    }
    return colours;
}

TEST(ScreenCapture, NamedByTheTimeAndTheNthOfItsSecond) {
    std::tm local{};
    local.tm_year = 2027 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 5;
    local.tm_hour = 4;
    local.tm_min = 35;
    local.tm_sec = 9;
    EXPECT_EQ(capturedName(local, 1), "wavesynth-20270105-043509.png");
    EXPECT_EQ(capturedName(local, 2), "wavesynth-20270105-043509-2.png");
}

// The graph and the text screen, each the picture the runner writes; a
// file at the name stays as it was and the next name is taken.
TEST(ScreenCapture, SavesTheScreensPixelsNeverOverAFile) {
    const fs::path folder =
        fs::temp_directory_path() / ("wavesynth-capture-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::time_t now = 1'800'000'000;
    std::tm local{};
    localtime_r(&now, &local);
    std::ofstream(folder / capturedName(local, 1)) << "keep";

    const auto graph = testing::runSession(testing::enters(15));
    const auto text = testing::runSession("1\n");
    std::vector<std::string> names;
    for (const DisplaySurface* surface : {&graph->surface, &text->surface}) {
        const CaptureResult result = captureScreen(*surface, folder, now);
        ASSERT_TRUE(result.saved) << result.reason;
        names.push_back(result.name);
        int width = 0, height = 0;
        const auto pixels = pixelsOf(folder / result.name, width, height);
        const IndexedImage expected = screenImage(*surface);
        EXPECT_EQ(width, expected.width);
        EXPECT_EQ(height, expected.height);
        EXPECT_TRUE(pixels == coloursOf(expected)) << result.name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{capturedName(local, 2), capturedName(local, 3)}));
    EXPECT_EQ(testing::fileText(folder / capturedName(local, 1)), "keep");

    // A folder that is not there: the reason, and no file.
    const CaptureResult refused = captureScreen(graph->surface, folder / "gone", now);
    EXPECT_FALSE(refused.saved);
    EXPECT_EQ(refused.reason, "No such file or directory");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace wavesynth
