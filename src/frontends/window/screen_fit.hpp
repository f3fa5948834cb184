#pragma once

// Where the screen goes in the window: magnified by a whole factor, so that
// every pixel of the screen is a square of the same size, and centred on
// black. Header only, so that the tests need no display.

#include <algorithm>

namespace wavesynth {

struct ScreenFit {
    int scale = 1;
    int x = 0, y = 0;  // the picture's top left corner in the output
    int width = 0, height = 0;
    friend constexpr bool operator==(const ScreenFit&, const ScreenFit&) = default;
};

// The largest whole factor at which the picture fits the output, at least 1
// (a smaller output then shows the middle of the picture).
constexpr ScreenFit fitScreen(int outputWidth, int outputHeight, int pictureWidth,
                              int pictureHeight) {
    const int scale =
        std::max(1, std::min(outputWidth / pictureWidth, outputHeight / pictureHeight));
    const int width = pictureWidth * scale;
    const int height = pictureHeight * scale;
    return {scale, (outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

// Room kept free for the window's title bar and frame.
inline constexpr int windowFrameAllowance = 64;

// The factor the window opens at: the largest at which the picture and the
// window's frame fit the usable part of the screen, at least 1.
constexpr int openingScale(int usableWidth, int usableHeight, int pictureWidth, int pictureHeight) {
    return std::max(1, std::min(usableWidth / pictureWidth,
                                (usableHeight - windowFrameAllowance) / pictureHeight));
}

// A window's place on the desktop, in the desktop's units.
struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
    friend constexpr bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// Where the window opens: full screen, the whole display, so that it is
// whole even where no window manager makes it so (the graphics library
// would take it for the display's size and draw it shifted inside a
// smaller one); otherwise the picture at the scale that fits the display's
// usable part, centred on the display.
constexpr WindowPlace openingPlace(bool fullscreen, WindowPlace display, WindowPlace usable,
                                   int pictureWidth, int pictureHeight) {
    if (fullscreen) return display;
    const int scale = openingScale(usable.width, usable.height, pictureWidth, pictureHeight);
    const int width = pictureWidth * scale, height = pictureHeight * scale;
    return {display.x + (display.width - width) / 2, display.y + (display.height - height) / 2,
            width, height};
}

}  // namespace wavesynth
