// Builds without SDL2 have no sound: every frontend then rings the terminal
// bell or stays silent.
#include "frontends/audio/tone_player.hpp"

namespace wavesynth {
void TonesOpening::start() {}
TonePlayer* TonesOpening::player() { return nullptr; }
}  // namespace wavesynth
