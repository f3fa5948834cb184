#pragma once

#include "model/run_state.hpp"

namespace wavesynth {

class Console;

// Draws the whole graph: the auto-range, the graphics screen, the middle line,
// the sample-number labels on rows 1 and 30, the dotted grid, the thick
// complex-wave trace and a dashed trace for every component. Leaves the text
// cursor behind the last label on row 30.
void drawGraph(Console& console, RunState& state);

}  // namespace wavesynth
