#include "frontends/web/web_frontend.hpp"

#include <array>
#include <cstdint>

#include "dialogue/program.hpp"
#include "frontends/web/page.hpp"
#include "frontends/web/web_host.hpp"
#include "plot/display_surface.hpp"

namespace wavesynth {

void runInBrowser() {
    std::array<std::uint8_t, 48> palette{};
    for (std::size_t i = 0; i < standardPalette.size(); ++i) {
        palette[3 * i] = standardPalette[i].red;
        palette[3 * i + 1] = standardPalette[i].green;
        palette[3 * i + 2] = standardPalette[i].blue;
    }
    wavesynthPageStart(palette.data());
    for (;;) {
        DisplaySurface surface;
        WebHost host(surface);
        const int status = runProgram(surface, host);
        host.showEnd(status);
        wavesynthProgramEnded(status);
        wavesynthWaitForRestart();
    }
}

}  // namespace wavesynth
