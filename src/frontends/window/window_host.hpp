#pragma once

#include <chrono>

#include "frontends/audio/tone_player.hpp"
#include "dialogue/host.hpp"
#include "frontends/window/key_translator.hpp"
#include "frontends/window/window_screen.hpp"
#include "plot/display_surface.hpp"

namespace wavesynth {

// The Host of a run in a window, on the thread that made the window: keys
// come from SDL's events, queued in the order typed, and the screen is shown
// whenever the program waits. Waiting sleeps in SDL until an event comes or
// the cursor blinks. Closing the window ends the run (RunAborted).
class WindowHost final : public Host {
public:
    // tones may be null: the run is then silent.
    WindowHost(const DisplaySurface& surface, WindowScreen& screen, TonePlayer* tones)
        : surface_(surface), screen_(screen), tones_(tones) {}

    Key nextKey(CursorShape cursor) override;
    void discardTypeAhead() override;
    void startTone(int frequencyHz, double durationTicks) override;
    void ringBell() override;
    void pause(std::chrono::milliseconds duration) override;

private:
    using Clock = std::chrono::steady_clock;

    // Waits for an event up to the timeout (in milliseconds, forever when
    // negative, not at all when 0), then handles every event SDL has.
    void takeEvents(int timeoutMs);
    void handle(const SDL_Event& event);
    // Keeps the window alive and the keys coming until then.
    void waitUntil(Clock::time_point deadline);

    const DisplaySurface& surface_;
    WindowScreen& screen_;
    TonePlayer* tones_;
    KeyTranslator keys_;
    bool closed_ = false;
};

}  // namespace wavesynth
