#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/host.hpp"
#include "frontends/audio/tone_player.hpp"
#include "frontends/audio/wave_hearing.hpp"
#include "frontends/terminal/picture_protocol.hpp"
#include "frontends/terminal/terminal_input.hpp"
#include "frontends/terminal/terminal_screen.hpp"
#include "frontends/terminal/terminal_session.hpp"
#include "plot/display_surface.hpp"

namespace wavesynth {

// The program's keyboard, screen and speaker in a terminal. Waiting for a
// key blocks in poll() on the terminal and the resize pipe, with a time-out
// only while an Esc may still be the start of a longer key sequence (the
// decoder says until when; longer while an answer is awaited). While
// the terminal is too small for the screen, the keys typed wait unread.
// Without an audio device the terminal's bell rings for each tone.
class TerminalHost final : public Host {
public:
    // hearHz: the fundamental of the wave sounded after each graph's beep;
    // none, no such sound.
    TerminalHost(const TerminalSession& session, TerminalScreen& screen,
                 const DisplaySurface& surface, TonesOpening& tones,
                 std::optional<double> hearHz = std::nullopt);

    Key nextKey(CursorShape cursor) override;
    void discardTypeAhead() override;
    void startTone(int frequencyHz, double durationTicks) override;
    void ringBell() override;
    void pause(std::chrono::milliseconds duration) override;
    void breakPressed() override { breakSeen_ = true; }
    void faultReported(std::string_view message) override { faultMessage_ = message; }
    void graphDrawn(const RunState& state) override;

    // Asks the terminal the questions (questionBytes), and takes its answers
    // until the last one comes or the time runs out. Keys typed meanwhile
    // are kept for the program, and answers that come later are still never
    // taken as keys: they are awaited until they come.
    const TerminalAnswers& ask(std::string_view questions, std::chrono::milliseconds timeout);

    // Ctrl+C or Ctrl+Break stopped the program.
    bool breakSeen() const { return breakSeen_; }
    // The message of the fault reported, if one was.
    const std::optional<std::string>& faultMessage() const { return faultMessage_; }
    // The notes of rows left out of the sound that wait for the end of the
    // session: standard error is the terminal the screen is drawn on, whose
    // cells nothing else is to change.
    std::vector<std::string> takeNotes() { return std::move(notes_); }

private:
    using Clock = std::chrono::steady_clock;

    void show(CursorShape cursor);
    // Waits up to timeoutMs (-1: no limit) for input or a resize, and takes
    // what came; false when the time ran out. Reads the keyboard only when
    // asked to.
    bool wait(int timeoutMs, bool readKeys);
    void readKeys();
    void takeCellSize();
    void resized();
    void waitUntil(Clock::time_point deadline);

    const TerminalSession& session_;
    TerminalScreen& screen_;
    const DisplaySurface& surface_;
    TonesOpening& tones_;
    TerminalInput input_;
    // When the last tone would have ended, when the bell stands in for it.
    Clock::time_point bellToneEnds_{};
    bool breakSeen_ = false;
    std::optional<std::string> faultMessage_;
    std::optional<WaveHearing> hearing_;
    std::vector<std::string> notes_;
};

}  // namespace wavesynth
