/*
 * Turns the state of a drawn graph into sound, and returns a note on the rows left out only when
 * that list differs from the last call's.
 */
#include "frontends/audio/wave_hearing.hpp"

#include <utility>

#include "sound/wave_sound.hpp"

namespace wavesynth {

std::string WaveHearing::hear(const RunState& state, TonePlayer* player) {
    WaveSound sound = waveSound(state.parameters, state.table, fundamentalHz_);
    if (player) player->playSound(soundSamples(sound.frames));
    // leftOut_ starts empty, so a first graph with no row left out gives no note.
    if (sound.rowsLeftOut == leftOut_) return "";
    leftOut_ = std::move(sound.rowsLeftOut);
    return rowsLeftOutNote(leftOut_);
}

}  // namespace wavesynth
