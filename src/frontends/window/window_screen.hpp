#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "dialogue/cursor_look.hpp"
#include "frontends/window/screen_fit.hpp"
#include "plot/display_surface.hpp"
#include "plot/screen_picture.hpp"

namespace wavesynth {

// Shows the display surface in a window: the text screen (640 x 400) or the
// raster (640 x 480) in the standard colours, magnified by the largest whole
// factor that fits and centred on black, with the typing cursor over it.
//
// It paints the window's own pixels rather than going through a renderer: a
// blink of the cursor then sends the window one cell, not the whole picture,
// which keeps a waiting program near no processor time even where the
// display has no graphics hardware.
class WindowScreen {
public:
    explicit WindowScreen(SDL_Window* window) : window_(window) {}

    // Paints what changed since the last call: everything after a change of
    // the surface, the window or its size, else the cursor's cells.
    void show(const DisplaySurface& surface, CursorShape cursor);
    // The window's content was lost: the next show paints everything.
    void invalidate() { painted_ = false; }
    // The bell's flash where there is no sound: a light border along the
    // window's edges, from the next show until it is turned off.
    void flash(bool on) {
        flash_ = on;
        painted_ = false;
    }
    // The window's title, in UTF-8.
    void setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

private:
    void paintAll(SDL_Surface& out);
    // The picture's cells in that rectangle of them, magnified.
    void paintPicture(SDL_Surface& out, const SDL_Rect& area);
    // The rectangle of the window that shows that area of the picture.
    SDL_Rect magnified(const PixelArea& area) const;
    std::optional<SDL_Rect> paintCursor(SDL_Surface& out, const std::optional<CursorBlock>& cursor);
    void mapColours(const SDL_PixelFormat& format);

    SDL_Window* window_;
    IndexedImage picture_;
    std::uint64_t pictureVersion_ = 0;
    bool havePicture_ = false;

    bool flash_ = false;
    // What the window shows now.
    bool painted_ = false;
    SDL_Surface* paintedOn_ = nullptr;
    int paintedWidth_ = 0, paintedHeight_ = 0;
    std::uint64_t paintedVersion_ = 0;
    std::optional<CursorBlock> paintedCursor_;
    ScreenFit fit_;

    const SDL_PixelFormat* mappedFormat_ = nullptr;
    std::uint32_t mappedFormatId_ = 0;
    std::array<std::uint32_t, 16> colours_{};
};

}  // namespace wavesynth
