#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

#include "dialogue/cursor_shape.hpp"
#include "pc/key.hpp"

namespace wavesynth {

struct RunState;

// What the program needs of the machine it runs on: the keyboard, the speaker
// and the passing of time. Each frontend (window, terminal, headless runner)
// implements it; the program logic knows nothing else of the frontend. The
// frontend shows the display surface it was given whenever it waits for a key.
class Host {
public:
    virtual ~Host() = default;

    // The next key, in the order typed; keys typed ahead come first. Shows
    // the screen, with the typing cursor as given, before it waits. Throws
    // RunAborted when no key will ever come (window closed, script used up).
    virtual Key nextKey(CursorShape cursor) = 0;
    // Forgets every key typed ahead and not yet read.
    virtual void discardTypeAhead() = 0;

    // Starts a tone and returns at once; the tone plays on by itself.
    virtual void startTone(int frequencyHz, double durationTicks) = 0;
    // The console bell; sounds only after a tone still playing has ended.
    virtual void ringBell() = 0;
    // A short pause (the one before a fault report waits for its key).
    virtual void pause(std::chrono::milliseconds duration) = 0;

    // A fault report begins; the message is already decided.
    virtual void faultReported(std::string_view message) { (void)message; }
    // Ctrl+C or Ctrl+Break stopped the program while a reply was typed.
    virtual void breakPressed() {}
    // A graph of the state is drawn and its beep started; the state holds
    // what it was drawn from until the next synthesis.
    virtual void graphDrawn(const RunState& state) { (void)state; }
};

// For hosts that wait in real time: the whole milliseconds until then,
// rounded up, 0 once it has passed.
inline int millisecondsUntil(std::chrono::steady_clock::time_point when) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(when - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Thrown by a Host when it can never deliver another key; it unwinds the run
// past the program's own handling. Not a fault of the program.
struct RunAborted {};

// Puts a host of the caller's around a frontend's own for the run (a
// recorder of the keys read, say); it keeps a reference to the inner host.
using HostWrapper = std::function<std::unique_ptr<Host>(Host& inner)>;

}  // namespace wavesynth
