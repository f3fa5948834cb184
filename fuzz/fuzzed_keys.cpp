/*
 * Turns fuzzer bytes into key presses in one pass, stopping at the key limit or the end of the
 * data.
 */
#include "fuzzed_keys.hpp"

namespace wavesynth::fuzz {

namespace {
constexpr std::uint8_t escape = 0;
constexpr std::uint8_t breakCode = 0;
constexpr std::uint8_t noCode = 255;
}  // namespace

std::vector<Key> fuzzedKeys(const std::uint8_t* data, std::size_t size) {
    std::vector<Key> keys;
    for (std::size_t i = 0; i < size && keys.size() < maxFuzzedKeys; ++i) {
        if (data[i] != escape) {
            keys.push_back(Key::character(data[i]));
            continue;
        }
        // Steps onto the code after the 0, so 0 59 65 gives F1, then A; a final 0 adds no key.
        if (++i == size) break;
        const std::uint8_t code = data[i];
        keys.push_back(code == breakCode ? Key::ctrlBreak()
                       : code == noCode  ? Key::noCode()
                                         : Key::extended(code));
    }
    return keys;
}

}  // namespace wavesynth::fuzz
