#pragma once

namespace wavesynth {

// Runs the program in the web page, again each time its button is pressed
// after a run has ended. Never returns.
[[noreturn]] void runInBrowser();

}  // namespace wavesynth
