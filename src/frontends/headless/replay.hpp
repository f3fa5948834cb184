#pragma once

#include <vector>

#include "frontends/headless/run_outcome.hpp"
#include "model/run_state.hpp"
#include "pc/key.hpp"
#include "plot/display_surface.hpp"

namespace wavesynth {

// Runs the program with every key typed ahead, until it ends or waits for a
// key that the script does not have.
RunOutcome replay(std::vector<Key> keys, DisplaySurface& surface, RunState& state);

}  // namespace wavesynth
