#pragma once

#include <SDL2/SDL.h>

namespace wavesynth {

// The window as the desktop's window system sees it, for what SDL does not
// tell. On X11 a window can be destroyed from outside (xdotool windowclose,
// a window manager's kill): SDL sends no event for that, and each later
// request on the window fails with an error that Xlib prints before it ends
// the process. Watching the window, those errors are taken quietly and the
// destruction is seen. Elsewhere this watches nothing.
//
// One watch at a time. It is to begin before SDL's video and to end after
// it: SDL keeps the error handler it finds, and puts it back only as it
// closes its connections, whose last errors (those of the window's end)
// come then.
class WindowSystemWatch {
public:
    WindowSystemWatch();
    ~WindowSystemWatch();
    WindowSystemWatch(const WindowSystemWatch&) = delete;
    WindowSystemWatch& operator=(const WindowSystemWatch&) = delete;

    // The window to watch.
    void watch(SDL_Window* window);
    // Takes an event of SDL's: true when it tells that the window was
    // destroyed.
    bool destroyedBy(const SDL_Event& event) const;
    // True once a request on the window failed: it is no more.
    bool gone() const;

private:
    bool x11_ = false;
    unsigned long window_ = 0;
};

}  // namespace wavesynth
