#pragma once

// wavesynth --hear: the wave of each graph drawn, sounded after its beep.

#include <string>
#include <vector>

#include "frontends/audio/tone_player.hpp"
#include "model/run_state.hpp"

namespace wavesynth {

class WaveHearing {
public:
    explicit WaveHearing(double fundamentalHz) : fundamentalHz_(fundamentalHz) {}

    // Makes the sound of the graph the state holds and plays it on the
    // player, where there is one. Gives the note of the rows left out
    // (rowsLeftOutNote) when they are not those of the graph before; empty
    // otherwise.
    std::string hear(const RunState& state, TonePlayer* player);

private:
    double fundamentalHz_;
    std::vector<int> leftOut_;
};

}  // namespace wavesynth
