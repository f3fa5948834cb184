#pragma once

// A sound as a WAV file: RIFF, PCM, 16-bit, one channel.

#include <cstdint>
#include <span>
#include <string>

namespace wavesynth {

// The file's bytes, little-endian as the format has them.
std::string wavFile(std::span<const std::int16_t> samples, int frameRateHz);

}  // namespace wavesynth
