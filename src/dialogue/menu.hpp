#pragma once

#include "model/run_state.hpp"

namespace wavesynth {

class Console;

// Asks for one command and carries it out: A)dd, D)elete, M)odify, R)ecords,
// C)ycles or L)ines. Any other reply (Q included) changes nothing here; the
// main loop quits on Q and redraws on everything else. The samples are
// computed again after every accepted change and only then.
void runMenuCommand(Console& console, RunState& state);

}  // namespace wavesynth
