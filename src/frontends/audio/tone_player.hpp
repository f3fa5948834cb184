#pragma once

#include <chrono>
#include <memory>

namespace wavesynth {

// Square-wave tones on the machine's audio device, for the frontends: the
// program's beep, and the console bell. A tone plays on by itself while the
// program goes on.
class TonePlayer {
public:
    virtual ~TonePlayer() = default;

    // The audio device, or nothing when the machine has none (no sound then,
    // and nothing fails).
    static std::unique_ptr<TonePlayer> open();

    // Starts a tone of that frequency lasting that many ticks of the
    // 18.2-per-second timer, and returns at once; a tone still playing is
    // replaced.
    virtual void start(int frequencyHz, double durationTicks) = 0;
    // When the tone last started stops sounding.
    virtual std::chrono::steady_clock::time_point toneEnds() const = 0;
};

}  // namespace wavesynth
