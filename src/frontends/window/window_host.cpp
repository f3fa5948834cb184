#include "frontends/window/window_host.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

#include "dialogue/bell_and_tones.hpp"
#include "dialogue/cursor_look.hpp"
#include "frontends/window/screen_capture.hpp"
#include "pc/charset.hpp"

namespace wavesynth {

namespace {

// How long the title tells of a saved screen.
constexpr auto titleShown = std::chrono::seconds(4);
constexpr const char* windowTitle = "wavesynth";

// A wait of timeoutMs (forever when negative), cut short at the time given.
int waitUntilAtMost(int timeoutMs, std::optional<std::chrono::steady_clock::time_point> at) {
    if (!at) return timeoutMs;
    const int left = std::max(1, millisecondsUntil(*at));
    return timeoutMs < 0 ? left : std::min(timeoutMs, left);
}

}  // namespace

void WindowHost::takeEvents(int timeoutMs) {
    SDL_Event event;
    int got = timeoutMs < 0    ? SDL_WaitEvent(&event)
              : timeoutMs == 0 ? SDL_PollEvent(&event)
                               : SDL_WaitEventTimeout(&event, timeoutMs);
    // The events of one key press arrive together: the key event and the
    // text it typed are both here before the press is settled.
    while (got != 0) {
        handle(event);
        got = SDL_PollEvent(&event);
    }
    keys_.settle();
    for (int saves = keys_.takeScreenSaves(); saves > 0; --saves) saveScreen();
}

void WindowHost::saveScreen() {
    const CaptureResult capture = captureScreen(surface_, ".", std::time(nullptr));
    if (capture.saved) {
        screen_.setTitle(std::string(windowTitle) + " - saved " + capture.name);
    } else {
        const std::string why = "cannot save " + capture.name + ": " + capture.reason;
        screen_.setTitle(std::string(windowTitle) + " - " + why);
        const std::string line = "wavesynth: " + escapedForTerminal(why) + "\n";
        std::fputs(line.c_str(), stderr);
    }
    titleEnds_ = Clock::now() + titleShown;
}

void WindowHost::endTitleWhenDue() {
    if (!titleEnds_ || Clock::now() < *titleEnds_) return;
    titleEnds_.reset();
    screen_.setTitle(windowTitle);
}

std::optional<WindowHost::Clock::time_point> WindowHost::nextDue() const {
    if (flashEnds_ && titleEnds_) return std::min(*flashEnds_, *titleEnds_);
    return flashEnds_ ? flashEnds_ : titleEnds_;
}

void WindowHost::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_SYSWMEVENT:
        if (watch_ && watch_->destroyedBy(event)) destroyed_ = true;
        break;
    case SDL_KEYDOWN:
        keys_.keyDown(event.key.keysym.sym, event.key.keysym.mod, event.key.repeat != 0);
        break;
    case SDL_KEYUP: keys_.keyUp(event.key.keysym.sym); break;
    case SDL_TEXTINPUT: keys_.text(event.text.text); break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: screen_.invalidate(); break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: keys_.focusLost(); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: screen_.invalidate(); break;
        default: break;
        }
        break;
    default: break;
    }
}

Key WindowHost::nextKey(CursorShape cursor) {
    takeEvents(0);
    auto& queue = keys_.keys();
    bool cursorShown = true;
    auto blinkAt = Clock::now() + cursorBlinkInterval;
    for (;;) {
        if (ended()) throw RunAborted{};
        endFlashWhenDue();
        endTitleWhenDue();
        screen_.show(surface_, cursorShown ? cursor : CursorShape::Hidden);
        if (!queue.empty()) break;
        // The screen is up and nothing is to do till a key comes.
        if (tones_) tones_->start();
        if (cursor == CursorShape::Hidden) {
            takeEvents(waitUntilAtMost(-1, nextDue()));
            continue;
        }
        takeEvents(waitUntilAtMost(millisecondsUntil(blinkAt), nextDue()));
        if (Clock::now() >= blinkAt) {
            cursorShown = !cursorShown;
            blinkAt += cursorBlinkInterval;
        }
    }
    const Key key = queue.front();
    queue.pop_front();
    return key;
}

void WindowHost::discardTypeAhead() {
    // Keys typed before now but not yet taken from SDL are typed ahead too.
    takeEvents(0);
    keys_.clear();
}

// The program's beep comes with each drawing of a graph: the wave still
// sounding from the graph before fades out under it.
void WindowHost::startTone(int frequencyHz, double durationTicks) {
    if (TonePlayer* const tones = player())
        tones->start(frequencyHz, durationTicks, TonePlayer::SoundUnder::FadedOut);
}

void WindowHost::graphDrawn(const RunState& state) {
    if (!hearing_) return;
    const std::string note = hearing_->hear(state, player());
    if (note.empty()) return;
    const std::string line = "wavesynth: " + note + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void WindowHost::ringBell() {
    TonePlayer* const tones = player();
    if (!tones) {
        // No sound: the border flashes instead, while the keys go on.
        flashEnds_ = Clock::now() + bellFlashLength;
        screen_.flash(true);
        return;
    }
    waitUntil(tones->toneEnds());
    if (!ended()) tones->start(bellFrequencyHz, bellDurationTicks, TonePlayer::SoundUnder::Kept);
}

void WindowHost::endFlashWhenDue() {
    if (!flashEnds_ || Clock::now() < *flashEnds_) return;
    flashEnds_.reset();
    screen_.flash(false);
}

bool WindowHost::ended() const { return closed_ || destroyed(); }

void WindowHost::pause(std::chrono::milliseconds duration) { waitUntil(Clock::now() + duration); }

void WindowHost::waitUntil(Clock::time_point deadline) {
    for (;;) {
        if (ended()) return;
        endFlashWhenDue();
        endTitleWhenDue();
        // What the program printed before it paused shows during the pause.
        screen_.show(surface_, CursorShape::Hidden);
        if (Clock::now() >= deadline) return;
        takeEvents(waitUntilAtMost(std::max(1, millisecondsUntil(deadline)), nextDue()));
    }
}

}  // namespace wavesynth
