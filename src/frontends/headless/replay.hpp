#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "frontends/headless/run_outcome.hpp"
#include "model/run_state.hpp"
#include "pc/key.hpp"
#include "plot/display_surface.hpp"

namespace wavesynth {

// Runs the program with every key typed ahead, until it ends or waits for a
// key that the script does not have. graphShown, when given, is called at the
// first wait for a key after each drawing of a graph (a redraw is one too),
// with the graph's number from 1 and the screen as it then stands: what the
// run of the keys read so far would leave.
using GraphShown = std::function<void(int graphNumber, const DisplaySurface& surface)>;
// Where lastGraph is given, it receives the state of the last graph drawn
// (nothing when none was).
RunOutcome replay(std::vector<Key> keys, DisplaySurface& surface, RunState& state,
                  const GraphShown& graphShown = {}, std::optional<RunState>* lastGraph = nullptr);

}  // namespace wavesynth
