// Builds without SDL2 have no sound: every frontend then rings the terminal
// bell or stays silent.
#include "frontends/audio/tone_player.hpp"

namespace wavesynth {

void TonesOpening::start() { started_ = true; }

TonePlayer* TonesOpening::player() {
    waited_ = true;  // there is nothing to wait for
    return nullptr;
}

}  // namespace wavesynth
