#include "sound/wave_sound.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace wavesynth {

namespace {

// A component as heard: amplitude x sin or cos(step x n + phase) at frame n.
struct Voice {
    double amplitude;
    double step;  // radians a frame
    double phase;
    bool sine;
};

double frequencyHz(const WaveEntry& entry, double fundamentalHz) {
    return std::fabs(static_cast<double>(entry.harmonicNumber)) * fundamentalHz;
}

// Rows 1 to waveCount of a kind, as the synthesis counts them.
template <typename Visit>
void eachRow(const RunParameters& parameters, const WaveTable& table, Visit visit) {
    const Single lastRow = parameters.waveCount;
    for (Single j = 1; j <= lastRow; j = nextCount(j)) {
        const int row = rowNumber(j);
        const WaveEntry& entry = table.row(row);
        if (entry.waveKind != WaveKind::Unset) visit(row, entry);
    }
}

// The voices summed frame by frame. A rotating phasor is many times quicker
// than a sine a frame; it is set again from the sine and cosine every block,
// so that its rounding never builds up.
void sumVoices(std::span<const Voice> voices, std::span<double> frames) {
    constexpr std::size_t block = 256;
    for (const Voice& voice : voices) {
        const double turnCos = std::cos(voice.step);
        const double turnSin = std::sin(voice.step);
        for (std::size_t start = 0; start < frames.size(); start += block) {
            const double angle = voice.step * static_cast<double>(start) + voice.phase;
            double re = std::cos(angle);
            double im = std::sin(angle);
            const std::size_t end = std::min(frames.size(), start + block);
            for (std::size_t n = start; n < end; ++n) {
                frames[n] += voice.amplitude * (voice.sine ? im : re);
                const double nextRe = re * turnCos - im * turnSin;
                im = re * turnSin + im * turnCos;
                re = nextRe;
            }
        }
    }
}

// Raised cosine from 0 at the first frame of the fade.
double fadeGain(std::size_t n) {
    return 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(n) / soundFadeFrames);
}

}  // namespace

std::vector<int> rowsLeftOut(const RunParameters& parameters, const WaveTable& table,
                             double fundamentalHz) {
    std::vector<int> rows;
    eachRow(parameters, table, [&](int row, const WaveEntry& entry) {
        if (!(frequencyHz(entry, fundamentalHz) < audibleLimitHz)) rows.push_back(row);
    });
    return rows;
}

WaveSound waveSound(const RunParameters& parameters, const WaveTable& table, double fundamentalHz) {
    WaveSound sound;
    sound.frames.assign(soundFrameCount, 0.0);
    std::vector<Voice> voices;
    const double fundamentalStep = 2 * std::numbers::pi * fundamentalHz / soundFrameRateHz;
    eachRow(parameters, table, [&](int row, const WaveEntry& entry) {
        if (!(frequencyHz(entry, fundamentalHz) < audibleLimitHz)) {
            sound.rowsLeftOut.push_back(row);
            return;
        }
        voices.push_back({static_cast<double>(entry.amplitude),
                          static_cast<double>(entry.harmonicNumber) * fundamentalStep,
                          static_cast<double>(entry.phase), entry.waveKind == WaveKind::Sine});
    });
    sumVoices(voices, sound.frames);

    double loudest = 0;
    for (const double frame : sound.frames) loudest = std::max(loudest, std::fabs(frame));
    if (!(loudest > 0)) {
        sound.frames.assign(soundFrameCount, 0.0);
        return sound;
    }
    const double gain = soundPeak / loudest;
    for (double& frame : sound.frames) frame *= gain;
    for (std::size_t n = 0; n < soundFadeFrames; ++n) {
        sound.frames[n] *= fadeGain(n);
        sound.frames[soundFrameCount - 1 - n] *= fadeGain(n);
    }
    return sound;
}

std::vector<std::int16_t> soundSamples(std::span<const double> frames) {
    std::vector<std::int16_t> samples(frames.size());
    for (std::size_t n = 0; n < frames.size(); ++n) {
        const double scaled = std::clamp(std::round(frames[n] * 32768), -32768.0, 32767.0);
        samples[n] = static_cast<std::int16_t>(scaled);
    }
    return samples;
}

std::optional<double> fundamentalFromText(std::string_view text) {
    // Digits with a decimal point at most, checked here: the C library's
    // reading takes more (a sign, blanks, an exponent, "inf").
    int digits = 0, points = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1 || text.size() > 32) return std::nullopt;
    const double value = std::strtod(std::string(text).c_str(), nullptr);
    if (!(value >= lowestFundamentalHz && value <= highestFundamentalHz)) return std::nullopt;
    return value;
}

std::string fundamentalRefusal(std::string_view text) {
    return "--hear takes a fundamental from 20 to 2000 Hz, not '" + std::string(text) + "'";
}

std::string rowsLeftOutNote(std::span<const int> rows) {
    if (rows.empty()) return "";
    std::string note = "not heard, at 20 kHz or more:";
    for (std::size_t i = 0; i < rows.size(); ++i)
        note += (i == 0 ? " wave " : ", wave ") + std::to_string(rows[i]);
    return note;
}

}  // namespace wavesynth
