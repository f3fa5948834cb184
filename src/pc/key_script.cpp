#include "pc/key_script.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "pc/charset.hpp"
#include "pc/keyboard.hpp"

namespace wavesynth {

namespace {

constexpr Key ch(std::uint8_t code) { return Key::character(code); }
constexpr Key none = Key::noCode();

// The typing keys a modifier may go with in a script.
std::optional<PcKey> modifiedTypingKey(char c) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '-' || c == '=';
    return allowed ? typingKey(c) : std::nullopt;
}

bool anyHeld(Modifiers held) { return held.shift || held.ctrl || held.alt; }

// A decimal number in [low, high]; digits only, no sign or blanks.
std::optional<std::uint32_t> parseNumber(std::string_view text, std::uint32_t low,
                                         std::uint32_t high) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// Quoted for a message when it is short and printable, so that a message
// stays one readable line whatever the script holds.
std::string quoted(std::string_view name) {
    constexpr std::size_t longest = 40;
    if (name.size() > longest) return {};
    for (std::string_view rest = name; !rest.empty();) {
        const Utf8Character c = decodeUtf8(rest);
        if (!c.valid || c.value < 0x20 || (c.value >= 0x7F && c.value < 0xA0)) return {};
        rest.remove_prefix(c.length);
    }
    std::string text = " '";
    text += name;
    text += '\'';
    return text;
}

struct NameFault {
    std::string message;
};

using NameResult = std::variant<Key, NameFault>;

NameResult resolveName(std::string_view name) {
    if (name == "Ctrl+Break") return Key::ctrlBreak();
    if (name == "Ctrl+PrtSc") return Key::extended(scan::ctrlPrintScreen);
    if (name == "PrtSc" || name == "Shift" || name == "Ctrl" || name == "Alt") return none;

    Modifiers held;
    std::string_view key = name;
    for (;;) {
        bool* flag = nullptr;
        std::string_view prefix;
        for (auto [text, target] : {std::pair{std::string_view{"Shift+"}, &held.shift},
                                    std::pair{std::string_view{"Ctrl+"}, &held.ctrl},
                                    std::pair{std::string_view{"Alt+"}, &held.alt}}) {
            if (key.starts_with(text)) {
                prefix = text;
                flag = target;
            }
        }
        if (!flag) break;
        if (*flag) return NameFault{"modifier " + std::string(prefix.substr(0, prefix.size() - 1)) +
                                    " given twice in" + quoted(name)};
        *flag = true;
        key.remove_prefix(prefix.size());
    }

    if (const auto named = namedKey(key)) return keyCode(*named, held);

    if (key.starts_with("Chr ")) {
        if (anyHeld(held)) return NameFault{"Chr N takes no modifiers"};
        if (const auto code = parseNumber(key.substr(4), 1, 255)) {
            return ch(static_cast<std::uint8_t>(*code));
        }
        return NameFault{"Chr N needs a code from 1 to 255"};
    }

    if (anyHeld(held)) {
        if (key.empty()) return NameFault{"a key must follow the modifiers in" + quoted(name)};
        if (key.size() == 1) {
            if (const auto typing = modifiedTypingKey(key[0])) return keyCode(*typing, held);
        }
        if ((key == "Break" && held.ctrl) || key == "PrtSc" || key == "Shift" || key == "Ctrl" ||
            key == "Alt") {
            return NameFault{"Ctrl+Break, PrtSc, Shift, Ctrl and Alt take no further modifiers"};
        }
        if (const Utf8Character c = decodeUtf8(key); c.valid && c.length == key.size()) {
            return NameFault{"modifiers go only with a letter, a digit, - or = and named keys"};
        }
        return NameFault{"unknown key name" + quoted(key)};
    }

    if (const Utf8Character c = decodeUtf8(key); c.valid && c.length == key.size()) {
        if (const auto code = pcCodeOf(c.value)) return ch(*code);
        return NameFault{"character not in the PC character set:" + quoted(name)};
    }
    if (key.empty()) return NameFault{"empty key name"};
    return NameFault{"unknown key name" + quoted(name)};
}

class Parser {
public:
    explicit Parser(std::string_view text) : rest_(text) {}

    KeyScriptResult run() {
        while (!rest_.empty()) {
            if (rest_[0] == '{') {
                if (!name()) return *error_;
            } else if (!character()) {
                return *error_;
            }
        }
        return std::move(keys_);
    }

private:
    bool fail(std::string message, std::size_t column) {
        error_ = KeyScriptError{line_, column, std::move(message)};
        return false;
    }

    bool add(Key key, std::uint32_t count, std::size_t column) {
        if (count > maxScriptKeys - keys_.size()) {
            return fail("the script holds more than " + std::to_string(maxScriptKeys) + " keys",
                        column);
        }
        keys_.insert(keys_.end(), count, key);
        return true;
    }

    bool character() {
        const Utf8Character c = decodeUtf8(rest_);
        if (!c.valid) return fail("malformed UTF-8", column_);
        if (c.value == U'\r' && rest_.substr(1).starts_with('\n')) {
            rest_.remove_prefix(1);
            ++column_;
            return true;
        }
        if (c.value == U'\n') {
            if (!add(ch(13), 1, column_)) return false;
            rest_.remove_prefix(1);
            ++line_;
            column_ = 1;
            return true;
        }
        if (c.value == U'}') return fail("'}' outside a key name: write {Chr 125}", column_);
        if (c.value < 0x20 || c.value == 0x7F) {
            return fail("control character: write {Tab}, {Esc} or {Chr N}", column_);
        }
        const auto code = pcCodeOf(c.value);
        if (!code) return fail("character not in the PC character set", column_);
        if (!add(ch(*code), 1, column_)) return false;
        rest_.remove_prefix(c.length);
        ++column_;
        return true;
    }

    bool name() {
        const std::size_t close = rest_.find('}');
        if (close == std::string_view::npos) return fail("'{' without its '}'", column_);
        std::string_view name = rest_.substr(1, close - 1);

        std::uint32_t count = 1;
        if (const auto star = name.rfind('*'); star != std::string_view::npos && star > 0) {
            const auto repeat = parseNumber(name.substr(star + 1), 1, maxKeyRepeat);
            if (!repeat) {
                return fail("the count after '*' must be from 1 to " +
                                std::to_string(maxKeyRepeat),
                            column_);
            }
            count = *repeat;
            name = name.substr(0, star);
        }

        const NameResult key = resolveName(name);
        if (const auto* fault = std::get_if<NameFault>(&key)) return fail(fault->message, column_);
        if (!add(std::get<Key>(key), count, column_)) return false;

        // Columns count characters, and a single-character name may be
        // several bytes.
        for (std::string_view inside = rest_.substr(0, close + 1); !inside.empty();) {
            inside.remove_prefix(std::max<std::size_t>(decodeUtf8(inside).length, 1));
            ++column_;
        }
        rest_.remove_prefix(close + 1);
        return true;
    }

    std::string_view rest_;
    std::size_t line_ = 1;
    std::size_t column_ = 1;
    std::vector<Key> keys_;
    std::optional<KeyScriptError> error_;
};

}  // namespace

KeyScriptResult parseKeyScript(std::string_view utf8Text) { return Parser(utf8Text).run(); }

}  // namespace wavesynth
