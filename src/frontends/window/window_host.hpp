#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "dialogue/host.hpp"
#include "frontends/audio/tone_player.hpp"
#include "frontends/audio/wave_hearing.hpp"
#include "frontends/window/key_translator.hpp"
#include "frontends/window/window_screen.hpp"
#include "frontends/window/window_system.hpp"
#include "plot/display_surface.hpp"

namespace wavesynth {

// The Host of a run in a window, on the thread that made the window: keys
// come from SDL's events, queued in the order typed, and the screen is shown
// whenever the program waits. Waiting sleeps in SDL until an event comes or
// the cursor blinks. Closing the window ends the run (RunAborted), and so
// does its destruction from outside. Without sound the console bell
// flashes the window's border.
class WindowHost final : public Host {
public:
    // tones may be null: the run is then silent but for the bell's flash.
    // watch may be null. hearHz: the fundamental of the wave sounded after
    // each graph's beep; none, no such sound.
    WindowHost(const DisplaySurface& surface, WindowScreen& screen, TonesOpening* tones,
               const WindowSystemWatch* watch = nullptr,
               std::optional<double> hearHz = std::nullopt)
        : surface_(surface), screen_(screen), tones_(tones), watch_(watch) {
        if (hearHz) hearing_.emplace(*hearHz);
    }

    Key nextKey(CursorShape cursor) override;
    void discardTypeAhead() override;
    void startTone(int frequencyHz, double durationTicks) override;
    void ringBell() override;
    void pause(std::chrono::milliseconds duration) override;
    void faultReported(std::string_view) override { faulted_ = true; }
    // The wave sounds, and the rows it leaves out are told on standard
    // error.
    void graphDrawn(const RunState& state) override;

    // The exit status of a run that ended because the window went: 1 when
    // it was destroyed from outside or a fault was being reported, else 0.
    int endingStatus() const { return destroyed() || faulted_ ? 1 : 0; }

private:
    using Clock = std::chrono::steady_clock;

    // Waits for an event up to the timeout (in milliseconds, forever when
    // negative, not at all when 0), then handles every event SDL has.
    void takeEvents(int timeoutMs);
    void handle(const SDL_Event& event);
    // Keeps the window alive and the keys coming until then.
    void waitUntil(Clock::time_point deadline);
    void endFlashWhenDue();
    // Print Screen: the screen saved in the current folder, the title
    // saying so (or why not) for a few seconds.
    void saveScreen();
    void endTitleWhenDue();
    // The earliest moment a wait must end to put the screen or the title
    // back, if any.
    std::optional<Clock::time_point> nextDue() const;
    // The window was closed or destroyed.
    bool ended() const;
    bool destroyed() const { return destroyed_ || (watch_ && watch_->gone()); }

    const DisplaySurface& surface_;
    WindowScreen& screen_;
    TonePlayer* player() { return tones_ ? tones_->player() : nullptr; }

    TonesOpening* tones_;
    const WindowSystemWatch* watch_;
    KeyTranslator keys_;
    bool closed_ = false;
    bool destroyed_ = false;
    bool faulted_ = false;
    // When the bell's flash ends, while it shows.
    std::optional<Clock::time_point> flashEnds_;
    // When the title goes back to the program's name, while it says more.
    std::optional<Clock::time_point> titleEnds_;
    std::optional<WaveHearing> hearing_;
};

}  // namespace wavesynth
