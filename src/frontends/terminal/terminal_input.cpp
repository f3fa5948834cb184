/*
 * Runs terminal bytes through the key decoder and sorts the results into a key queue and the
 * stored answers. Each arrival or time-out drains the decoder. Asking a question raises a flag
 * that lengthens the decoder's Esc wait until its answer comes.
 */
#include "frontends/terminal/terminal_input.hpp"

namespace wavesynth {

void TerminalInput::askedAttributes() {
    awaitingAttributes_ = true;
    decoder_.awaitAnswers(true);
}

void TerminalInput::askedCellSize() {
    awaitingCellSize_ = true;
    decoder_.awaitAnswers(true);
}

void TerminalInput::take(std::string_view bytes, Time at) {
    decoder_.feed(bytes, at);
    collect(at);
}

void TerminalInput::timePassed(Time now) { collect(now); }

void TerminalInput::collect(std::optional<Time> now) {
    for (;;) {
        const auto key = now ? decoder_.next(*now) : decoder_.next();
        if (!key) break;
        keys_.push_back(*key);
    }
    while (const auto reply = decoder_.nextReply()) {
        answers_.take(*reply);
        if (reply->kind == TerminalReply::Kind::Attributes) awaitingAttributes_ = false;
        if (reply->kind == TerminalReply::Kind::CellSize) {
            awaitingCellSize_ = false;
            newCellSize_ = answers_.cell.known();
        }
    }
    // Must follow the reply loop: once both flags are down, a lone Esc becomes a key after 50 ms
    // again, not 1000.
    decoder_.awaitAnswers(awaiting());
}

Key TerminalInput::nextKey() {
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

void TerminalInput::discardKeys() {
    // Replies already decoded and the awaiting flags are kept.
    decoder_.clear();
    keys_.clear();
}

bool TerminalInput::takeNewCellSize() {
    const bool fresh = newCellSize_;
    newCellSize_ = false;
    return fresh;
}

}  // namespace wavesynth
