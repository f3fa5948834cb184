#include "frontends/terminal/terminal_keys.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/charset.hpp"
#include "pc/keyboard.hpp"

namespace wavesynth {

namespace {

// Longer than any key sequence; a run of parameter bytes beyond it is noise.
constexpr std::size_t longestSequence = 32;
// Longer than any reply in a string (APC ... ST) the program asks for.
constexpr std::size_t longestString = 4096;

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

// One step of decoding: the bytes used from the front and the key or the
// reply they give, if any. A length of 0 asks for more bytes.
struct Step {
    Step() = default;
    Step(std::size_t used, std::optional<Key> given,
         std::optional<TerminalReply> answer = std::nullopt)
        : length(used), key(given), reply(std::move(answer)) {}

    std::size_t length = 0;
    std::optional<Key> key;
    std::optional<TerminalReply> reply;
};

const Step needMore{};

bool isParameter(char c) { return c >= 0x30 && c <= 0x3F; }
bool isIntermediate(char c) { return c >= 0x20 && c <= 0x2F; }
bool isFinal(char c) { return c >= 0x40 && c <= 0x7E; }

// The numbers of a parameter string "1;5"; an empty field is 0. Private
// markers (<, =, >, ?) make it no key sequence at all.
std::optional<std::vector<int>> numbersOf(std::string_view text) {
    std::vector<int> numbers{0};
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 9999);
        } else if (c == ';') {
            numbers.push_back(0);
        } else {
            return std::nullopt;  // ':' sub-parameters and private markers
        }
    }
    return numbers;
}

// "ESC [ parameters intermediates final", from the front of bytes.
Step controlSequence(std::string_view bytes, bool final) {
    // The Linux console's F1-F5: ESC [ [ A ... ESC [ [ E.
    if (bytes.size() >= 3 && bytes[2] == '[') {
        if (bytes.size() == 3) return final ? Step{3, std::nullopt} : needMore;
        const char k = bytes[3];
        if (k >= 'A' && k <= 'E') return {4, pressed(functionKey(k - 'A' + 1), {})};
        return {3, std::nullopt};
    }
    // A run as long as the longest sequence is noise, cut there whether its
    // bytes came in one read or in many; what follows starts anew.
    const std::size_t end = std::min(bytes.size(), longestSequence);
    std::size_t at = 2;
    while (at < end && isParameter(bytes[at])) ++at;
    const std::size_t parametersEnd = at;
    while (at < end && isIntermediate(bytes[at])) ++at;
    if (at == longestSequence) return {at, std::nullopt};
    if (at == bytes.size()) return final ? Step{at, std::nullopt} : needMore;
    if (!isFinal(bytes[at])) return {at, std::nullopt};  // broken off: the byte starts anew
    const Step noKey{at + 1, std::nullopt};
    if (at != parametersEnd) return noKey;
    const std::string_view parameters = bytes.substr(2, parametersEnd - 2);
    // The device attributes: "CSI ? 62 ; 4 c".
    if (bytes[at] == 'c' && parameters.starts_with('?')) {
        if (const auto attributes = numbersOf(parameters.substr(1))) {
            return {at + 1, std::nullopt, TerminalReply{.numbers = *attributes}};
        }
        return noKey;
    }
    const auto numbers = numbersOf(parameters);
    if (!numbers) return noKey;
    if (bytes[at] == 't') {
        // The cell's size in pixels: "CSI 6 ; height ; width t".
        if (numbers->size() == 3 && (*numbers)[0] == 6) {
            return {at + 1, std::nullopt,
                    TerminalReply{.kind = TerminalReply::Kind::CellSize,
                                  .numbers = {(*numbers)[1], (*numbers)[2]}}};
        }
        return noKey;
    }
    const int first = (*numbers)[0];
    const Modifiers held = modifiersOf(numbers->size() > 1 ? (*numbers)[1] : 1);

    const char kind = bytes[at];
    // rxvt marks the modifiers of its editing keys in the final byte.
    if (kind == '~' || kind == '$' || kind == '^' || kind == '@') {
        const Modifiers marked = kind == '~'   ? held
                                 : kind == '$' ? Modifiers{.shift = true}
                                               : Modifiers{.shift = kind == '@', .ctrl = true};
        if (const auto key = tildeKey(first)) return {at + 1, pressed(*key, marked)};
        return noKey;
    }
    if (kind == 'Z') return {at + 1, pressed(PcKey::Tab, {.shift = true})};
    // rxvt's Shift+arrows.
    if (kind >= 'a' && kind <= 'd')
        return {at + 1, pressed(*letterKey(static_cast<char>(kind - 'a' + 'A')), {.shift = true})};
    if (const auto key = letterKey(kind)) return {at + 1, pressed(*key, held)};
    return noKey;
}

