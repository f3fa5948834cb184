// The audio device opened through the program's SDL module, as the
// terminal opens it, while the main thread writes to standard error: every
// line written there arrives, and nothing else does (the sound libraries'
// own messages of a missing sound card stay quiet). Built beside the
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

TEST(TonesOpening, StandardErrorKeepsEveryLineWhileTheDeviceOpensAndHearsNoLibrary) {
    using Clock = std::chrono::steady_clock;
    const TonesOpening::Opener module = tonesOfModule();
    std::string caught;
    int lines = 0;
    int linesWhileOpening = 0;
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
            tones.player();
            // The device closes here, and its libraries end, still caught.
        }
        caught = standardError.text();
    }
    ASSERT_TRUE(opened) << "the device did not open in 30 s";
    EXPECT_GT(linesWhileOpening, 0) << "no line was written while the device opened";

    // Line by line: the first one missing, or the first one not written.
    std::size_t at = 0;
    for (int i = 0; i < lines; ++i) {
        const std::string line = "line " + std::to_string(i) + "\n";
        if (caught.compare(at, line.size(), line) != 0) {
            const std::size_t end = caught.find('\n', at);
            FAIL() << lines << " lines written, " << i << " found in order, then: "
                   << caught.substr(at, end == std::string::npos ? end : end - at + 1);
        }
        at += line.size();
    }
    EXPECT_EQ(caught.substr(at), "") << "written after the lines";
}

}  // namespace
}  // namespace wavesynth
