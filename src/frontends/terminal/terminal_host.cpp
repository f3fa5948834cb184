#include "frontends/terminal/terminal_host.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace wavesynth {

namespace {

constexpr std::string_view terminalBell = "\a";

}  // namespace

TerminalHost::TerminalHost(const TerminalSession& session, TerminalScreen& screen,
                           const DisplaySurface& surface, TonesOpening& tones)
    : session_(session), screen_(screen), surface_(surface), tones_(tones) {}

void TerminalHost::show(CursorShape cursor) {
    const std::string bytes = screen_.update(surface_, cursor);
    if (!bytes.empty()) session_.write(bytes);
}

Key TerminalHost::nextKey(CursorShape cursor) {
    for (;;) {
        show(cursor);
        if (!keys_.empty() && screen_.fits(surface_)) break;
        // The screen is up and nothing is to do till a key comes.
        tones_.start();
        // Held bytes that may be an Esc key wait for its time-out.
        const auto deadline = decoder_.deadline();
        if (!wait(deadline ? std::max(0, millisecondsUntil(*deadline)) : -1, true)) {
            while (const auto key = decoder_.next(Clock::now())) keys_.push_back(*key);
            takeReplies();
        }
    }
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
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
    if (answers_.cell.known()) {
        session_.write("\x1b[16t");
        awaitingCell_ = true;
        decoder_.awaitAnswers(true);
    } else if (const CellSize cell =
                   cellOfArea(size.pixelWidth, size.pixelHeight, size.columns, size.rows);
               cell.known()) {
        screen_.setCellSize(cell);
    }
}

const TerminalAnswers& TerminalHost::ask(std::string_view questions,
                                         std::chrono::milliseconds timeout) {
    if (questions.empty()) return answers_;
    session_.write(questions);
    // The device attributes come last, however late: till then an answer
    // may be on its way.
    awaitingAttributes_ = true;
    decoder_.awaitAnswers(true);
    const Clock::time_point deadline = Clock::now() + timeout;
    while (!answers_.attributes && Clock::now() < deadline) {
        wait(std::max(1, millisecondsUntil(deadline)), true);
    }
    return answers_;
}

void TerminalHost::takeReplies() {
    while (const auto reply = decoder_.nextReply()) {
        answers_.take(*reply);
        if (reply->kind == TerminalReply::Kind::Attributes) awaitingAttributes_ = false;
        if (reply->kind == TerminalReply::Kind::CellSize) awaitingCell_ = false;
        decoder_.awaitAnswers(awaitingAttributes_ || awaitingCell_);
        if (reply->kind == TerminalReply::Kind::CellSize && answers_.cell.known())
            screen_.setCellSize(answers_.cell);
    }
}

void TerminalHost::readKeys() {
    char bytes[4096];
    const ssize_t n = ::read(session_.inputFd(), bytes, sizeof bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    // The terminal hung up: no key will ever come.
    if (n <= 0) throw RunAborted{};
    const Clock::time_point now = Clock::now();
    decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(n)), now);
    while (const auto key = decoder_.next(now)) keys_.push_back(*key);
    takeReplies();
}

void TerminalHost::discardTypeAhead() {
    session_.discardInput();
    decoder_.clear();
    keys_.clear();
}

void TerminalHost::startTone(int frequencyHz, double durationTicks) {
    if (TonePlayer* const tones = tones_.player()) {
        tones->start(frequencyHz, durationTicks);
        return;
    }
    session_.write(terminalBell);
    bellToneEnds_ = Clock::now() + toneDuration(durationTicks);
}

void TerminalHost::ringBell() {
    TonePlayer* const tones = tones_.player();
    waitUntil(tones ? tones->toneEnds() : bellToneEnds_);
    if (tones) {
        tones->start(bellFrequencyHz, bellDurationTicks);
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
