#include "frontends/terminal/terminal_host.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <thread>

#include "dialogue/bell_and_tones.hpp"

namespace wavesynth {

namespace {

constexpr std::string_view terminalBell = "\a";

}  // namespace

TerminalHost::TerminalHost(const TerminalSession& session, TerminalScreen& screen,
                           const DisplaySurface& surface, TonesOpening& tones,
                           std::optional<double> hearHz)
    : session_(session), screen_(screen), surface_(surface), tones_(tones) {
    if (hearHz) hearing_.emplace(*hearHz);
}

void TerminalHost::graphDrawn(const RunState& state) {
    if (!hearing_) return;
    std::string note = hearing_->hear(state, tones_.player());
    if (note.empty()) return;
    note = "wavesynth: " + note + "\n";
    // Standard error elsewhere than a terminal (a file, a pipe) takes the
    // note at once; the terminal, after the session.
    if (::isatty(STDERR_FILENO) == 0) {
        std::fputs(note.c_str(), stderr);
        std::fflush(stderr);
    } else {
        notes_.push_back(std::move(note));
    }
}

void TerminalHost::show(CursorShape cursor) {
    const std::string bytes = screen_.update(surface_, cursor);
    if (!bytes.empty()) session_.write(bytes);
}

Key TerminalHost::nextKey(CursorShape cursor) {
    for (;;) {
        show(cursor);
        if (input_.hasKey() && screen_.fits()) break;
        // The screen is up and nothing is to do till a key comes.
        tones_.start();
        // Held bytes that may be an Esc key wait for its time-out. While
        // the screen does not fit, the keys after the first wait in the
        // terminal, not here, whatever is typed or pasted meanwhile.
        const auto deadline = input_.deadline();
        if (!wait(deadline ? std::max(0, millisecondsUntil(*deadline)) : -1, !input_.hasKey())) {
            input_.timePassed(Clock::now());
            takeCellSize();
        }
    }
    return input_.nextKey();
}

bool TerminalHost::wait(int timeoutMs, bool readKeys) {
    pollfd fds[2] = {{session_.wakeFd(), POLLIN, 0}, {session_.inputFd(), POLLIN, 0}};
    const int ready = ::poll(fds, readKeys ? 2 : 1, timeoutMs);
    if (ready == 0) return false;
    if (ready < 0) {
        if (errno == EINTR) return true;  // a signal: its wake byte, if any, comes next
        throw RunAborted{};               // the terminal cannot be waited on
    }
    if (fds[0].revents != 0) {
        session_.takeWake();
        resized();
    }
    if (readKeys && fds[1].revents != 0) this->readKeys();
    return true;
}

void TerminalHost::resized() {
    const TerminalSize size = session_.size();
    screen_.resize(size.columns, size.rows);
    if (screen_.pictures() == PictureProtocol::Symbols) return;
    // A terminal that told its cell size tells the new one; for another the
    // text area's pixels tell it, where the terminal gives them.
    if (input_.answers().cell.known()) {
        session_.write("\x1b[16t");
        input_.askedCellSize();
    } else if (const CellSize cell =
                   cellOfArea(size.pixelWidth, size.pixelHeight, size.columns, size.rows);
               cell.known()) {
        screen_.setCellSize(cell);
    }
}

const TerminalAnswers& TerminalHost::ask(std::string_view questions,
                                         std::chrono::milliseconds timeout) {
    if (questions.empty()) return input_.answers();
    session_.write(questions);
    input_.askedAttributes();
    const Clock::time_point deadline = Clock::now() + timeout;
    while (!input_.answers().attributes && Clock::now() < deadline) {
        wait(std::max(1, millisecondsUntil(deadline)), true);
    }
    return input_.answers();
}

void TerminalHost::takeCellSize() {
    if (input_.takeNewCellSize()) screen_.setCellSize(input_.answers().cell);
}

void TerminalHost::readKeys() {
    char bytes[4096];
    const ssize_t n = ::read(session_.inputFd(), bytes, sizeof bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    // The terminal hung up: no key will ever come.
    if (n <= 0) throw RunAborted{};
    input_.take(std::string_view(bytes, static_cast<std::size_t>(n)), Clock::now());
    takeCellSize();
}

void TerminalHost::discardTypeAhead() {
    session_.discardInput();
    input_.discardKeys();
}

// The program's beep comes with each drawing of a graph: the wave still
// sounding from the graph before fades out under it.
void TerminalHost::startTone(int frequencyHz, double durationTicks) {
    if (TonePlayer* const tones = tones_.player()) {
        tones->start(frequencyHz, durationTicks, TonePlayer::SoundUnder::FadedOut);
        return;
    }
    session_.write(terminalBell);
    bellToneEnds_ = Clock::now() + toneDuration(durationTicks);
}

void TerminalHost::ringBell() {
    TonePlayer* const tones = tones_.player();
    waitUntil(tones ? tones->toneEnds() : bellToneEnds_);
    if (tones) {
        tones->start(bellFrequencyHz, bellDurationTicks, TonePlayer::SoundUnder::Kept);
    } else {
        session_.write(terminalBell);
    }
}

void TerminalHost::pause(std::chrono::milliseconds duration) { waitUntil(Clock::now() + duration); }

void TerminalHost::waitUntil(Clock::time_point deadline) {
    for (;;) {
        // What the program printed before it paused shows during the pause;
        // keys typed meanwhile stay with the terminal until they are read.
        show(CursorShape::Hidden);
        if (Clock::now() >= deadline) return;
        wait(std::max(1, millisecondsUntil(deadline)), false);
    }
}

}  // namespace wavesynth
