/*
 * Translates between key scripts, the text form of a series of key presses, and the keys
 * themselves. Parser walks the text once: a plain character is looked up in the PC character set,
 * while a name in braces, perhaps with a count after '*', goes through resolveName; the first
 * fault ends the parse with its line and column. The way back, keyScriptText, takes its texts from
 * KeyTexts, which is filled mostly by running candidate texts through that same parser, and
 * shortens runs of equal keys to a count.
 */
#include "pc/key_script.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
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
    // The stop test refuses trailing characters such as the x in 12x, and a number too large for
    // 32 bits comes back as an error instead of wrapping.
    if (text.empty() || error != std::errc{} || stop != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// Quoted for a message when it is short and printable, so that a message
// stays one readable line whatever the script holds.
std::string quoted(std::string_view name) {
    constexpr std::size_t longest = 40;
    // The quote brings its own leading blank, so callers add none; with an empty result the
    // message simply ends earlier.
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

// Carries no position, since resolveName sees only the name; Parser::name adds the line and
// column.
struct NameFault {
    std::string message;
};

using NameResult = std::variant<Key, NameFault>;

// The order of the tests matters. Names that stand for a whole combination are matched before
// modifiers are stripped, and a single character is tried only after the named keys and Chr N.
NameResult resolveName(std::string_view name) {
    if (name == "Ctrl+Break") return Key::ctrlBreak();
    if (name == "Ctrl+PrtSc") return Key::extended(scan::ctrlPrintScreen);
    if (name == "PrtSc" || name == "Shift" || name == "Ctrl" || name == "Alt") return none;

    Modifiers held;
    std::string_view key = name;
    // Strips one modifier a turn, in whatever order they stand, until none leads the rest.
    // Ctrl+Alt+A leaves "A" with two flags set, while Ctrl+Ctrl+A is refused at the second turn.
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
        if (*flag)
            return NameFault{"modifier " + std::string(prefix.substr(0, prefix.size() - 1)) +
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

    // From here on a held modifier ends in a typing key or a fault. The faults run from the
    // specific to the general, so that Ctrl+; is told which keys take modifiers instead of being
    // called an unknown name.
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

    // A lone character in braces is the same key as the bare character. This is what lets {{} type
    // an opening brace, which would otherwise start a name.
    if (const Utf8Character c = decodeUtf8(key); c.valid && c.length == key.size()) {
        if (const auto code = pcCodeOf(c.value)) return ch(*code);
        return NameFault{"character not in the PC character set:" + quoted(name)};
    }
    if (key.empty()) return NameFault{"empty key name"};
    return NameFault{"unknown key name" + quoted(name)};
}

// Serves one run: the keys are moved out at the end. A step that returns false has set error_
// through fail, which run relies on when it dereferences it.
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
        // Compares with the room left before inserting anything, so an oversized repeat is refused
        // without growing the list. The subtraction cannot go below zero because keys are added
        // nowhere else.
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
        // The carriage return of a CR LF pair is dropped and the line feed then gives the one
        // Enter. A carriage return by itself falls through to the control character fault.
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
        // The first closing brace ends the name, so {}} would be an empty name followed by a stray
        // brace; hence {Chr 125}.
        const std::size_t close = rest_.find('}');
        if (close == std::string_view::npos) return fail("'{' without its '}'", column_);
        std::string_view name = rest_.substr(1, close - 1);

        std::uint32_t count = 1;
        // Only the last star starts a count, and not when it leads the name: {*} is the asterisk
        // key and {**3} is three of them.
        if (const auto star = name.rfind('*'); star != std::string_view::npos && star > 0) {
            const auto repeat = parseNumber(name.substr(star + 1), 1, maxKeyRepeat);
            if (!repeat) {
                return fail("the count after '*' must be from 1 to " + std::to_string(maxKeyRepeat),
                            column_);
            }
            count = *repeat;
            name = name.substr(0, star);
        }

        // The column still points at the opening brace here, so faults in the name or the key
        // limit are reported there. It moves on only once the keys are in.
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

    // A view of the caller's text, shortened from the front as it is read; that text must outlive
    // the parser.
    std::string_view rest_;
    std::size_t line_ = 1;
    std::size_t column_ = 1;
    std::vector<Key> keys_;
    std::optional<KeyScriptError> error_;
};

}  // namespace

KeyScriptResult parseKeyScript(std::string_view utf8Text) { return Parser(utf8Text).run(); }

std::variant<std::vector<Key>, std::string> keysOrRefusal(std::string_view utf8Text,
                                                          std::string_view shownName) {
    const std::string name(shownName);
    // Checked before parsing, so an overlong text costs no work. Parse faults read
    // name:line:column: message.
    if (utf8Text.size() > maxScriptBytes) {
        return name + ": longer than " + std::to_string(maxScriptBytes) +
               " bytes, more than a key script can be";
    }
    KeyScriptResult parsed = parseKeyScript(utf8Text);
    if (const auto* error = std::get_if<KeyScriptError>(&parsed)) {
        return name + ':' + std::to_string(error->line) + ':' + std::to_string(error->column) +
               ": " + error->message;
    }
    return std::get<std::vector<Key>>(std::move(parsed));
}

namespace {

// The text of one press of every key a script can name. Each is found by
// parsing candidates in the order a person would write them (a plain
// character, a named key, a typing key with Ctrl or Alt, Chr N) and keeping
// the first that gives the key, so the texts follow the parser whatever its
// tables hold.
class KeyTexts {
public:
    // The order of the offers is the order of preference, because a slot keeps its first text.
    // Enter comes out as a line break, not as {Chr 13}.
    KeyTexts() {
        offer(ch(13), "\n");
        for (int code = 32; code < 256; ++code) {
            // 127 is Ctrl+Backspace; 255, a no-break space, would pass for a blank.
            if (code == 127 || code == '}' || code == 255) continue;
            std::string text;
            appendUtf8(text, unicodeOf(static_cast<std::uint8_t>(code)));
            offer(ch(static_cast<std::uint8_t>(code)), code == '{' ? "{{}" : text);
        }
        for (const std::string_view name : {"{Ctrl+Break}", "{Ctrl+PrtSc}", "{Shift}"})
            offer(std::string(name));
        constexpr std::array<std::string_view, 5> modifiers = {"", "Shift+", "Ctrl+", "Alt+",
                                                               "Ctrl+Alt+"};
        for (int k = 0; k < pcKeyCount; ++k) {
            std::string name(keyName(static_cast<PcKey>(k)));
            if (name.size() == 1) name[0] = upperCase(name[0]);
            for (const std::string_view held : modifiers) {
                std::string text = "{";
                // Combinations the parser refuses, or that give a key already known, are dropped
                // by offer, so no list of legal ones is needed here.
                text.append(held).append(name) += '}';
                offer(text);
            }
        }
        // The last resort, which leaves no character code from 1 to 255 without a text.
        for (int code = 1; code < 256; ++code) offer("{Chr " + std::to_string(code) + "}");
    }

    const std::string& of(Key key) const { return texts_[indexOf(key)]; }

private:
    // Kept when it parses to the one key and that key has no text yet.
    void offer(const std::string& text) {
        const KeyScriptResult parsed = parseKeyScript(text);
        const auto* keys = std::get_if<std::vector<Key>>(&parsed);
        if (keys && keys->size() == 1) offer((*keys)[0], text);
    }
    void offer(Key key, const std::string& text) {
        std::string& known = texts_[indexOf(key)];
        if (known.empty()) known = text;
    }

    // The characters, the extended codes, Ctrl+Break and the key of no code.
    static std::size_t indexOf(Key key) {
        // Characters take slots 0 to 255 and extended codes 256 to 511, so F1, extended code 59,
        // is slot 315. The last two slots make up the 514 of texts_.
        switch (key.kind) {
        case Key::Kind::Character: return key.code;
        case Key::Kind::ExtendedCode: return 256U + key.code;
        case Key::Kind::Break: return 512;
        case Key::Kind::NoCode: break;
        }
        return 513;
    }

    std::array<std::string, 514> texts_;
};

// The name a count goes with: what stands between the braces, or the plain
// character itself.
std::string_view repeatableName(std::string_view text) {
    // A raw line break cannot serve as a name in braces, so a repeated Enter needs its key name.
    if (text == "\n") return "Enter";
    if (text.size() > 2 && text.front() == '{') return text.substr(1, text.size() - 2);
    return text;
}

}  // namespace

std::string keyScriptText(Key key, std::uint32_t count) {
    // Built on the first call and shared by later ones, since filling it takes many small parses.
    static const KeyTexts texts;
    const std::string& one = texts.of(key);
    std::string text;
    // A key that no script can name yields no text, whatever the count.
    if (one.empty()) return text;
    while (count > 0) {
        const std::uint32_t presses = std::min(count, maxKeyRepeat);
        std::string repeated = "{";
        repeated.append(repeatableName(one)).append("*").append(std::to_string(presses)) += '}';
        // Takes the shorter form in bytes, the plain one on a tie: five presses of a stay aaaaa,
        // as long as {a*5}, while six become {a*6}.
        if (presses * one.size() <= repeated.size()) {
            for (std::uint32_t i = 0; i < presses; ++i) text += one;
        } else {
            text += repeated;
        }
        count -= presses;
    }
    return text;
}

std::string keyScriptText(const std::vector<Key>& keys) {
    std::string text;
    for (std::size_t i = 0; i < keys.size();) {
        // end stops one past the run of equal keys. A run longer than maxKeyRepeat is cut there
        // and the rest starts a new one, which keeps each count within what the parser accepts.
        std::size_t end = i + 1;
        while (end < keys.size() && end - i < maxKeyRepeat && keys[end] == keys[i]) ++end;
        text += keyScriptText(keys[i], static_cast<std::uint32_t>(end - i));
        i = end;
    }
    return text;
}

}  // namespace wavesynth
