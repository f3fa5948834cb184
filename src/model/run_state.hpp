#pragma once

#include <string>

#include "model/component_values.hpp"
#include "model/wave_table.hpp"

namespace wavesynth {

// Everything that lives for the run: what the user typed, the table, the
// sampled wave and what the drawing and the menu keep between turns.
struct RunState {
    RunParameters parameters;
    WaveTable table;
    SampleBuffer samples;
    ComponentValues componentValues;  // what the samples were summed from
    PlotRange range;
    Single xScale = 0;        // world distance between two samples, 600 / recordCount
    std::string traceChoice;  // "H" hides the complex wave, "C" the harmonics
    std::string menuReply;    // the last menu reply, upper-cased
};

}  // namespace wavesynth
