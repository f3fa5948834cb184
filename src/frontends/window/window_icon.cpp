/*
 * Decodes the built-in PNG straight into the pixels of a temporary SDL surface and hands that
 * surface to the window; when a step before that fails, the window's icon is left alone.
 */
#include "frontends/window/window_icon.hpp"

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace wavesynth {

// The icon's PNG file, compiled in.
extern const std::uint8_t windowIconPng[];
extern const std::size_t windowIconPngSize;

void setWindowIcon(SDL_Window* window) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, windowIconPng, windowIconPngSize)) return;
    image.format = PNG_FORMAT_RGBA;
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                       static_cast<int>(image.height), 32, SDL_PIXELFORMAT_RGBA32),
        &SDL_FreeSurface);
    // png_image_finish_read releases the decoder by itself, so an exit before that call has to
    // release it here.
    if (!surface) {
        png_image_free(&image);
        return;
    }
    if (png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr) == 0)
        return;
    SDL_SetWindowIcon(window, surface.get());
}

}  // namespace wavesynth
