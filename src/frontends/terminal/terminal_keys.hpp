#pragma once

// The keys of a terminal keyboard as PC keys: the bytes a terminal in raw mode
// sends (xterm-style escape sequences, as tmux, xterm, VTE, kitty and the
// Linux console send them, control bytes and UTF-8 text) become the Key
// values the window frontend gives for the same presses. Bytes in, keys out:
// nothing here reads or writes a terminal.
//
// Keys no terminal can send have stand-ins: Ctrl+\ is Ctrl+Break, Ctrl+J is
// Ctrl+Enter. Shift, Ctrl and Alt alone send nothing, so they never arrive.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/key.hpp"

namespace wavesynth {

class TerminalKeyDecoder {
public:
    // Bytes read from the terminal, in order; a sequence may arrive in pieces.
    void feed(std::string_view bytes);
    // The next key, or nothing when no complete one is held. Sequences that
    // stand for no PC key (an unknown escape sequence, Alt with a
    // punctuation mark, a malformed UTF-8 character) are dropped unseen.
    std::optional<Key> next();
    // True while the bytes held could be the start of a longer sequence: an
    // Esc may be the Esc key or the start of an arrow key. The reader waits a
    // short time for more bytes, then calls timeOut().
    bool waiting() const { return !pending_.empty(); }
    // No more bytes came: what is held is taken as it stands (Esc alone is
    // the Esc key, Esc then O is Alt+O), and next() gives it.
    void timeOut() { timedOut_ = true; }
    // Forgets what is held (keys typed ahead are discarded).
    void clear();

private:
    std::string pending_;
    bool timedOut_ = false;
};

// Every key in the bytes, as if no more bytes came after them.
std::vector<Key> decodeTerminalKeys(std::string_view bytes);

}  // namespace wavesynth
