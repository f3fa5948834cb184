#pragma once

#include "model/component_values.hpp"
#include "model/wave_table.hpp"

namespace wavesynth {

// The angle of the fundamental between two sample points: 6.28318 (the
// single, not 2 pi) times cycleCount over recordCount.
Single sampleStep(const RunParameters& parameters);

// samples 1 to recordCount from rows 1 to waveCount.
void synthesizeSamples(const RunParameters& parameters, const WaveTable& table,
                       SampleBuffer& samples);
// The same, keeping every row's component values in kept, and taking from
// it the rows whose inputs are those it holds instead of computing them.
void synthesizeSamples(const RunParameters& parameters, const WaveTable& table,
                       SampleBuffer& samples, ComponentValues& kept);

}  // namespace wavesynth
