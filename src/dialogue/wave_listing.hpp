#pragma once

#include "model/run_state.hpp"

namespace wavesynth {

class Console;

// Lists the wave table at the cursor, two rows to a line:
// "# 1 =  1   1   0  S", the next print zone, then the row after it, which is
// shown even when it lies beyond waveCount.
void listWaveTable(Console& console, const RunState& state);

}  // namespace wavesynth
