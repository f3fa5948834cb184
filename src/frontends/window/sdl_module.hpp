#pragma once

// The module of the program's parts that use SDL (the window and the
// tones), loaded only when one is wanted (README.md, "The SDL module").

#include <memory>
#include <optional>

#include "frontends/audio/tone_player.hpp"
#include "frontends/window/window_frontend.hpp"

// The module's entry points.
extern "C" {
// runInWindow in the module: its status, or -1 where no window was opened
// and nothing was said.
int wavesynthRunInWindow(const wavesynth::WindowOptions* options);
// The audio device for a frontend that uses SDL for nothing else, opened by
// whoever calls: nullptr where there is none.
wavesynth::TonePlayer* wavesynthOpenTones();
}

namespace wavesynth {

// runInWindow through the module; where the module cannot be loaded, no
// window (with a message where one is required).
std::optional<int> runInWindowOfModule(const WindowOptions& options);
// The tones through the module, which the opening's thread loads.
TonesOpening::Opener tonesOfModule();

}  // namespace wavesynth
