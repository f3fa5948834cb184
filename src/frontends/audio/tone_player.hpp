#pragma once

#include <chrono>
#include <future>
#include <memory>

namespace wavesynth {

// Square-wave tones on the machine's audio device, for the frontends: the
// program's beep, and the console bell. A tone plays on by itself while the
// program goes on.
class TonePlayer {
public:
    virtual ~TonePlayer() = default;

    // Starts a tone of that frequency lasting that many ticks of the
    // 18.2-per-second timer, and returns at once; a tone still playing is
    // replaced.
    virtual void start(int frequencyHz, double durationTicks) = 0;
    // When the tone last started stops sounding.
    virtual std::chrono::steady_clock::time_point toneEnds() const = 0;
};

// The audio device, opened on a thread of its own from the moment this is
// made: the sound system may take a tenth of a second to answer, and no
// screen is to wait for it. Made at the start of a run, on the thread that
// runs the frontend, once that thread has set up what else it wants of SDL;
// its end waits for the opening to end.
class TonesOpening {
public:
    TonesOpening();

    // The device to play a tone on, or nothing where the machine has none
    // (no sound then, and nothing fails). Asked before the opening has
    // ended, it waits for it, up to half a second the first time; a device
    // that has not come by then is none until it comes.
    TonePlayer* player();

private:
    std::future<std::unique_ptr<TonePlayer>> opening_;
    std::unique_ptr<TonePlayer> player_;
    bool waited_ = false;
};

}  // namespace wavesynth
