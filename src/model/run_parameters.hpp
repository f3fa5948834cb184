#pragma once

#include "model/numbers.hpp"

namespace wavesynth {

// The numbers the user types that shape the whole run. Counts keep whatever
// fraction was typed; every loop over them reads its bound once and runs while
// its counter is not above it.
struct RunParameters {
    Single recordCount = 0;  // N: sample points across the plot, at most maxRecords
    Single waveCount = 0;    // W: rows 1..W of the wave table are in use, at most maxWaves
    Single cycleCount = 0;   // C: cycles of the fundamental across the N samples
    Single currentWave = 0;  // K: the row that the entry form fills
};

inline constexpr int maxWaves = 10;
inline constexpr int maxRecords = 600;

}  // namespace wavesynth
