#pragma once

#include "model/wave_table.hpp"

namespace wavesynth {

// The largest and smallest of samples 1 to recordCount, each moved outward by
// a tenth of their distance. With no sample the bounds come out crossed
// (high -24000000, low 24000000). A bound or distance beyond the 32-bit range
// is the fault Overflow.
PlotRange computeAutoRange(const RunParameters& parameters, const SampleBuffer& samples);

}  // namespace wavesynth
