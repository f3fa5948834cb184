/*
 * Builds a whole WAV file in memory: a 44-byte header with sizes worked out from the sample count,
 * then the samples, each number lowest byte first.
 */
#include "sound/wav_file.hpp"

namespace wavesynth {

namespace {

void putLittleEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string wavFile(std::span<const std::int16_t> samples, int frameRateHz) {
    constexpr std::uint32_t bytesPerFrame = 2;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * bytesPerFrame);
    const auto rate = static_cast<std::uint32_t>(frameRateHz);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // The RIFF size leaves out the tag and this field, 8 of the 44 header bytes: 100 samples give
    // 36 + 200 = 236.
    putLittleEndian(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    putLittleEndian(bytes, 16, 4);  // the format chunk's size
    putLittleEndian(bytes, 1, 2);   // PCM
    putLittleEndian(bytes, 1, 2);   // one channel
    putLittleEndian(bytes, rate, 4);
    putLittleEndian(bytes, rate * bytesPerFrame, 4);
    putLittleEndian(bytes, bytesPerFrame, 2);
    putLittleEndian(bytes, 16, 2);  // bits a sample
    bytes += "data";
    putLittleEndian(bytes, dataBytes, 4);
    // Taken as 16 unsigned bits, -2 is 0xFFFE and is stored as FE FF.
    for (const std::int16_t sample : samples)
        putLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
    return bytes;
}

}  // namespace wavesynth
