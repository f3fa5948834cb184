#pragma once

#include <string_view>

namespace wavesynth {

// The line under a fault's message, before the key that ends the program.
inline constexpr std::string_view faultPrompt = "Hit any key to return to system";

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
