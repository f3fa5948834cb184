#pragma once

// The keys of a terminal keyboard as PC keys: the bytes a terminal in raw mode
// sends (xterm-style escape sequences, as tmux, xterm, VTE, kitty and the
// Linux console send them, control bytes and UTF-8 text) become the Key
// values the window frontend gives for the same presses. Bytes in, keys out:
// nothing here reads or writes a terminal.
//
// Keys no terminal can send have stand-ins: Ctrl+\ is Ctrl+Break, Ctrl+J is
// Ctrl+Enter. Shift, Ctrl and Alt alone send nothing, so they never arrive.
//
// The terminal's answers to the program's questions (what it can show, how
// large a cell is) come in the same stream, between keys: they are taken out
// as replies and never become keys, whenever they arrive.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/key.hpp"

namespace wavesynth {

// An answer of the terminal.
struct TerminalReply {
    enum class Kind {
        Attributes,  // primary device attributes, "CSI ? 62 ; 4 ; 22 c": numbers
        CellSize,    // "CSI 6 ; height ; width t": numbers {height, width}
        Graphics,    // a graphics protocol answer "APC G i=31;OK ST": id, ok
    };
    Kind kind = Kind::Attributes;
    std::vector<int> numbers{};
    int id = 0;
    bool ok = false;
    friend bool operator==(const TerminalReply&, const TerminalReply&) = default;
};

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
    // The replies found so far among the bytes, oldest first; each is given
    // once. A reply is found when next() reaches it.
    std::optional<TerminalReply> nextReply();

private:
    std::string pending_;
    bool timedOut_ = false;
    std::vector<TerminalReply> replies_;
};

// Every key in the bytes, as if no more bytes came after them.
std::vector<Key> decodeTerminalKeys(std::string_view bytes);

}  // namespace wavesynth
