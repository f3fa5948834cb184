// wavesynth: the program, in a desktop window where there is a display and
// in the terminal where there is none.

#include <cstdio>

#if defined(WAVESYNTH_HAVE_WINDOW)
#include "frontends/window/window_frontend.hpp"
#endif
#if defined(WAVESYNTH_HAVE_TERMINAL)
#include "frontends/terminal/terminal_frontend.hpp"
#endif

int main() {
#if defined(WAVESYNTH_HAVE_WINDOW)
    if (auto status = wavesynth::runInWindow()) return *status;
#endif
#if defined(WAVESYNTH_HAVE_TERMINAL)
    return wavesynth::runInTerminal();
#else
    std::fputs("wavesynth: cannot open a window here, and this build has no terminal frontend\n",
               stderr);
    return 1;
#endif
}
