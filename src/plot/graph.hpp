#pragma once

#include "model/run_state.hpp"
#include "plot/display_surface.hpp"

namespace wavesynth {

// A graph is drawn in two steps, with the sample-number labels printed
// between them (the lines are drawn over the labels).

// Starts a drawing: the auto-range, the cleared graphics screen, the view
// port and the middle line; sets the state's x scale.
void startGraph(DisplaySurface& surface, RunState& state);

// The dotted grid, the thick complex-wave trace and a dashed trace for every
// component.
void drawGraphLines(DisplaySurface& surface, const RunState& state);

// The distance in samples between two labels and two grid lines.
Single labelStep(Single recordCount);

}  // namespace wavesynth
