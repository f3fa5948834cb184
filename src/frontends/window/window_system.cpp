/*
 * Learns on X11 that the watched window was destroyed from outside, by two routes: an Xlib error
 * handler that sets a flag when a request on the window fails, and the raw window system events
 * that SDL passes on. The handler is a plain function, so its state is held at file level rather
 * than in the object. Without X11 support compiled in, the methods do nothing and report false.
 */
#include "frontends/window/window_system.hpp"

#if defined(WAVESYNTH_HAVE_X11)

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <csignal>

namespace wavesynth {

namespace {

// The handler's state; X11 calls it on the thread that made the request.
unsigned long watchedWindow = 0;
volatile std::sig_atomic_t failed = 0;
XErrorHandler previousHandler = nullptr;

int onError(Display* display, XErrorEvent* error) {
    if (watchedWindow != 0 && error->resourceid == watchedWindow) {
        failed = 1;
        return 0;
    }
    // Anything else goes where it went before.
    return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

WindowSystemWatch::WindowSystemWatch() { previousHandler = XSetErrorHandler(onError); }

WindowSystemWatch::~WindowSystemWatch() {
    XSetErrorHandler(previousHandler);
    watchedWindow = 0;
}

void WindowSystemWatch::watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version to know which layout of info the caller was built with, so it must be
    // set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    x11_ = true;
    window_ = info.info.x11.window;
    watchedWindow = window_;
    failed = 0;
    // SDL leaves these events off by default, and destroyedBy would then see none.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool WindowSystemWatch::destroyedBy(const SDL_Event& event) const {
    if (!x11_ || event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    return x.type == DestroyNotify && x.xdestroywindow.window == window_;
}

bool WindowSystemWatch::gone() const { return failed != 0; }

}  // namespace wavesynth

#else

namespace wavesynth {

WindowSystemWatch::WindowSystemWatch() = default;
WindowSystemWatch::~WindowSystemWatch() = default;
void WindowSystemWatch::watch(SDL_Window*) {}
bool WindowSystemWatch::destroyedBy(const SDL_Event&) const { return false; }
bool WindowSystemWatch::gone() const { return false; }

}  // namespace wavesynth

#endif
