#pragma once

// What the terminal sends, as the host takes it: the keys for the program,
// held until it reads them, and the answers to the questions it asked, each
// awaited until it comes. Bytes and times in, keys and answers out: nothing
// here reads or writes a terminal.

#include <deque>
#include <optional>
#include <string_view>

#include "frontends/terminal/picture_protocol.hpp"
#include "frontends/terminal/terminal_keys.hpp"

namespace wavesynth {

class TerminalInput {
public:
    using Time = TerminalKeyDecoder::Time;

    // The questions have been written: the device attributes (asked last at
    // the start, so their answer is the last of the answers), or the cell's
    // size again (after a resize). Each is awaited until its answer comes.
    void askedAttributes();
    void askedCellSize();
    bool awaiting() const { return awaitingAttributes_ || awaitingCellSize_; }

    // Bytes read at that time.
    void take(std::string_view bytes, Time at);
    // No byte came till then: what has waited its time is taken.
    void timePassed(Time now);
    // When timePassed() is next due, if at all.
    std::optional<Time> deadline() const { return decoder_.deadline(); }

    bool hasKey() const { return !keys_.empty(); }
    // The oldest key not yet read; only where hasKey().
    Key nextKey();
    // Forgets the keys typed ahead and what is held of a key.
    void discardKeys();

    const TerminalAnswers& answers() const { return answers_; }
    // True once after each answer that gave the cell's size.
    bool takeNewCellSize();

private:
    void collect(std::optional<Time> now);

    TerminalKeyDecoder decoder_;
    TerminalAnswers answers_;
    std::deque<Key> keys_;
    bool awaitingAttributes_ = false;
    bool awaitingCellSize_ = false;
    bool newCellSize_ = false;
};

}  // namespace wavesynth
