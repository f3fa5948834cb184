#pragma once

// The arithmetic of the wave entry form: what is stored for each answer.

#include "model/run_parameters.hpp"

namespace wavesynth {

// The stored phase for a phase typed in degrees, with the record and cycle
// counts of the moment.
Single convertPhase(Single degrees, const RunParameters& parameters);

// The automatic amplitude of a harmonic: 1 over the square root of the
// harmonic number; a negative harmonic number takes its magnitude rather
// than ending the run.
Single autoAmplitude(Single harmonicNumber);

// The amplitude cut to three decimals, downward.
Single cutToThreeDecimals(Single amplitude);

}  // namespace wavesynth
