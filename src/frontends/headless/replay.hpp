#pragma once

#include <vector>

#include "model/run_state.hpp"
#include "frontends/headless/screen_dump.hpp"
#include "pc/key.hpp"
#include "plot/display_surface.hpp"

namespace wavesynth {

// Runs the program with every key typed ahead, until it ends or waits for a
// key that the script does not have.
RunOutcome replay(const std::vector<Key>& keys, DisplaySurface& surface, RunState& state);

}  // namespace wavesynth
