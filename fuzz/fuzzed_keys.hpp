#pragma once

// Key presses from fuzzer bytes, one byte for each key that types a
// character so that the fuzzer's text reaches the dialogue as typed:
//   1-255    the character with that code (13 Enter, 8 Backspace, 3 Ctrl+C)
//   0 0      Ctrl+Break
//   0 255    a key with no code (Shift, Ctrl or Alt alone)
//   0 N      the extended code N (59 F1, 71 Home, 75 Left, 82 Ins ...)
// A 0 at the very end stands for nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/key.hpp"

namespace wavesynth::fuzz {

// The most keys one input stands for; the bytes after them are not read.
inline constexpr std::size_t maxFuzzedKeys = 4000;

std::vector<Key> fuzzedKeys(const std::uint8_t* data, std::size_t size);

}  // namespace wavesynth::fuzz
