// The key-script parser of wavesynth-replay on any bytes: keys or an error
// that points into the script, never a crash.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "finding.hpp"
#include "pc/key_script.hpp"

using wavesynth::fuzz::finding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wavesynth;
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    const KeyScriptResult result = parseKeyScript(script);
    if (const auto* error = std::get_if<KeyScriptError>(&result)) {
        const auto lines = static_cast<std::size_t>(std::count(script.begin(), script.end(), '\n'));
        if (error->line < 1 || error->column < 1) finding("an error position below 1");
        if (error->line > lines + 1) finding("an error on a line the script does not have");
        if (error->column > size + 1) finding("an error column beyond the script");
        if (error->message.empty()) finding("an error without a message");
        if (error->message.find('\n') != std::string::npos) finding("an error message of two lines");
        return 0;
    }
    const auto& keys = std::get<std::vector<Key>>(result);
    if (keys.size() > maxScriptKeys) finding("more keys than a script may hold");
    for (const Key& key : keys) {
        if (key.kind == Key::Kind::Character && key.code == 0) finding("a character key of code 0");
    }
    return 0;
}
