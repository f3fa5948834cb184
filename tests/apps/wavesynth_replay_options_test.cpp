// The options of the built wavesynth-replay: --help, --version and --scale.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "frontends/headless/screen_dump.hpp"
#include "support/command.hpp"

namespace wavesynth::testing {
namespace {

namespace fs = std::filesystem;

const std::string replay = quotedForShell(WAVESYNTH_REPLAY);
const fs::path session = fs::path(WAVESYNTH_TEST_DATA) / "golden" / "05-ten-rows-menu";
const std::string keys = quotedForShell((session / "keys").string());

fs::path scratch(const std::string& name) {
    return fs::temp_directory_path() /
           ("wavesynth-replay-options-" + std::to_string(::getpid()) + "-" + name);
}

TEST(ReplayOptions, HelpAndVersion) {
    const CommandResult help = runCommand(replay + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.starts_with("Usage: wavesynth-replay [OPTION]... SCRIPT OUTDIR\n"))
        << help.out;
    for (const char* option : {"--scale=N", "--help", "--version", "Exit status"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    const CommandResult version = runCommand(replay + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "wavesynth-replay " WAVESYNTH_VERSION "\n");
}

// Each pixel of the stored screen becomes a square of N x N; the text and
// the state are as without the option, and --scale=1 is the dump as it is.
TEST(ReplayOptions, ScaleMagnifiesThePictureAlone) {
    const IndexedImage stored = readPng(session / "screen.png");
    for (const std::string form : {"--scale=3", "--scale 3", "--sc=3"}) {
        SCOPED_TRACE(form);
        const fs::path out = scratch("scaled");
        const CommandResult run =
            runCommand(replay + " " + form + " " + keys + " " + quotedForShell(out.string()));
        ASSERT_EQ(run.status, 0) << run.err;
        const IndexedImage scaled = readPng(out / "screen.png");
        ASSERT_EQ(scaled.width, stored.width * 3);
        ASSERT_EQ(scaled.height, stored.height * 3);
        std::size_t differing = 0;
        for (int y = 0; y < scaled.height; ++y) {
            for (int x = 0; x < scaled.width; ++x) {
                differing +=
                    scaled.pixels[static_cast<std::size_t>(y * scaled.width + x)] !=
                    stored.pixels[static_cast<std::size_t>((y / 3) * stored.width + x / 3)];
            }
        }
        EXPECT_EQ(differing, 0U);
        EXPECT_EQ(fileText(out / "screen.txt"), fileText(session / "screen.txt"));
        EXPECT_EQ(fileText(out / "state.json"), fileText(session / "state.json"));
        fs::remove_all(out);
    }

    const fs::path out = scratch("one");
    ASSERT_EQ(runCommand(replay + " --scale=1 " + keys + " " + quotedForShell(out.string())).status,
              0);
    EXPECT_EQ(fileText(out / "screen.png"), fileText(session / "screen.png"));
    fs::remove_all(out);
}

TEST(ReplayOptions, UsageErrorsRunNothing) {
    struct Case {
        std::string arguments;
        std::string saying;
    };
    const std::vector<Case> cases = {
        {"--scale=0", "--scale takes a whole factor from 1 to 8, not '0'"},
        {"--scale=9", "not '9'"},
        {"--scale=2x", "not '2x'"},
        {"--scale=-1", "not '-1'"},
        {"--scale=", "not ''"},
        {"--frobnicate", "unrecognized option '--frobnicate'"},
        {"--version=2", "doesn't allow an argument"},
    };
    const fs::path out = scratch("refused");
    for (const Case& c : cases) {
        const CommandResult run = runCommand(replay + " " + c.arguments + " " + keys + " " +
                                             quotedForShell(out.string()));
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        EXPECT_NE(run.err.substr(0, run.err.find('\n')).find(c.saying), std::string::npos)
            << c.arguments << ": " << run.err;
        EXPECT_NE(run.err.find("\nUsage: wavesynth-replay "), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(out)) << c.arguments;
    }
    for (const std::string& arguments : {std::string(""), keys, keys + " out extra"}) {
        const CommandResult run = runCommand(replay + " " + arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.err.find("Usage: wavesynth-replay "), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace wavesynth::testing
