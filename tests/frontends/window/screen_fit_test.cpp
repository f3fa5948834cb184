#include "frontends/window/screen_fit.hpp"

#include <gtest/gtest.h>

namespace wavesynth {
namespace {

TEST(ScreenFit, TakesTheLargestWholeFactorAndCentresThePicture) {
    struct Case {
        int outputWidth, outputHeight, pictureWidth, pictureHeight;
        ScreenFit fit;
    };
    const Case cases[] = {
        // The graphics screen filling the window exactly, and letterboxed.
        {640, 480, 640, 480, {1, 0, 0, 640, 480}},
        {1280, 960, 640, 480, {2, 0, 0, 1280, 960}},
        {1500, 1100, 640, 480, {2, 110, 70, 1280, 960}},
        // Wide and tall windows: the narrower side decides.
        {3840, 1000, 640, 480, {2, 1280, 20, 1280, 960}},
        {700, 2000, 640, 480, {1, 30, 760, 640, 480}},
        // One pixel short of a factor keeps the one below it.
        {1919, 1440, 640, 480, {2, 319, 240, 1280, 960}},
        // The text screen is 640 x 400: in the window of the graphics
        // screen it keeps the factor and gets bands above and below.
        {1280, 960, 640, 400, {2, 0, 80, 1280, 800}},
        // A window smaller than the picture shows its middle at 1x.
        {600, 300, 640, 480, {1, -20, -90, 640, 480}},
    };
    for (const auto& c : cases) {
        const ScreenFit fit =
            fitScreen(c.outputWidth, c.outputHeight, c.pictureWidth, c.pictureHeight);
        EXPECT_EQ(fit, c.fit) << c.outputWidth << "x" << c.outputHeight << " showing "
                              << c.pictureWidth << "x" << c.pictureHeight << ": got scale "
                              << fit.scale << " at " << fit.x << "," << fit.y;
    }
}

TEST(ScreenFit, OpensAtTheLargestFactorThatLeavesRoomForTheFrame) {
    EXPECT_EQ(openingScale(1920, 1080 - 40, 640, 480), 2);  // a taskbar
    EXPECT_EQ(openingScale(1366, 768 - 40, 640, 480), 1);
    EXPECT_EQ(openingScale(1280, 960 + windowFrameAllowance, 640, 480), 2);
    EXPECT_EQ(openingScale(1280, 960 + windowFrameAllowance - 1, 640, 480), 1);
    EXPECT_EQ(openingScale(3840, 2160, 640, 480), 4);
    EXPECT_EQ(openingScale(320, 200, 640, 480), 1);  // never below 1
}

// Full screen opens on the whole display, with or without a window manager
// to make it so; a window at the opening scale, centred on the display.
TEST(ScreenFit, OpensFullScreenOnTheWholeDisplay) {
    const WindowPlace display{0, 0, 1920, 1080};
    const WindowPlace usable{0, 40, 1920, 1040};  // a panel at the top
    EXPECT_EQ(openingPlace(true, display, usable, 640, 480), display);
    EXPECT_EQ(openingPlace(true, {1920, 0, 1600, 1200}, {1920, 0, 1600, 1200}, 640, 480),
              (WindowPlace{1920, 0, 1600, 1200}));
    EXPECT_EQ(openingPlace(false, display, usable, 640, 480), (WindowPlace{320, 60, 1280, 960}));
    EXPECT_EQ(openingPlace(false, {0, 0, 800, 600}, {0, 0, 800, 600}, 640, 480),
              (WindowPlace{80, 60, 640, 480}));
}

}  // namespace
}  // namespace wavesynth
