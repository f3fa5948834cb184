#pragma once

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

namespace wavesynth {

// Square-wave tones on the machine's audio device, for the frontends: the
// program's beep, and the console bell; and the sound of a graph's wave. A
// tone or a sound plays on by itself while the program goes on.
class TonePlayer {
public:
    virtual ~TonePlayer() = default;

    // What a tone does to the sound playing: the bell sounds over it; the
    // beep that comes with a new drawing cuts it short, faded out over
    // soundFadeFrames from the beep's first frame.
    enum class SoundUnder { Kept, FadedOut };
    // Starts a tone of that frequency lasting that many ticks of the
    // 18.2-per-second timer, and returns at once; a tone still playing is
    // replaced.
    virtual void start(int frequencyHz, double durationTicks, SoundUnder sound) = 0;
    // When the tone last started stops sounding.
    virtual std::chrono::steady_clock::time_point toneEnds() const = 0;
    // Plays the frames (at soundFrameRateHz) once the tone now playing has
    // ended, and returns at once. A sound still playing is cut short, faded
    // out over soundFadeFrames; tones sound over a sound.
    virtual void playSound(std::vector<std::int16_t> frames) = 0;
};

// The audio device, opened on a thread of its own: the sound system may
// take a tenth of a second to answer, and no screen is to wait for it, nor
// share the processor with it. The host starts the opening once its first
// screen is shown and it waits for a key. Used on the thread that runs the
// frontend, once that thread has set up what else it wants of SDL; its end
// waits for the opening to end.
class TonesOpening {
public:
    // How the device is opened: prepare (where given) on the frontend's
    // thread as the opening starts, open on the opening's thread. Without
    // open there is no device.
    struct Opener {
        void (*prepare)() = nullptr;
        std::unique_ptr<TonePlayer> (*open)() = nullptr;
    };
    explicit TonesOpening(Opener opener) : opener_(opener) {}

    // Starts opening the device, unless that has begun.
    void start();

    // The device to play a tone on, or nothing where the machine has none
    // (no sound then, and nothing fails). Asked before the opening has
    // ended, it waits for it, up to half a second the first time; a device
    // that has not come by then is none until it comes.
    TonePlayer* player();

private:
    Opener opener_;
    bool started_ = false;
    std::future<std::unique_ptr<TonePlayer>> opening_;
    std::unique_ptr<TonePlayer> player_;
    bool waited_ = false;
};

// The device through SDL's audio, for a frontend that uses SDL itself (the
// window): SDL's settings made on the frontend's thread, the device opened
// on the opening's. Only in the build's SDL module.
TonesOpening::Opener sdlTones();

// SDL's own log messages go nowhere: they tell of what the program learns
// from SDL's answers where it needs to (a driver that writes to a file
// instead of a device, say), over the terminal frontend's screen. Set on the
// thread that uses SDL, before SDL starts.
void quietSdlLog();

}  // namespace wavesynth
