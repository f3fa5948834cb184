// The module's entry points, the only names it gives out.
#include "frontends/window/sdl_module.hpp"

#define WAVESYNTH_MODULE_ENTRY extern "C" __attribute__((visibility("default")))

WAVESYNTH_MODULE_ENTRY int wavesynthRunInWindow(const wavesynth::WindowOptions* options) {
    const std::optional<int> status = wavesynth::runInWindow(*options);
    return status ? *status : -1;
}

WAVESYNTH_MODULE_ENTRY wavesynth::TonePlayer* wavesynthOpenTones() {
    // Nothing else of this process uses SDL: its settings are made here.
    const wavesynth::TonesOpening::Opener sdl = wavesynth::sdlTones();
    sdl.prepare();
    return sdl.open().release();
}
