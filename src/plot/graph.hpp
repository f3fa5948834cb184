#pragma once

#include "model/run_state.hpp"
#include "plot/text_screen.hpp"

namespace wavesynth {

// Draws the whole graph: the auto-range, the graphics screen, the middle line,
// the sample-number labels on rows 1 and 30, the dotted grid, the thick
// complex-wave trace and a dashed trace for every component. Leaves the text
// cursor behind the last label on row 30.
void drawGraph(TextScreen& text, RunState& state);

// The distance in samples between two labels and two grid lines.
Single labelStep(Single recordCount);

}  // namespace wavesynth
