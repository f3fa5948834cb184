#pragma once

#include <optional>

#include "dialogue/host.hpp"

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
};

// Runs the program in a desktop window titled "wavesynth" and gives its exit
// status. Closing the window ends the run with status 0, or 1 while a fault
// is reported; a window destroyed from outside ends it quietly with 1. When
// no window can be opened here (no display): nothing, having printed
// nothing, unless the window is required.
std::optional<int> runInWindow(const WindowOptions& options = {});

}  // namespace wavesynth
