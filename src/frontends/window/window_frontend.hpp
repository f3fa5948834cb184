#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "dialogue/host.hpp"
#include "pc/charset.hpp"

namespace wavesynth {

struct WindowOptions {
    // The whole desktop (a borderless window over the whole screen), the
    // screen magnified and centred on black as in any window.
    bool fullscreen = false;
    // The window was asked for by name: when none can be opened, a one-line
    // message says why and the run ends with status 1.
    bool required = false;
    // Put around the window's host for the run, when given.
    HostWrapper wrapHost;
    // The fundamental of the wave sounded after each graph's beep (--hear);
    // none, no such sound.
    std::optional<double> hearHz;
};

// Where windows come from a display server, there is none to open one on
// without its address, and the terminal is the place for the program (SDL
// would otherwise take a text console's whole screen through the kernel's
// display driver). Asks nothing of SDL.
inline bool mayHaveDisplay() {
#if defined(__unix__) && !defined(__APPLE__) && !defined(__ANDROID__)
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
#else
    return true;
#endif
}
inline constexpr const char* noDisplay = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";

// What a run gives when no window can be opened, for `reason`: nothing,
// having printed nothing, unless the window is required; then one line on
// standard error and status 1.
inline std::optional<int> noWindow(const WindowOptions& options, std::string_view reason) {
    if (!options.required) return std::nullopt;
    const std::string line = "wavesynth: cannot open a window: " + escapedForTerminal(reason);
    std::fprintf(stderr, "%s\n", line.c_str());
    return 1;
}

// Runs the program in a desktop window titled "wavesynth" and gives its exit
// status. Closing the window ends the run with status 0, or 1 while a fault
// is reported; a window destroyed from outside ends it quietly with 1. When
// no window can be opened here (no display): nothing, having printed
// nothing, unless the window is required.
std::optional<int> runInWindow(const WindowOptions& options = {});

}  // namespace wavesynth
