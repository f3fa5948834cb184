// The beep of a new drawing cuts the wave still sounding short from the
// beep's first frame, however late the new wave comes: through the program's
// SDL module and SDL's driver that writes what would be heard to a file.
// The new wave is held back on purpose until the device has played well past
// the beep.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "frontends/audio/tone_player.hpp"
#include "frontends/window/sdl_module.hpp"

namespace wavesynth {
namespace {

using Clock = std::chrono::steady_clock;

long framesWritten(const std::string& path) {
    struct stat about {};
    return ::stat(path.c_str(), &about) == 0 ? static_cast<long>(about.st_size) / 2 : 0;
}

// Waits until the device has written that many frames, up to a minute.
bool waitForFrames(const std::string& path, long frames) {
    const auto giveUp = Clock::now() + std::chrono::minutes(1);
    while (framesWritten(path) < frames) {
        if (Clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::vector<std::int16_t> readFrames(const std::string& path) {
    std::vector<std::int16_t> frames(static_cast<std::size_t>(framesWritten(path)));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return {};
    frames.resize(std::fread(frames.data(), sizeof(std::int16_t), frames.size(), file));
    std::fclose(file);
    return frames;
}

TEST(SoundCut, TheBeepOfANewDrawingFadesTheWaveFromItsFirstFrame) {
    char folder[] = "/tmp/wavesynth-sound-cut-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/heard.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);

    constexpr std::int16_t oldWave = 4000;
    constexpr std::int16_t newWave = 1000;
    constexpr long secondOfFrames = 48000;
    std::vector<std::int16_t> heard;
    {
        TonesOpening tones(tonesOfModule());
        tones.start();
        TonePlayer* player = nullptr;
        const auto giveUp = Clock::now() + std::chrono::minutes(1);
        while (!(player = tones.player()) && Clock::now() < giveUp) {}
        ASSERT_NE(player, nullptr) << "no device opened";

        // A wave of one level, sounding a second; the beep in its middle.
        player->playSound(std::vector<std::int16_t>(secondOfFrames, oldWave));
        const long before = framesWritten(path);
        ASSERT_TRUE(waitForFrames(path, before + secondOfFrames / 4));
        player->start(2048, 0.5, TonePlayer::SoundUnder::FadedOut);
        // The next wave comes late: a quarter of a second of the device's
        // frames after the beep.
        const long beeped = framesWritten(path);
        ASSERT_TRUE(waitForFrames(path, beeped + secondOfFrames / 4));
        player->playSound(std::vector<std::int16_t>(secondOfFrames / 10, newWave));
        ASSERT_TRUE(waitForFrames(path, framesWritten(path) + secondOfFrames / 2));
    }
    heard = readFrames(path);
    ::unlink(path.c_str());
    ::rmdir(folder);

    // The beep: its first frame is the first that is not the old wave's.
    std::size_t at = 0;
    while (at < heard.size() && heard[at] != oldWave) ++at;
    while (at < heard.size() && heard[at] == oldWave) ++at;
    ASSERT_LT(at + 2000, heard.size()) << "the old wave was heard to the end";
    constexpr std::size_t fade = 480;
    constexpr std::size_t beepFrames = 1319;  // half a tick of the 18.2 Hz timer
    for (std::size_t i = fade; i < beepFrames - 1; ++i) {
        const int level = heard[at + i] < 0 ? -heard[at + i] : heard[at + i];
        ASSERT_EQ(level, 8192) << "frame " << i << " of the beep still has the old wave in it";
    }
    // Then silence until the new wave, which sounds whole.
    std::size_t next = at + beepFrames + 1;
    while (next < heard.size() && heard[next] == 0) ++next;
    ASSERT_LT(next, heard.size()) << "the new wave was not heard";
    for (std::size_t i = 0; i < secondOfFrames / 10; ++i)
        ASSERT_EQ(heard[next + i], newWave) << "frame " << i << " of the new wave";
}

}  // namespace
}  // namespace wavesynth
