#pragma once

#include <optional>

namespace wavesynth {

// Runs the program in a desktop window titled "wavesynth" and gives its exit
// status; closing the window ends the run with status 0. Nothing, having
// printed nothing, when no window can be opened here (no display).
std::optional<int> runInWindow();

}  // namespace wavesynth
