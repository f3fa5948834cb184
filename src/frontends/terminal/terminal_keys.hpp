#pragma once

// The keys of a terminal keyboard as PC keys: the bytes a terminal in raw
// mode sends become the Key values the window frontend gives for the same
// presses, and the terminal's answers are taken out as replies. Bytes in,
// keys out: nothing here reads or writes a terminal. The grammar it reads
// and the part time plays are in README.md ("Keys").

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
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
        Report,      // any other control sequence no key sends (a private
                     // marker, intermediate bytes): marker, final, numbers
        String,      // a DCS or OSC string: introducer ('P', ']') and text
    };
    Kind kind = Kind::Attributes;
    std::vector<int> numbers{};
    int id = 0;
    bool ok = false;
    // False where the answer has its form but not as a terminal writes it
    // (a sign, a padded or empty number, a field too many or too few): its
    // figures are not to be believed.
    bool wellFormed = true;
    char marker = 0;      // Report: the private marker ('?', '>', ...), if any
    char final = 0;       // Report: the final byte
    char introducer = 0;  // String: 'P' or ']'
    std::string text{};   // String: the text, up to longestString bytes
    friend bool operator==(const TerminalReply&, const TerminalReply&) = default;
};

class TerminalKeyDecoder {
public:
    using Clock = std::chrono::steady_clock;
    using Time = Clock::time_point;

    // How long an Esc waits for the rest of a key sequence: the bytes of one
    // key come together, even over a slow link, and a person does not press
    // Esc and then [ that fast.
    static constexpr std::chrono::milliseconds escWait{50};
    // How long, while an answer is awaited, an Esc waits for the [ or _ that
    // starts the answer, and a string's Esc for its \.
    static constexpr std::chrono::milliseconds answerWait{1000};
    // Longer than any key's sequence: a longer one is no key.
    static constexpr std::size_t longestKeySequence = 32;
    // Longer than any reply in a string the program asks for.
    static constexpr std::size_t longestString = 4096;
    // The numbers of a control sequence that are kept; the rest are counted.
    static constexpr std::size_t mostNumbers = 64;

    // Bytes read from the terminal at the time given, in order; a sequence
    // may arrive in pieces. Without a time, they came with the bytes before.
    void feed(std::string_view bytes, Time at);
    void feed(std::string_view bytes) { feed(bytes, last_); }
    // The next key, or nothing when no complete one is held. With a time,
    // what is held and has waited its time by then is taken as it stands
    // first (an Esc alone becomes the Esc key).
    std::optional<Key> next();
    std::optional<Key> next(Time now);
    // When what is held becomes a key (or is dropped) if no byte comes
    // before; nothing where no time-out is pending.
    std::optional<Time> deadline() const;
    // True while bytes are held that may still become a key or a reply.
    bool waiting() const { return state_ != State::Ground; }
    // No more bytes will come: what is held is taken as it stands (Esc alone
    // is the Esc key, Esc then O is Alt+O, a sequence or string broken off is
    // dropped), and next() gives it.
    void timeOut();
    // While true, the program awaits an answer to a question it asked (see
    // above for what that changes).
    void awaitAnswers(bool awaited) { awaited_ = awaited; }
    bool awaitingAnswers() const { return awaited_; }
    // Forgets what is held and the keys not yet taken (keys typed ahead are
    // discarded).
    void clear();
    // The replies found so far among the bytes, oldest first; each is given
    // once.
    std::optional<TerminalReply> nextReply();

private:
    enum class State {
        Ground,
        Utf8,          // a character beyond ASCII, its bytes so far in utf8_
        Escape,        // ESC
        Introduced,    // ESC and the second byte of a sequence (introducer_)
        Control,       // ESC [ ...
        LinuxF,        // ESC [ [: the Linux console's F1-F5
        SingleShift,   // ESC O and parameter bytes
        String,        // ESC P, ESC ], ESC X, ESC ^ or ESC _ ...
        StringEscape,  // an ESC in a string: its terminator, or its end
        Mouse,         // ESC [ M: skipped_ bytes of the report left
    };
    void take(unsigned char b, Time at);
    void ground(unsigned char b, Time at);
    void escape(unsigned char b, Time at);
    void introduced(unsigned char b, Time at);
    void control(unsigned char b, Time at);
    void parameter(unsigned char b);
    void controlEnds(unsigned char final);
    void singleShift(unsigned char b, Time at);
    void string(unsigned char b, Time at);
    void stringEnds();
    void utf8(unsigned char b, Time at);
    void expire();
    std::chrono::milliseconds escapeWait(unsigned char next) const;
    void give(std::optional<Key> key);
    void startSequence();

    State state_ = State::Ground;
    Time last_{};      // when the last byte came
    Time escapeAt_{};  // when the ESC held came
    bool awaited_ = false;
    bool altText_ = false;  // the character in utf8_ came after an ESC
    unsigned char introducer_ = 0;
    std::string utf8_;
    // The control sequence or string being read.
    std::size_t length_ = 0;  // its bytes so far, counted past any bound
    char marker_ = 0;
    char intermediate_ = 0;
    bool broken_ = false;    // a byte out of the grammar's order (ESC [ 6 ; - 1 t)
    bool padded_ = false;    // a number with a leading 0, or empty
    bool overflow_ = false;  // a number or the numbers beyond their bound
    std::vector<int> numbers_;
    int digits_ = 0;  // in the number being read
    std::string text_;
    int skipped_ = 0;
    std::deque<Key> keys_;
    std::deque<TerminalReply> replies_;
};

// Every key in the bytes, as if no more bytes came after them.
std::vector<Key> decodeTerminalKeys(std::string_view bytes);

}  // namespace wavesynth
