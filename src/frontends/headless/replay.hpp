#pragma once

#include <optional>
#include <vector>

#include "frontends/headless/run_outcome.hpp"
#include "model/run_state.hpp"
#include "pc/key.hpp"
#include "plot/display_surface.hpp"

namespace wavesynth {

// Runs the program with every key typed ahead, until it ends or waits for a
// key that the script does not have. Where lastGraph is given, it receives the
// state of the last graph drawn (nothing when none was).
RunOutcome replay(std::vector<Key> keys, DisplaySurface& surface, RunState& state,
                  std::optional<RunState>* lastGraph = nullptr);

}  // namespace wavesynth
