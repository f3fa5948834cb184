#include "frontends/terminal/terminal_keys.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/charset.hpp"
#include "pc/keyboard.hpp"

namespace wavesynth {

namespace {

constexpr Key ch(std::uint8_t code) { return Key::character(code); }

// The xterm modifier parameter: 1 + Shift 1, Alt 2, Ctrl 4, Meta 8 (taken
// as Alt, which is what a Meta key usually is).
Modifiers modifiersOf(int parameter) {
    const int bits = parameter > 1 ? parameter - 1 : 0;
    return {.shift = (bits & 1) != 0, .ctrl = (bits & 4) != 0, .alt = (bits & 10) != 0};
}

// The key a press gives; a press that gives no code sends nothing.
std::optional<Key> pressed(PcKey key, Modifiers held) {
    const Key code = keyCode(key, held);
    if (code == Key::noCode()) return std::nullopt;
    return code;
}

// The keys of "CSI n ~" (VT220 editing keys and function keys).
std::optional<PcKey> tildeKey(int number) {
    switch (number) {
    case 1:
    case 7: return PcKey::Home;
    case 2: return PcKey::Ins;
    case 3: return PcKey::Del;
    case 4:
    case 8: return PcKey::End;
    case 5: return PcKey::PgUp;
    case 6: return PcKey::PgDn;
    default: break;
    }
    constexpr std::array<int, 12> functionNumbers = {11, 12, 13, 14, 15, 17,
                                                     18, 19, 20, 21, 23, 24};
    for (std::size_t i = 0; i < functionNumbers.size(); ++i) {
        if (functionNumbers[i] == number) return functionKey(static_cast<int>(i) + 1);
    }
    return std::nullopt;
}

// The keys named by the final byte of "CSI 1;m X" and "SS3 X".
std::optional<PcKey> letterKey(char final) {
    switch (final) {
    case 'A': return PcKey::Up;
    case 'B': return PcKey::Down;
    case 'C': return PcKey::Right;
    case 'D': return PcKey::Left;
    case 'H': return PcKey::Home;
    case 'F': return PcKey::End;
    case 'P': return functionKey(1);
    case 'Q': return functionKey(2);
    case 'R': return functionKey(3);
    case 'S': return functionKey(4);
    default: return std::nullopt;
    }
}

// Alt with a key, sent as Esc and the key's own byte.
std::optional<Key> altKey(unsigned char c) {
    constexpr Modifiers alt{.alt = true};
    switch (c) {
    case ' ': return pressed(PcKey::Space, alt);
    case '\r': return pressed(PcKey::Enter, alt);
    case '\t': return pressed(PcKey::Tab, alt);
    case 0x7F:
    case 0x08: return pressed(PcKey::Backspace, alt);
    default: break;
    }
    if (const auto key = typingKey(static_cast<char>(c))) return pressed(*key, alt);
    return std::nullopt;
}

// The length a UTF-8 character with this first byte has, 0 for a byte that
// cannot start one.
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The graphics protocol's answer "G i=31;OK": its id, and whether it is OK.
TerminalReply graphicsReply(std::string_view text) {
    TerminalReply reply{.kind = TerminalReply::Kind::Graphics};
    const std::size_t semicolon = text.find(';');
    const std::string_view keys = text.substr(
        1, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - 1);
    for (std::size_t at = 0; at < keys.size();) {
        const std::size_t end = std::min(keys.find(',', at), keys.size());
        const std::string_view pair = keys.substr(at, end - at);
        if (pair.starts_with("i=")) {
            for (const char c : pair.substr(2)) {
                if (c < '0' || c > '9') break;
                reply.id = std::min(reply.id * 10 + (c - '0'), 99999999);
            }
        }
        at = end + 1;
    }
    reply.ok = semicolon != std::string_view::npos && text.substr(semicolon + 1) == "OK";
    return reply;
}

constexpr unsigned char esc = 0x1B;
constexpr unsigned char bel = 0x07;
// Ctrl+X and Ctrl+Z: they cancel a sequence or a string.
constexpr unsigned char can = 0x18;
constexpr unsigned char sub = 0x1A;

bool isParameter(unsigned char c) { return c >= 0x30 && c <= 0x3F; }
bool isIntermediate(unsigned char c) { return c >= 0x20 && c <= 0x2F; }
bool isFinal(unsigned char c) { return c >= 0x40 && c <= 0x7E; }
bool startsString(unsigned char c) {
    return c == 'P' || c == ']' || c == 'X' || c == '^' || c == '_';
}

// The largest number kept; a larger one is no key's and no answer's.
constexpr int largestNumber = 99999;

}  // namespace

void TerminalKeyDecoder::feed(std::string_view bytes, Time at) {
    for (const char c : bytes) take(static_cast<unsigned char>(c), at);
}

std::optional<Key> TerminalKeyDecoder::next() {
    if (keys_.empty()) return std::nullopt;
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

std::optional<Key> TerminalKeyDecoder::next(Time now) {
    if (const auto due = deadline(); due && now >= *due) expire();
    return next();
}

std::chrono::milliseconds TerminalKeyDecoder::escapeWait(unsigned char following) const {
    return awaited_ && (following == '[' || following == '_') ? answerWait : escWait;
}

std::optional<TerminalKeyDecoder::Time> TerminalKeyDecoder::deadline() const {
    switch (state_) {
    case State::Ground:
    case State::Control:
    case State::String: return std::nullopt;
    case State::Escape:
    case State::StringEscape: return escapeAt_ + (awaited_ ? answerWait : escWait);
    case State::Introduced: return last_ + escapeWait(introducer_);
    case State::Utf8:
    case State::LinuxF:
    case State::SingleShift:
    case State::Mouse: return last_ + escWait;
    }
    return std::nullopt;
}

void TerminalKeyDecoder::timeOut() { expire(); }

void TerminalKeyDecoder::expire() {
    const State was = state_;
    state_ = State::Ground;
    switch (was) {
    case State::Escape:
    case State::StringEscape: give(ch(esc)); break;
    case State::Introduced:
        // Esc and O alone are Alt+O; Alt+[ gives nothing.
        if (introducer_ != '[') give(altKey(introducer_));
        break;
    default: break;  // a sequence or a character broken off is dropped
    }
}

void TerminalKeyDecoder::clear() {
    state_ = State::Ground;
    keys_.clear();
}

std::optional<TerminalReply> TerminalKeyDecoder::nextReply() {
    if (replies_.empty()) return std::nullopt;
    TerminalReply reply = std::move(replies_.front());
    replies_.pop_front();
    return reply;
}

void TerminalKeyDecoder::give(std::optional<Key> key) {
    if (key) keys_.push_back(*key);
}

void TerminalKeyDecoder::take(unsigned char b, Time at) {
    if (const auto due = deadline(); due && at >= *due) expire();
    switch (state_) {
    case State::Ground: ground(b, at); break;
    case State::Utf8: utf8(b, at); break;
    case State::Escape: escape(b, at); break;
    case State::Introduced: introduced(b, at); break;
    case State::Control: control(b, at); break;
    case State::LinuxF:
        state_ = State::Ground;
        if (b >= 'A' && b <= 'E') {
            give(pressed(functionKey(b - 'A' + 1), {}));
        } else {
            take(b, at);  // ESC [ [ is dropped, the byte starts anew
        }
        break;
    case State::SingleShift: singleShift(b, at); break;
    case State::String: string(b, at); break;
    case State::StringEscape:
        if (b == '\\') {
            stringEnds();
        } else {
            // The string ends unread; its Esc is an Esc as any other.
            state_ = State::Escape;
            escape(b, at);
        }
        break;
    case State::Mouse:
        if (--skipped_ == 0) state_ = State::Ground;
        break;
    }
    last_ = at;
}

void TerminalKeyDecoder::ground(unsigned char b, Time at) {
    if (b == esc) {
        state_ = State::Escape;
        escapeAt_ = at;
    } else if (b == 0x00) {
        give(pressed(PcKey::Digit2, {.ctrl = true}));  // Ctrl+@, Ctrl+Space
    } else if (b == 0x1C) {
        give(Key::ctrlBreak());  // Ctrl+\ stands in for Ctrl+Break
    } else if (b == 0x7F) {
        give(ch(8));  // Backspace, whichever byte it sends
    } else if (b < 0x80) {
        give(ch(b));  // Ctrl+letters are 1-26, as on the PC
    } else if (utf8Length(b) != 0) {
        state_ = State::Utf8;
        altText_ = false;
        utf8_.assign(1, static_cast<char>(b));
    }  // a byte that starts no character is dropped
}

void TerminalKeyDecoder::utf8(unsigned char b, Time at) {
    utf8_ += static_cast<char>(b);
    const Utf8Character c = decodeUtf8(utf8_);
    if (c.valid) {
        state_ = State::Ground;
        // Text, as typed or pasted: a picture of a control code that would
        // act as a key (Ctrl+C, Enter) types nothing. Alt with a character
        // beyond ASCII gives nothing on a PC keyboard.
        if (!altText_) {
            if (const auto code = textInputCode(c.value)) give(ch(*code));
        }
        return;
    }
    if (c.length == utf8_.size() && utf8_.size() < utf8Length(static_cast<unsigned char>(utf8_[0])))
        return;  // the rest is still to come
    // Malformed: its bytes are dropped, and a byte that does not continue it
    // starts anew.
    state_ = State::Ground;
    if (c.length < utf8_.size()) ground(b, at);
}

void TerminalKeyDecoder::escape(unsigned char b, Time at) {
    if (at - escapeAt_ >= escapeWait(b)) {
        // Too late to belong to the Esc: the Esc key, and the byte anew.
        give(ch(esc));
        state_ = State::Ground;
        ground(b, at);
        return;
    }
    if (b == '[' || b == 'O' || startsString(b)) {
        state_ = State::Introduced;
        introducer_ = b;
    } else if (b == esc) {
        // Esc twice: the first is the Esc key, the second starts anew.
        give(ch(esc));
        escapeAt_ = at;
    } else if (b >= 0x80) {
        state_ = State::Ground;
        if (utf8Length(b) != 0) {
            state_ = State::Utf8;
            altText_ = true;
            utf8_.assign(1, static_cast<char>(b));
        }
    } else {
        state_ = State::Ground;
        give(altKey(b));
    }
}

void TerminalKeyDecoder::startSequence() {
    length_ = 0;
    marker_ = 0;
    intermediate_ = 0;
    broken_ = padded_ = overflow_ = false;
    numbers_.assign(1, 0);
    digits_ = 0;
    text_.clear();
}

void TerminalKeyDecoder::introduced(unsigned char b, Time at) {
    startSequence();
    if (introducer_ == '[') {
        state_ = State::Control;
        control(b, at);
    } else if (introducer_ == 'O') {
        state_ = State::SingleShift;
        singleShift(b, at);
    } else {
        state_ = State::String;
        string(b, at);
    }
}

// A parameter byte of a control sequence: digits, ';' between numbers, a
// private marker first; anything else (':' sub-parameters, a marker further
// on, a parameter after an intermediate byte) breaks its form.
void TerminalKeyDecoder::parameter(unsigned char b) {
    if (broken_ || overflow_) return;
    if (intermediate_ != 0) {
        broken_ = true;
    } else if (b >= '<') {
        if (length_ == 1) {
            marker_ = static_cast<char>(b);
        } else {
            broken_ = true;
        }
    } else if (b == ':') {
        broken_ = true;
    } else if (b == ';') {
        if (digits_ == 0) padded_ = true;
        if (numbers_.size() == mostNumbers) {
            overflow_ = true;
        } else {
            numbers_.push_back(0);
            digits_ = 0;
        }
    } else {
        int& number = numbers_.back();
        if (digits_ > 0 && number == 0) padded_ = true;
        number = number * 10 + (b - '0');
        ++digits_;
        if (number > largestNumber) {
            number = largestNumber;
            overflow_ = true;
        }
    }
}

void TerminalKeyDecoder::control(unsigned char b, Time at) {
    ++length_;
    if (isParameter(b)) {
        parameter(b);
    } else if (isIntermediate(b)) {
        if (intermediate_ == 0) intermediate_ = static_cast<char>(b);
    } else if (isFinal(b)) {
        if (digits_ == 0 && numbers_.size() > 1) padded_ = true;
        controlEnds(b);
    } else if (b == esc) {
        // Broken off by the start of another sequence.
        state_ = State::Escape;
        escapeAt_ = at;
    } else {
        // A control byte (Ctrl+C, Enter) or text breaks the sequence off and
        // counts.
        state_ = State::Ground;
        ground(b, at);
    }
}

void TerminalKeyDecoder::controlEnds(unsigned char final) {
    state_ = State::Ground;
    // The answers, by their form, however long.
    if (final == 'c' && marker_ == '?' && intermediate_ == 0 && !broken_) {
        replies_.push_back(
            TerminalReply{.numbers = numbers_, .wellFormed = !padded_ && !overflow_});
        return;
    }
    if (final == 't' && marker_ == 0 && numbers_.size() >= 2 && numbers_[0] == 6) {
        // The cell's size in pixels: "CSI 6 ; height ; width t".
        const bool wellFormed =
            !broken_ && !padded_ && !overflow_ && intermediate_ == 0 && numbers_.size() == 3;
        replies_.push_back(
            TerminalReply{.kind = TerminalReply::Kind::CellSize,
                          .numbers = {numbers_[1], numbers_.size() > 2 ? numbers_[2] : 0},
                          .wellFormed = wellFormed});
        return;
    }
    if (broken_) return;
    if (marker_ != 0 || intermediate_ != 0) {
        replies_.push_back(TerminalReply{.kind = TerminalReply::Kind::Report,
                                         .numbers = numbers_,
                                         .wellFormed = !padded_ && !overflow_,
                                         .marker = marker_,
                                         .final = static_cast<char>(final)});
        return;
    }
    if (overflow_ || length_ + 2 > longestKeySequence) return;  // noise
    if (length_ == 1 && final == 'M') {
        // A mouse report of the oldest form: three bytes of any value follow.
        state_ = State::Mouse;
        skipped_ = 3;
        return;
    }
    if (length_ == 1 && final == '[') {
        // The Linux console's F1-F5: ESC [ [ A ... ESC [ [ E.
        state_ = State::LinuxF;
        return;
    }
    const int first = numbers_[0];
    const Modifiers held = modifiersOf(numbers_.size() > 1 ? numbers_[1] : 1);
    const char kind = static_cast<char>(final);
    // rxvt marks the modifiers of its editing keys in the final byte.
    if (kind == '~' || kind == '$' || kind == '^' || kind == '@') {
        const Modifiers marked = kind == '~'   ? held
                                 : kind == '$' ? Modifiers{.shift = true}
                                               : Modifiers{.shift = kind == '@', .ctrl = true};
        if (const auto key = tildeKey(first)) give(pressed(*key, marked));
        return;
    }
    if (kind == 'Z') {
        give(pressed(PcKey::Tab, {.shift = true}));
    } else if (kind >= 'a' && kind <= 'd') {
        // rxvt's Shift+arrows.
        give(pressed(*letterKey(static_cast<char>(kind - 'a' + 'A')), {.shift = true}));
    } else if (const auto key = letterKey(kind)) {
        give(pressed(*key, held));
    }
}

// "ESC O final", optionally with a modifier digit before the final byte.
void TerminalKeyDecoder::singleShift(unsigned char b, Time at) {
    ++length_;
    if (isParameter(b)) {
        parameter(b);
        return;
    }
    state_ = State::Ground;
    if (b == esc) {
        state_ = State::Escape;
        escapeAt_ = at;
        return;
    }
    if (!isFinal(b)) {
        ground(b, at);  // broken off: the byte starts anew
        return;
    }
    if (broken_ || marker_ != 0 || overflow_ || length_ + 2 > longestKeySequence) return;
    const Modifiers held = modifiersOf(numbers_.back());
    if (b == 'M') {
        give(ch('\r'));  // the keypad's Enter
    } else if (b >= 'a' && b <= 'd') {
        // rxvt's Ctrl+arrows.
        give(pressed(*letterKey(static_cast<char>(b - 'a' + 'A')), {.ctrl = true}));
    } else if (const auto key = letterKey(static_cast<char>(b))) {
        give(pressed(*key, held));
    }
}

void TerminalKeyDecoder::string(unsigned char b, Time at) {
    if (b == esc) {
        state_ = State::StringEscape;
        escapeAt_ = at;
    } else if (b == bel && introducer_ == ']') {
        stringEnds();
    } else if (b == can || b == sub) {
        // Cancelled: the string is dropped, the key counts.
        state_ = State::Ground;
        ground(b, at);
    } else {
        ++length_;
        if (text_.size() < longestString) text_ += static_cast<char>(b);
    }
}

void TerminalKeyDecoder::stringEnds() {
    state_ = State::Ground;
    const bool whole = length_ <= longestString;
    if (introducer_ == '_') {
        // The graphics protocol's answers; Alt+_ gives no code, so no key is
        // lost to them.
        if (whole && text_.starts_with('G')) replies_.push_back(graphicsReply(text_));
    } else if (introducer_ == 'P' || introducer_ == ']') {
        replies_.push_back(TerminalReply{.kind = TerminalReply::Kind::String,
                                         .wellFormed = whole,
                                         .introducer = static_cast<char>(introducer_),
                                         .text = text_});
    }
}

std::vector<Key> decodeTerminalKeys(std::string_view bytes) {
    TerminalKeyDecoder decoder;
    decoder.feed(bytes);
    decoder.timeOut();
    std::vector<Key> keys;
    while (const auto key = decoder.next()) keys.push_back(*key);
    return keys;
}

}  // namespace wavesynth
