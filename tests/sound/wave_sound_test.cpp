/*
 * Checks the sound made from a wave table: its frequencies and levels, the shape of a period, the
 * peak, the fades and the rows left out, then the conversion of frames to 16-bit samples and of
 * samples to WAV bytes. Most tests pass a list of rows through tableOf and waveSound and examine
 * the resulting frames as doubles. The level test also runs them through a Fourier transform
 * written here, so that it measures the sound independently of the code that made it.
 */
#include "sound/wave_sound.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "model/synthesis.hpp"
#include "sound/wav_file.hpp"

namespace wavesynth {
namespace {

struct Table {
    RunParameters parameters;
    WaveTable table;
};

// The table counts its rows from 1, so rows[0] becomes row 1. The row numbers expected from
// rowsLeftOut are therefore one more than the index in the list.
Table tableOf(const std::vector<WaveEntry>& rows) {
    Table t;
    t.parameters = {120, toSingle(rows.size()), 1, 0};
    for (std::size_t i = 0; i < rows.size(); ++i) t.table.row(static_cast<int>(i + 1)) = rows[i];
    return t;
}

std::vector<double> soundOf(const std::vector<WaveEntry>& rows, double fundamentalHz) {
    const Table t = tableOf(rows);
    return waveSound(t.parameters, t.table, fundamentalHz).frames;
}

// The discrete Fourier transform of a power-of-two count of values, radix 2.
std::vector<std::complex<double>> spectrum(std::vector<std::complex<double>> x) {
    const std::size_t n = x.size();
    // Puts the values in bit-reversed order, which the in-place passes below need. j counts in
    // step with i but carries from the top bit down: with n = 8 it runs 4, 2, 6, 1 and so on.
    // Swapping when i < j exchanges a pair once; without that test the second visit would undo the
    // first.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    // Joins neighbouring transforms of half the length into one of the full length, doubling until
    // a single transform covers all n values. A length that is not a power of two would leave
    // values out or index past the end.
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2 * std::numbers::pi / static_cast<double>(length);
        const std::complex<double> turn(std::cos(angle), std::sin(angle));
        for (std::size_t start = 0; start < n; start += length) {
            std::complex<double> w(1);
            for (std::size_t k = 0; k < length / 2; ++k, w *= turn) {
                const auto even = x[start + k];
                const auto odd = x[start + k + length / 2] * w;
                x[start + k] = even + odd;
                x[start + k + length / 2] = even - odd;
            }
        }
    }
    return x;
}

double decibels(double ratio) { return 20 * std::log10(ratio); }

// At 375 Hz a period is 128 frames: in 65,536 frames every whole and half
// harmonic falls on a bin of its own, and the spectrum needs no window.
constexpr double binsFundamental = 375;
constexpr std::size_t spectrumFrames = 65536;
// 48000 / 65536 is about 0.732 Hz a bin, so 375 Hz is bin 512 and 562.5 Hz is bin 768, both exact.
constexpr double binHz = static_cast<double>(soundFrameRateHz) / spectrumFrames;

TEST(WaveSound, EachComponentAtItsFrequencyWithItsAmplitudeAndNothingElse) {
    const std::vector<WaveEntry> rows = {
        {1, 1, 0, WaveKind::Sine},        {3, 0.5F, 0.3F, WaveKind::Cosine},
        {-2, 0.25F, 0, WaveKind::Sine},    // heard at 750 Hz
        {1.5F, 0.1F, 1, WaveKind::Sine},   // 562.5 Hz
        {40, 0.01F, 0, WaveKind::Cosine},  // 15 kHz
    };
    const std::vector<double> frames = soundOf(rows, binsFundamental);
    // Past the fade in, before the fade out.
    const std::size_t from = 2000;
    // A window reaching into the fade out would spread the components into neighbouring bins and
    // spoil the check of the rest.
    ASSERT_LT(from + spectrumFrames, soundFrameCount - soundFadeFrames);
    std::vector<std::complex<double>> window(frames.begin() + from,
                                             frames.begin() + from + spectrumFrames);
    const auto bins = spectrum(window);
    // The frames are real, so the upper half of the spectrum mirrors the lower and adds nothing.
    std::vector<double> level(spectrumFrames / 2);
    for (std::size_t k = 0; k < level.size(); ++k) level[k] = std::abs(bins[k]);

    // Copied before the loop clears that bin. The first row has amplitude 1, so a level divided by
    // this one is directly the row's amplitude: 0.5 must come out near -6 dB and 0.01 near -40 dB.
    const double fundamental = level[static_cast<std::size_t>(binsFundamental / binHz)];
    for (const WaveEntry& row : rows) {
        // A negative harmonic number shows up at the positive frequency, so -2 is looked for at
        // 750 Hz.
        const double hz = std::fabs(static_cast<double>(row.harmonicNumber)) * binsFundamental;
        const auto bin = static_cast<std::size_t>(std::lround(hz / binHz));
        EXPECT_NEAR(decibels(level[bin] / fundamental),
                    decibels(static_cast<double>(row.amplitude)), 0.1)
            << hz << " Hz";
        // Clearing the bins already checked leaves in level just what no row accounts for, which
        // must stay below a thousandth of the fundamental.
        level[bin] = 0;
    }
    const double rest = *std::max_element(level.begin(), level.end());
    EXPECT_LT(decibels(rest / fundamental), -60);
}

TEST(WaveSound, OnePeriodHasTheShapeOfThePlottedWave) {
    const std::vector<WaveEntry> rows = {
        {1, 1, 0, WaveKind::Sine},
        {2, 0.5F, 0.7F, WaveKind::Cosine},
        {3, 0.333F, 0, WaveKind::Sine},
    };
    const double fundamentalHz = defaultFundamentalHz;
    const std::vector<double> frames = soundOf(rows, fundamentalHz);

    // The plotted wave, from the model's own component values, at the
    // points of one period; its loudest point is the sound's.
    constexpr int points = 200;
    std::vector<double> plotted(points);
    for (int m = 0; m < points; ++m) {
        const Single x(static_cast<float>(2 * std::numbers::pi * m / points));
        double sum = 0;
        for (const WaveEntry& row : rows) sum += static_cast<double>(componentValue(row, x));
        plotted[static_cast<std::size_t>(m)] = sum;
    }
    double loudest = 0;
    for (const double v : plotted) loudest = std::max(loudest, std::fabs(v));

    // The sound's 100th period, read between its frames.
    const double framesPerPeriod = soundFrameRateHz / fundamentalHz;
    // At 220 Hz a period is about 218.18 frames, so the points fall between frames: point 0 lies
    // at 21818.18 and is read as 0.82 of frame 21818 plus 0.18 of the next. Starting 100 periods
    // in keeps clear of the fade in. Both waves are divided by their peaks, so shape is compared
    // and not loudness.
    for (int m = 0; m < points; ++m) {
        const double at = framesPerPeriod * (100 + static_cast<double>(m) / points);
        const auto before = static_cast<std::size_t>(at);
        const double part = at - static_cast<double>(before);
        const double heard = frames[before] * (1 - part) + frames[before + 1] * part;
        EXPECT_NEAR(heard / soundPeak, plotted[static_cast<std::size_t>(m)] / loudest, 0.005)
            << "point " << m;
    }
}

TEST(WaveSound, LoudestFrameAtHalfOfFullScaleWhateverTheAmplitudes) {
    // The amplitudes span more than thirty powers of ten, yet the sound must be scaled to the same
    // peak, which is 0.5 * 32768 = 16384 as a sample.
    for (const float amplitude : {0.001F, 1.0F, 3e30F}) {
        const std::vector<double> frames =
            soundOf({{1, amplitude, 0, WaveKind::Sine}, {5, amplitude, 0, WaveKind::Cosine}},
                    defaultFundamentalHz);
        double loudest = 0;
        for (const double v : frames) loudest = std::max(loudest, std::fabs(v));
        EXPECT_NEAR(loudest, soundPeak, 1e-12) << amplitude;
        const std::vector<std::int16_t> samples = soundSamples(frames);
        int loudestSample = 0;
        for (const std::int16_t s : samples) loudestSample = std::max(loudestSample, std::abs(s));
        EXPECT_EQ(loudestSample, 16384) << amplitude;
    }
}

TEST(WaveSound, SilenceWhereNothingSounds) {
    const std::vector<std::vector<WaveEntry>> silent = {
        {},
        {{1, 0, 0, WaveKind::Sine}},
        {{1, 1, 0, WaveKind::Unset}},
        {{100, 1, 0, WaveKind::Sine}},  // 22 kHz
    };
    for (const auto& rows : silent) {
        const std::vector<double> frames = soundOf(rows, defaultFundamentalHz);
        // Asserted first because all_of also holds for an empty vector. The comparison with 0
        // below fails for NaN too, so dividing by a peak of zero would be noticed.
        ASSERT_EQ(frames.size(), static_cast<std::size_t>(soundFrameCount));
        EXPECT_TRUE(std::all_of(frames.begin(), frames.end(), [](double v) { return v == 0; }));
    }
}

TEST(WaveSound, FadesInAndOutAlongARaisedCosine) {
    // Harmonic 0, a cosine: the same value everywhere, so that the sound is
    // the fade itself.
    const std::vector<double> frames = soundOf({{0, 2, 0, WaveKind::Cosine}}, 440);
    struct Case {
        std::size_t frame;
        double gain;
    };
    for (const Case c :
         {Case{0, 0}, Case{120, 0.5 - 0.5 * std::cos(std::numbers::pi / 4)}, Case{240, 0.5},
          Case{479, 0.5 - 0.5 * std::cos(std::numbers::pi * 479 / 480)}, Case{480, 1},
          Case{36000, 1}}) {
        EXPECT_NEAR(frames[c.frame], soundPeak * c.gain, 1e-12) << c.frame;
        // The fade out mirrors the fade in: the last frame has gain 0, like the first, and the
        // gain is 0.5 at 240 frames from either end.
        EXPECT_NEAR(frames[soundFrameCount - 1 - c.frame], soundPeak * c.gain, 1e-12)
            << "from the end " << c.frame;
    }
}

TEST(WaveSound, RowsAt20KilohertzOrMoreAreLeftOut) {
    // At 400 Hz, harmonic 50 is 20 kHz exactly; -50 too.
    const std::vector<WaveEntry> rows = {
        {49.5F, 1, 0, WaveKind::Sine},  // 19.8 kHz: heard
        {50, 1, 0, WaveKind::Sine},
        {1, 0.5F, 0, WaveKind::Cosine},
        {-50, 1, 0, WaveKind::Cosine},
        {51, 1, 0, WaveKind::Unset},  // no kind: not a row of the sound at all
    };
    Table t = tableOf(rows);
    // Row 5 lies above the limit as well, but having no kind it is not reported.
    EXPECT_EQ(rowsLeftOut(t.parameters, t.table, 400), (std::vector<int>{2, 4}));
    const WaveSound sound = waveSound(t.parameters, t.table, 400);
    EXPECT_EQ(sound.rowsLeftOut, (std::vector<int>{2, 4}));
    // The empty entry keeps row 3 in its place. The frames must match exactly, so a row left out
    // may not affect the scaling either.
    EXPECT_EQ(sound.frames, soundOf({rows[0], {}, rows[2]}, 400));
    // At 399 Hz harmonic 50 falls to 19950 Hz, just under the limit.
    EXPECT_EQ(rowsLeftOut(t.parameters, t.table, 399), (std::vector<int>{}));
    EXPECT_EQ(rowsLeftOutNote(sound.rowsLeftOut), "not heard, at 20 kHz or more: wave 2, wave 4");
    EXPECT_EQ(rowsLeftOutNote({}), "");
}

TEST(WaveSound, SixteenBitSamplesRoundToTheNearestStep) {
    const std::vector<double> frames = {0, 0.5, -0.5, 1.0 / 65536, -1.4 / 32768, 0.3};
    // 1/65536 is half a step and goes up to 1, -1.4 steps go to -1, and 0.3 is 9830.4 steps,
    // giving 9830.
    EXPECT_EQ(soundSamples(frames), (std::vector<std::int16_t>{0, 16384, -16384, 1, -1, 9830}));
}

TEST(WaveSound, FundamentalFromText) {
    EXPECT_EQ(fundamentalFromText("220"), 220);
    EXPECT_EQ(fundamentalFromText("20"), 20);
    EXPECT_EQ(fundamentalFromText("2000"), 2000);
    EXPECT_EQ(fundamentalFromText("261.63"), 261.63);
    // Both limits are accepted above; here come values just outside them and spellings that
    // general number parsers often take, such as exponents, a leading blank or a plus sign.
    for (const char* refused :
         {"", "19.99", "2000.5", "0", "-220", "1e3", " 220", "220Hz", "nan", "inf", "+220"})
        EXPECT_EQ(fundamentalFromText(refused), std::nullopt) << refused;
    EXPECT_EQ(fundamentalRefusal("5"), "--hear takes a fundamental from 20 to 2000 Hz, not '5'");
}

TEST(WavFile, HeaderOfPcmSixteenBitMono) {
    const std::vector<std::int16_t> samples = {0, 1, -1, 16384};
    const std::string bytes = wavFile(samples, 48000);
    // The explicit lengths keep the zero bytes, at the first of which a plain literal would end.
    // Numbers are little-endian: the RIFF size 0x2C is the 52 bytes of the file less 8, the byte
    // rate 0x17700 is 48000 * 2, and the data size is 4 samples of 2 bytes.
    const std::string expected =
        std::string("RIFF\x2C\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0", 24) +
        std::string("\x80\xBB\0\0\0\x77\x01\0\x02\0\x10\0data\x08\0\0\0", 20) +
        std::string("\0\0\x01\0\xFF\xFF\0\x40", 8);
    EXPECT_EQ(bytes, expected);
}

}  // namespace
}  // namespace wavesynth
