#pragma once

// The complex wave as sound: the sum the graph plots, heard as a function of
// the fundamental's angle x = 2 pi f0 t, for 1.5 s at 48,000 frames a second.
// Double precision: the sound is no part of the model's exact arithmetic.
//
// A component whose frequency |harmonic| x f0 is 20 kHz or more is left out.
// One gain for the whole sound puts its loudest frame at half of full scale
// (-6 dBFS); a wave that is zero everywhere is silence. The first and last
// 10 ms fade in and out along a raised cosine.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/run_parameters.hpp"
#include "model/wave_table.hpp"

namespace wavesynth {

inline constexpr int soundFrameRateHz = 48000;
inline constexpr int soundFrameCount = 72000;  // 1.5 s
inline constexpr int soundFadeFrames = 480;    // 10 ms
inline constexpr double soundPeak = 0.5;       // of full scale: -6 dBFS
inline constexpr double defaultFundamentalHz = 220;
inline constexpr double lowestFundamentalHz = 20;
inline constexpr double highestFundamentalHz = 2000;
inline constexpr double audibleLimitHz = 20000;

struct WaveSound {
    std::vector<double> frames;    // soundFrameCount values within +-soundPeak
    std::vector<int> rowsLeftOut;  // rows of a kind at 20 kHz or more, in order
};

// The rows 1 to waveCount of a kind that sound at 20 kHz or more.
std::vector<int> rowsLeftOut(const RunParameters& parameters, const WaveTable& table,
                             double fundamentalHz);

// The sound of rows 1 to waveCount with the fundamental at fundamentalHz
// (lowestFundamentalHz to highestFundamentalHz).
WaveSound waveSound(const RunParameters& parameters, const WaveTable& table, double fundamentalHz);

// The frames as 16-bit values, full scale 32768: within one step of the
// doubles' own.
std::vector<std::int16_t> soundSamples(std::span<const double> frames);

// The fundamental that --hear=HZ names: a number from 20 to 2000, in
// decimal; nothing for any other text.
std::optional<double> fundamentalFromText(std::string_view text);
// What a frontend says of a refused --hear=HZ, on one line.
std::string fundamentalRefusal(std::string_view text);
// What a frontend says of rows left out ("row 3 left out: 20 kHz or more"),
// empty when none was.
std::string rowsLeftOutNote(std::span<const int> rows);

}  // namespace wavesynth
