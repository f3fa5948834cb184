// The audio device opened through the program's SDL module, as the
// terminal opens it, while the main thread writes to standard error: every
// line written there arrives, and nothing else does (what SDL and the sound
// libraries under it would say of the device stays quiet). Built beside the
// module, where the program finds it.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontends/audio/tone_player.hpp"
#include "frontends/window/sdl_module.hpp"

namespace wavesynth {
namespace {

// Set on the opening's thread once the module has opened the device or
// found none.
std::atomic<bool> opened{false};

std::unique_ptr<TonePlayer> openThroughTheModule() {
    std::unique_ptr<TonePlayer> player = tonesOfModule().open();
    opened = true;
    return player;
}

// While one lives, standard error goes to a file of its own.
class StandardErrorCaught {
public:
    StandardErrorCaught() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        file_ = std::tmpfile();
        if (saved_ < 0 || !file_) std::abort();
        ::dup2(::fileno(file_), STDERR_FILENO);
    }
    ~StandardErrorCaught() {
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        std::fclose(file_);
    }
    StandardErrorCaught(const StandardErrorCaught&) = delete;
    StandardErrorCaught& operator=(const StandardErrorCaught&) = delete;

    // What was written so far.
    std::string text() const {
        std::fflush(stderr);
        std::string all;
        char buffer[65536];
        std::rewind(file_);
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;)
            all.append(buffer, n);
        return all;
    }

private:
    int saved_ = -1;
    std::FILE* file_ = nullptr;
};

// Writes line after line to standard error while the device opens on the
// opening's thread, and finds them all there, and nothing else. Tells
// whether there was a device.
bool expectEveryLineAndNothingElse() {
    using Clock = std::chrono::steady_clock;
    const TonesOpening::Opener module = tonesOfModule();
    std::string caught;
    int lines = 0;
    int linesWhileOpening = 0;
    bool device = false;
    {
        const StandardErrorCaught standardError;
        {
            TonesOpening tones({module.prepare, openThroughTheModule});
            tones.start();
            const auto giveUp = Clock::now() + std::chrono::seconds(30);
            while ((!opened || lines < 4000) && Clock::now() < giveUp) {
                if (!opened) ++linesWhileOpening;
                std::fprintf(stderr, "line %d\n", lines++);
            }
            device = tones.player() != nullptr;
            // The device closes here, and its libraries end, still caught.
        }
        caught = standardError.text();
    }
    EXPECT_TRUE(opened) << "the opening did not end in 30 s";
    EXPECT_GT(linesWhileOpening, 0) << "no line was written while the device opened";

    // Line by line: the first one missing, or the first one not written.
    std::size_t at = 0;
    for (int i = 0; i < lines; ++i) {
        const std::string line = "line " + std::to_string(i) + "\n";
        if (caught.compare(at, line.size(), line) != 0) {
            const std::size_t end = caught.find('\n', at);
            ADD_FAILURE() << lines << " lines written, " << i << " found in order, then: "
                          << caught.substr(at, end == std::string::npos ? end : end - at + 1);
            return device;
        }
        at += line.size();
    }
    EXPECT_EQ(caught.substr(at), "") << "written after the lines";
    return device;
}

// Where there is no sound card (as in CI), ALSA and SDL tell of it.
TEST(TonesOpening, StandardErrorKeepsEveryLineWhileTheMachinesDeviceOpens) {
    expectEveryLineAndNothingElse();
}

// A device that opens: SDL's driver that writes to a file, which SDL's own
// log warns of.
TEST(TonesOpening, StandardErrorKeepsEveryLineWhileADeviceOpens) {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    EXPECT_TRUE(expectEveryLineAndNothingElse()) << "no device opened";
}

}  // namespace
}  // namespace wavesynth
