#pragma once

#include "model/wave_table.hpp"

namespace wavesynth {

class Console;

// Asks for the four fields of the row that currentWave selects and stores
// each as soon as it is answered: harmonic number (default the row's K),
// phase in degrees (converted with the record and cycle counts of the
// moment), automatic or manual amplitude cut to three decimals, and kind.
void editWave(Console& console, const RunParameters& parameters, WaveTable& table);

}  // namespace wavesynth
