#include "frontends/window/window_frontend.hpp"

#include <dlfcn.h>

#include <SDL2/SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "dialogue/program.hpp"
#include "frontends/audio/tone_player.hpp"
#include "frontends/window/screen_fit.hpp"
#include "frontends/window/window_host.hpp"
#include "frontends/window/window_icon.hpp"
#include "frontends/window/window_screen.hpp"
#include "frontends/window/window_system.hpp"
#include "pc/charset.hpp"
#include "plot/display_surface.hpp"

namespace wavesynth {

namespace {

// SDL falls back on drivers that show nothing (offscreen, dummy) or take
// the whole screen of a text console (KMSDRM): those are for when they are
// asked for.
bool showsDesktopWindows(const char* driver) {
    if (const char* asked = std::getenv("SDL_VIDEODRIVER"); asked && *asked) return true;
    if (!driver) return false;
    for (const char* fallback : {"offscreen", "dummy", "KMSDRM", "evdev"}) {
        if (SDL_strcasecmp(driver, fallback) == 0) return false;
    }
    return true;
}

// Wayland's client library, which SDL tries where X11 does not answer,
// tells of a display it cannot reach on standard error ("XDG_RUNTIME_DIR is
// invalid or not set"), when the program only needs to know that there is
// none (the terminal frontend runs instead): its log handler is set to one
// that says nothing. The library is SDL's own, loaded with it (or here, for
// an SDL that would load it later), and stays loaded.
void ignoreWaylandMessage(const char*, std::va_list) {}

void quietWayland() {
    void* const wayland = ::dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!wayland) return;
    using Handler = void (*)(const char*, std::va_list);
    const auto setHandler =
        reinterpret_cast<void (*)(Handler)>(::dlsym(wayland, "wl_log_set_handler_client"));
    if (setHandler) setHandler(&ignoreWaylandMessage);
}

// SDL for the run: ended whole at the end, as nothing else of the program
// uses it after the window (the terminal frontend starts it anew).
struct VideoSubsystem {
    VideoSubsystem() : ready(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~VideoSubsystem() { SDL_Quit(); }
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
    bool ready;
};

struct WindowCloser {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

// The window's place in the desktop's units: the whole display in full
// screen, or else the graphics screen at the largest whole factor that
// leaves room on the screen, centred.
WindowPlace placeOnDisplay(bool fullscreen) {
    SDL_Rect display{0, 0, DisplaySurface::width, DisplaySurface::height + windowFrameAllowance};
    SDL_GetDisplayBounds(0, &display);
    SDL_Rect usable = display;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = display;
    return openingPlace(fullscreen, {display.x, display.y, display.w, display.h},
                        {usable.x, usable.y, usable.w, usable.h}, DisplaySurface::width,
                        DisplaySurface::height);
}

}  // namespace

std::optional<int> runInWindow(const WindowOptions& options) {
    // A desktop program, not a game: it lets the screen saver and the
    // compositor be.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "wavesynth");

    if (!mayHaveDisplay()) return noWindow(options, noDisplay);
    // Begun before SDL's video and ended after it.
    WindowSystemWatch watch;
    quietSdlLog();
    quietWayland();
    const VideoSubsystem video;
    if (!video.ready) return noWindow(options, SDL_GetError());
    if (const char* driver = SDL_GetCurrentVideoDriver(); !showsDesktopWindows(driver))
        return noWindow(options, std::string("no desktop here (SDL's video driver is ") +
                                     (driver ? driver : "none") + ")");

    const WindowPlace place = placeOnDisplay(options.fullscreen);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const std::unique_ptr<SDL_Window, WindowCloser> window(
        SDL_CreateWindow("wavesynth", place.x, place.y, place.width, place.height, flags));
    if (!window) return noWindow(options, SDL_GetError());
    watch.watch(window.get());
    SDL_SetWindowMinimumSize(window.get(), DisplaySurface::width, DisplaySurface::height);
    setWindowIcon(window.get());

    // X11 takes the window's pixels directly, cheaper than through a 3D
    // renderer where that renderer is software.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window.get())) return noWindow(options, SDL_GetError());
    WindowScreen screen(window.get());

    SDL_StartTextInput();
    // The audio device opens once the first screen is up.
    TonesOpening tones(sdlTones());

    DisplaySurface surface;
    WindowHost windowHost(surface, screen, &tones, &watch, options.hearHz);
    const std::unique_ptr<Host> wrapped = options.wrapHost ? options.wrapHost(windowHost) : nullptr;
    try {
        return runProgram(surface, wrapped ? *wrapped : windowHost);
    } catch (const RunAborted&) {
        return windowHost.endingStatus();
    }
}

}  // namespace wavesynth
