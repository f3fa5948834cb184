// The key-script parser of wavesynth-replay on any bytes. A script that
// parses, written back by keyScriptText, parses to the same keys. A script
// that does not parse has its error at the offending character: the text
// before that character parses, and the text from it on fails at once with
// the same message (unless the fault is the cap on keys, which only the
// keys before it make a fault).

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "finding.hpp"
#include "pc/charset.hpp"
#include "pc/key_script.hpp"

namespace {

using namespace wavesynth;
using wavesynth::fuzz::finding;

// The byte offset of a line and column, counted as the parser counts them:
// lines end at a line feed, a column is a character and a malformed byte
// one column. Nothing when the script has no such place.
std::optional<std::size_t> offsetOf(std::string_view script, std::size_t line, std::size_t column) {
    std::size_t at = 0;
    for (std::size_t l = 1; l < line; ++l) {
        at = script.find('\n', at);
        if (at == std::string_view::npos) return std::nullopt;
        ++at;
    }
    for (std::size_t c = 1; c < column; ++c) {
        if (at == script.size() || script[at] == '\n') return std::nullopt;
        at += std::max<std::size_t>(decodeUtf8(script.substr(at)).length, 1);
    }
    return at;
}

void checkError(std::string_view script, const KeyScriptError& error) {
    if (error.message.empty()) finding("an error without a message");
    if (error.message.find('\n') != std::string::npos) finding("an error message of two lines");
    const auto found = offsetOf(script, error.line, error.column);
    if (!found) finding("an error at a place the script does not have");
    std::size_t at = *found;
    // A CR LF line break is one character to the reader; a fault at its LF
    // (the key cap) lies at its CR.
    if (at > 0 && at < script.size() && script[at] == '\n' && script[at - 1] == '\r') --at;

    if (!std::holds_alternative<std::vector<Key>>(parseKeyScript(script.substr(0, at))))
        finding("the text before an error's place does not parse");
    if (error.message.find(std::to_string(maxScriptKeys)) != std::string::npos) return;
    const KeyScriptResult rest = parseKeyScript(script.substr(at));
    const auto* restError = std::get_if<KeyScriptError>(&rest);
    if (!restError) finding("the text from an error's place on parses");
    if (restError->line != 1 || restError->column != 1)
        finding("an error's place is not the character at fault");
    if (restError->message != error.message) finding("the same fault told two ways");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    const KeyScriptResult result = parseKeyScript(script);
    if (const auto* error = std::get_if<KeyScriptError>(&result)) {
        checkError(script, *error);
        return 0;
    }
    const auto& keys = std::get<std::vector<Key>>(result);
    if (keys.size() > maxScriptKeys) finding("more keys than a script may hold");
    for (const Key& key : keys) {
        if (key.kind == Key::Kind::Character && key.code == 0) finding("a character key of code 0");
    }
    const std::string written = keyScriptText(keys);
    const KeyScriptResult again = parseKeyScript(written);
    const auto* keysAgain = std::get_if<std::vector<Key>>(&again);
    if (!keysAgain)
        finding("keys written back as a script do not parse: " + written.substr(0, 200));
    if (*keysAgain != keys) finding("keys written back as a script parse to other keys");
    return 0;
}
