// The tones and the bell as every frontend sounds them.

#include "dialogue/bell_and_tones.hpp"

#include <gtest/gtest.h>

namespace wavesynth {
namespace {

using namespace std::chrono_literals;

TEST(BellAndTones, ATonesLengthInTheTimersTicks) {
    struct Case {
        double ticks;
        double seconds;
    };
    // 18.2 ticks a second (1193182 / 65536).
    const Case cases[] = {
        {0.5, 0.0274627}, {3, 0.1647762}, {18.2065, 0.9999993}, {0, 0}, {-1, 0}, {-1e30, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(toneSeconds(c.ticks), c.seconds, 1e-6) << c.ticks << " ticks";
        // The duration form must agree with the plain seconds within the same microsecond.
        EXPECT_NEAR(std::chrono::duration<double>(toneDuration(c.ticks)).count(), c.seconds, 1e-6)
            << c.ticks << " ticks";
    }
}

TEST(BellAndTones, TheBellIs800HzForThreeTicksAtAQuarterOfFullScale) {
    EXPECT_EQ(bellFrequencyHz, 800);
    EXPECT_NEAR(toneSeconds(bellDurationTicks), 0.165, 0.001);
    EXPECT_EQ(toneLoudness, 0.25);  // a quarter of full scale
}

TEST(BellAndTones, FrequenciesTheOutputCannotCarryAreSilent) {
    struct Case {
        int frequencyHz, sampleRate;
        bool audible;
    };
    // A tone is heard when it lies above 0 and below half the sample rate. Half itself is already
    // silent: 24000 fails at 48000, while 22049 passes at 44100, where the limit is 22050.
    const Case cases[] = {
        {800, 48000, true},    {2048, 48000, true},  {23999, 48000, true}, {24000, 48000, false},
        {30000, 44100, false}, {22049, 44100, true}, {0, 48000, false},    {-5, 48000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toneAudible(c.frequencyHz, c.sampleRate), c.audible)
            << c.frequencyHz << " Hz at " << c.sampleRate;
}

TEST(BellAndTones, TheFlashIsACharactersWidthOfLightGreyFor150Ms) {
    struct Case {
        int width, height, scale, border;
    };
    // The border is 8 pixels times the scale, cut to half the shorter side. At 100 x 6 and scale 3
    // it would be 24, but half of 6 leaves 3.
    const Case cases[] = {
        {640, 480, 1, 8},
        {1920, 1080, 2, 16},
        // Never more than half the area.
        {12, 100, 1, 6},
        {100, 6, 3, 3},
        {0, 0, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bellFlashBorder(c.width, c.height, c.scale), c.border)
            << c.width << " x " << c.height << " at " << c.scale;
    EXPECT_EQ(bellFlashLength, 150ms);
    EXPECT_EQ(bellFlashInk, colour::lightGrey);
}

}  // namespace
}  // namespace wavesynth
