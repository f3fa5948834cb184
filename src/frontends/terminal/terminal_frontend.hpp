#pragma once

namespace wavesynth {

// Runs the program in the terminal it was started from and returns its exit
// status; 1 with a one-line message when standard input or output is not a
// terminal.
int runInTerminal();

}  // namespace wavesynth
