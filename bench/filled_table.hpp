#pragma once

#include "model/run_state.hpp"

namespace wavesynth::bench {

// A run as the start-up dialogue leaves it when every default is taken but
// the counts: harmonics 1 to waveCount with the automatic amplitude
// 1 / sqrt(h) cut to three decimals, sine on the odd rows and cosine on the
// even ones, and the samples already computed (with the component values
// they were summed from).
RunState filledState(Single recordCount, Single waveCount);

}  // namespace wavesynth::bench
