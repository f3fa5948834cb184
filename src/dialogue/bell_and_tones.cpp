/*
 * Turns timer ticks into seconds and clock time, tests a pitch against the sample rate and sizes
 * the flash border.
 */
#include "dialogue/bell_and_tones.hpp"

#include <algorithm>

namespace wavesynth {

double toneSeconds(double durationTicks) { return std::max(0.0, durationTicks) / ticksPerSecond; }

std::chrono::steady_clock::duration toneDuration(double durationTicks) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(toneSeconds(durationTicks)));
}

bool toneAudible(int frequencyHz, int sampleRate) {
    // The halving drops any remainder: at 11025, 5511 passes and 5512 does not.
    return frequencyHz > 0 && frequencyHz < sampleRate / 2;
}

int bellFlashBorder(int width, int height, int scale) {
    return std::min({DisplaySurface::cellWidth * scale, width / 2, height / 2});
}

}  // namespace wavesynth
