#pragma once

namespace wavesynth {

class DisplaySurface;
class Host;
struct RunState;

// The whole run, from the start-up questions to the end: the exit status is 0
// after Q and after Ctrl+C or Ctrl+Break, 1 after a fault report. The state
// is passed in so that a caller (a test, a benchmark) can look at it after
// the run; it starts as a fresh RunState.
int runProgram(DisplaySurface& surface, Host& host, RunState& state);
int runProgram(DisplaySurface& surface, Host& host);

}  // namespace wavesynth
