/*
 * Keeps a window's pixels in step with the display surface while repainting as little as it can.
 * The show method turns the surface into a picture of colour indexes when its version changes,
 * then compares the window with the state recorded at the last paint. It repaints either
 * everything or just the old and the new cursor, under a surface lock, and sends the result to the
 * window once the lock is gone. Colours are mapped before anything is painted, and the cursor's
 * path relies on the fit worked out by the last full paint.
 */
#include "frontends/window/window_screen.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dialogue/bell_and_tones.hpp"

namespace wavesynth {

namespace {

// One pixel of the window's format; its value holds it in the low bytes.
void storePixel(std::uint8_t* at, std::uint32_t value, int bytes) {
    const auto size = static_cast<std::size_t>(bytes);
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
    // The low bytes come last here: a 2-byte pixel skips the first 2 of the value's 4.
    std::memcpy(at, reinterpret_cast<const std::uint8_t*>(&value) + (4 - size), size);
#else
    std::memcpy(at, &value, size);
#endif
}

class SurfaceLock {
public:
    explicit SurfaceLock(SDL_Surface& surface) : surface_(surface) {
        if (SDL_MUSTLOCK(&surface_)) SDL_LockSurface(&surface_);
    }
    ~SurfaceLock() {
        if (SDL_MUSTLOCK(&surface_)) SDL_UnlockSurface(&surface_);
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

private:
    SDL_Surface& surface_;
};

}  // namespace

// The format id is compared as well as the address, since a new format may lie where an old one
// was. Clearing painted_ makes show, which calls this before it tests that flag, repaint
// everything with the new values.
void WindowScreen::mapColours(const SDL_PixelFormat& format) {
    if (mappedFormat_ == &format && mappedFormatId_ == format.format) return;
    for (std::size_t i = 0; i < colours_.size(); ++i) {
        const Rgb c = standardPalette[i];
        colours_[i] = SDL_MapRGB(&format, c.red, c.green, c.blue);
    }
    mappedFormat_ = &format;
    mappedFormatId_ = format.format;
    painted_ = false;
}

void WindowScreen::paintPicture(SDL_Surface& out, const SDL_Rect& area) {
    const int scale = fit_.scale;
    const SDL_Rect target{fit_.x + area.x * scale, fit_.y + area.y * scale, area.w * scale,
                          area.h * scale};
    const SDL_Rect window{0, 0, out.w, out.h};
    SDL_Rect shown;
    if (SDL_IntersectRect(&target, &window, &shown) == SDL_FALSE) return;

    const int bytes = out.format->BytesPerPixel;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(shown.w * bytes));
    auto* pixels = static_cast<std::uint8_t*>(out.pixels);
    int rowOf = -1;
    for (int y = shown.y; y < shown.y + shown.h; ++y) {
        // A picture row is made once and copied to each window row it covers.
        const int pictureY = (y - fit_.y) / scale;
        if (pictureY != rowOf) {
            // The window's left edge may cut through a magnified pixel: with scale 2 and offset 5
            // the row starts in picture column 2 with repeat 1, the one window pixel that remains
            // of that column.
            const int offset = shown.x - fit_.x;
            int pictureX = offset / scale;
            int repeat = scale - offset % scale;
            const std::uint8_t* source =
                &picture_.pixels[static_cast<std::size_t>(pictureY * picture_.width)];
            std::uint32_t value = colours_[source[pictureX] & 15U];
            for (int i = 0; i < shown.w; ++i) {
                storePixel(&row[static_cast<std::size_t>(i * bytes)], value, bytes);
                // Without the second test, the step after the last window pixel could read the
                // source beyond the picture's last column.
                if (--repeat == 0 && i + 1 < shown.w) {
                    value = colours_[source[++pictureX] & 15U];
                    repeat = scale;
                }
            }
            rowOf = pictureY;
        }
        // Window rows lie pitch bytes apart, which may be more than their pixels take.
        std::memcpy(pixels + static_cast<std::ptrdiff_t>(y) * out.pitch + shown.x * bytes,
                    row.data(), row.size());
    }
}

void WindowScreen::paintAll(SDL_Surface& out) {
    SDL_FillRect(&out, nullptr, colours_[colour::black]);
    paintPicture(out, {0, 0, picture_.width, picture_.height});
    if (flash_) {
        // Along the window's edges, over what is there.
        const int border = bellFlashBorder(out.w, out.h, fit_.scale);
        const std::array<SDL_Rect, 4> edges = {
            SDL_Rect{0, 0, out.w, border}, SDL_Rect{0, out.h - border, out.w, border},
            SDL_Rect{0, 0, border, out.h}, SDL_Rect{out.w - border, 0, border, out.h}};
        SDL_FillRects(&out, edges.data(), static_cast<int>(edges.size()), colours_[bellFlashInk]);
    }
}

SDL_Rect WindowScreen::magnified(const PixelArea& area) const {
    const int scale = fit_.scale;
    return {fit_.x + area.x * scale, fit_.y + area.y * scale, area.width * scale,
            area.height * scale};
}

std::optional<SDL_Rect> WindowScreen::paintCursor(SDL_Surface& out,
                                                  const std::optional<CursorBlock>& cursor) {
    if (!cursor) return std::nullopt;
    const SDL_Rect block = magnified(cursor->block);
    SDL_FillRect(&out, &block, colours_[static_cast<std::size_t>(cursor->ink)]);
    return block;
}

void WindowScreen::show(const DisplaySurface& surface, CursorShape cursor) {
    SDL_Surface* out = SDL_GetWindowSurface(window_);
    if (!out) return;
    // The version alone cannot tell that no picture was made yet, because pictureVersion_ starts
    // at 0, which the surface's version might equal.
    if (!havePicture_ || pictureVersion_ != surface.version()) {
        picture_ = screenImage(surface);
        pictureVersion_ = surface.version();
        havePicture_ = true;
    }
    mapColours(*out->format);

    const std::optional<CursorBlock> mark = cursorBlock(surface, cursor);
    // The flash needs no test of its own: turning it on or off clears painted_.
    const bool everything = !painted_ || out != paintedOn_ || out->w != paintedWidth_ ||
                            out->h != paintedHeight_ || paintedVersion_ != pictureVersion_;
    if (!everything && mark == paintedCursor_) return;

    if (everything) {
        {
            const SurfaceLock lock(*out);
            fit_ = fitScreen(out->w, out->h, picture_.width, picture_.height);
            paintAll(*out);
            paintCursor(*out, mark);
        }
        SDL_UpdateWindowSurface(window_);
    } else {
        std::array<SDL_Rect, 2> changed{};
        int count = 0;
        {
            const SurfaceLock lock(*out);
            // The old cell is restored before the new cursor is drawn. When only the shape
            // changed, both are in the same cell, and the reverse order would wipe out the new
            // cursor.
            if (paintedCursor_) {
                const PixelArea& cell = paintedCursor_->cell;
                paintPicture(*out, {cell.x, cell.y, cell.width, cell.height});
                changed[static_cast<std::size_t>(count++)] = magnified(cell);
            }
            if (const auto block = paintCursor(*out, mark))
                changed[static_cast<std::size_t>(count++)] = *block;
        }
        // Only what lies in the window can be sent to it.
        const SDL_Rect window{0, 0, out->w, out->h};
        // The visible parts are moved to the front of the same array; kept never passes i, so no
        // entry is overwritten before it is read.
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            SDL_Rect part;
            if (SDL_IntersectRect(&changed[static_cast<std::size_t>(i)], &window, &part))
                changed[static_cast<std::size_t>(kept++)] = part;
        }
        if (kept > 0) SDL_UpdateWindowSurfaceRects(window_, changed.data(), kept);
    }
    painted_ = true;
    paintedOn_ = out;
    paintedWidth_ = out->w;
    paintedHeight_ = out->h;
    paintedVersion_ = pictureVersion_;
    paintedCursor_ = mark;
}

}  // namespace wavesynth