// "ESC O final", optionally with a modifier digit before the final byte.
Step singleShift(std::string_view bytes, bool final) {
    const std::size_t end = std::min(bytes.size(), longestSequence);
    std::size_t at = 2;
    while (at < end && isParameter(bytes[at])) ++at;
    if (at == longestSequence) return {at, std::nullopt};
    if (at == bytes.size()) {
        if (at == 2) return final ? Step{2, altKey('O')} : needMore;
        return final ? Step{at, std::nullopt} : needMore;
    }
    if (!isFinal(bytes[at])) return {at, std::nullopt};
    const Step noKey{at + 1, std::nullopt};
    const auto numbers = numbersOf(bytes.substr(2, at - 2));
    if (!numbers) return noKey;
    const Modifiers held = modifiersOf(numbers->back());
    if (bytes[at] == 'M') return {at + 1, ch('\r')};  // the keypad's Enter
    // rxvt's Ctrl+arrows.
    if (bytes[at] >= 'a' && bytes[at] <= 'd') {
        return {at + 1,
                pressed(*letterKey(static_cast<char>(bytes[at] - 'a' + 'A')), {.ctrl = true})};
    }
    if (const auto key = letterKey(bytes[at])) return {at + 1, pressed(*key, held)};
    return noKey;
}

// The length a UTF-8 character with this first byte has, 0 for a byte that
// cannot start one.
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

Step textCharacter(std::string_view bytes, bool final) {
    const Utf8Character c = decodeUtf8(bytes);
    if (c.valid) {
        // Text, as typed or pasted: a picture of a control code that would
        // act as a key (Ctrl+C, Enter) types nothing.
        if (const auto code = textInputCode(c.value)) return {c.length, ch(*code)};
        return {c.length, std::nullopt};
    }
    // A character cut off at the end of what has come so far.
    const bool cutOff =
        c.length == bytes.size() && bytes.size() < utf8Length(static_cast<unsigned char>(bytes[0]));
    if (cutOff && !final) return needMore;
    return {c.length, std::nullopt};
}

// The graphics protocol's answer "G i=31;OK": its id, and whether it is OK.
TerminalReply graphicsReply(std::string_view text) {
    TerminalReply reply{.kind = TerminalReply::Kind::Graphics};
    const std::size_t semicolon = text.find(';');
    const std::string_view keys = text.substr(1, semicolon == std::string_view::npos
                                                     ? std::string_view::npos
                                                     : semicolon - 1);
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

// "ESC _ text ESC \": an application program command, which only a
// terminal sends (its graphics protocol answers in one). Alt+_ gives no
// code, so no key is lost to it.
Step programCommand(std::string_view bytes, bool final) {
    // A string longer than any answer is noise, cut at the same byte whether
    // it came in one read or in many; one broken off is dropped.
    const std::size_t end = bytes.substr(0, longestString).find("\x1b\\", 2);
    if (end == std::string_view::npos) {
        if (bytes.size() >= longestString) return {longestString, std::nullopt};
        return final ? Step{bytes.size(), std::nullopt} : needMore;
    }
    const std::string_view text = bytes.substr(2, end - 2);
    Step step{end + 2, std::nullopt};
    if (text.starts_with('G')) step.reply = graphicsReply(text);
    return step;
}

Step escapeSequence(std::string_view bytes, bool final) {
    if (bytes.size() == 1) return final ? Step{1, ch(27)} : needMore;
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (second == '[') return controlSequence(bytes, final);
    if (second == '_') return programCommand(bytes, final);
    if (second == 'O') return singleShift(bytes, final);
    // Esc twice: the first is the Esc key, the second starts anew.
    if (second == 0x1B) return {1, ch(27)};
    if (second >= 0x80) {
        // Alt with a character beyond ASCII gives nothing on a PC keyboard.
        const Step rest = textCharacter(bytes.substr(1), final);
        if (rest.length == 0) return needMore;
        return {1 + rest.length, std::nullopt};
    }
    return {2, altKey(second)};
}

Step decodeFront(std::string_view bytes, bool final) {
    const auto b = static_cast<unsigned char>(bytes[0]);
    if (b == 0x1B) return escapeSequence(bytes, final);
    if (b == 0x00) return {1, pressed(PcKey::Digit2, {.ctrl = true})};  // Ctrl+@, Ctrl+Space
    if (b == 0x1C) return {1, Key::ctrlBreak()};  // Ctrl+\ stands in for Ctrl+Break
    if (b == 0x7F) return {1, ch(8)};             // Backspace, whichever byte it sends
    if (b < 0x80) return {1, ch(b)};              // Ctrl+letters are 1-26, as on the PC
    return textCharacter(bytes, final);
}

}  // namespace

void TerminalKeyDecoder::feed(std::string_view bytes) {
    pending_.append(bytes);
    timedOut_ = false;
}

std::optional<Key> TerminalKeyDecoder::next() {
    while (!pending_.empty()) {
        const Step step = decodeFront(pending_, timedOut_);
        if (step.length == 0) return std::nullopt;
        pending_.erase(0, step.length);
        if (step.reply) replies_.push_back(*step.reply);
        if (step.key) return step.key;
    }
    timedOut_ = false;
    return std::nullopt;
}

void TerminalKeyDecoder::clear() {
    pending_.clear();
    timedOut_ = false;
}

std::optional<TerminalReply> TerminalKeyDecoder::nextReply() {
    if (replies_.empty()) return std::nullopt;
    TerminalReply reply = std::move(replies_.front());
    replies_.erase(replies_.begin());
    return reply;
}

std::vector<Key> decodeTerminalKeys(std::string_view bytes) {
    TerminalKeyDecoder decoder;
    decoder.feed(bytes);
    std::vector<Key> keys;
    decoder.timeOut();
    while (const auto key = decoder.next()) keys.push_back(*key);
    return keys;
}

}  // namespace wavesynth
