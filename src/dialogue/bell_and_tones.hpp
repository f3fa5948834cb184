#pragma once

// The tones and the console bell as every frontend sounds them, and the
// bell's flash where nothing can sound.

#include <chrono>

#include "plot/display_surface.hpp"

namespace wavesynth {

// The PC's timer, which tone lengths are counted in, runs at 1193182 / 65536
// ticks a second, 18.2 in round figures.
inline constexpr double ticksPerSecond = 1193182.0 / 65536.0;

// How long a tone of that many timer ticks sounds; nothing for a negative
// count.
double toneSeconds(double durationTicks);
std::chrono::steady_clock::duration toneDuration(double durationTicks);

// A square wave at a quarter of full scale: at full scale it is harsh.
inline constexpr double toneLoudness = 0.25;

// Whether an output of that sample rate carries the frequency: one at or
// beyond half the rate is silence of the tone's length, as one beyond
// hearing would be.
bool toneAudible(int frequencyHz, int sampleRate);

// The console bell. It sounds after a tone still playing has ended.
inline constexpr int bellFrequencyHz = 800;
inline constexpr double bellDurationTicks = 3;

// Where nothing can sound, the bell flashes a light grey border along the
// screen's edges for a moment instead, while the keys go on.
inline constexpr std::chrono::milliseconds bellFlashLength{150};
inline constexpr int bellFlashInk = colour::lightGrey;
// The border's width for an area of that size showing the screen at that
// magnification: a character's width of the screen, and never more than
// half the area.
int bellFlashBorder(int width, int height, int scale);

}  // namespace wavesynth
