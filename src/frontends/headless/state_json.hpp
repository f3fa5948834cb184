#pragma once

// state.json: how the run ended and what it did, written as it goes so that
// ten million events need no more memory than one.

#include <cstdio>

#include <nlohmann/json.hpp>

#include "frontends/headless/run_outcome.hpp"
#include "plot/display_surface.hpp"

namespace wavesynth {

// {"type": "tone", "frequency": 2048, "ticks": 0.5}, {"type": "bell"}, ...
nlohmann::ordered_json eventJson(const RunEvent& event);

// The state as one object with two-space indentation and a line feed at the
// end: the bytes nlohmann's ordered_json::dump(2) gives for it.
void writeStateJson(std::FILE* out, const DisplaySurface& surface, const RunOutcome& outcome);

}  // namespace wavesynth
