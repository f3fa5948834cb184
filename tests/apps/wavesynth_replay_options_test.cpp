// The options of the built wavesynth-replay: --help, --version, --scale,
// --sound and --data.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/graph_data.hpp"
#include "frontends/headless/png_reading.hpp"
#include "frontends/headless/replay.hpp"
#include "frontends/headless/screen_dump.hpp"
#include "sound/wav_file.hpp"
#include "sound/wave_sound.hpp"
#include "support/command.hpp"
#include "support/session.hpp"

namespace wavesynth::testing {
namespace {

namespace fs = std::filesystem;

// Quoted once here, because every command line below is joined by plain concatenation and then
// read by a shell. This string also hides the library function of the same name, so the test that
// calls that function has to write wavesynth::replay.
const std::string replay = quotedForShell(WAVESYNTH_REPLAY);
const fs::path session = fs::path(WAVESYNTH_TEST_DATA) / "golden" / "05-ten-rows-menu";
const std::string keys = quotedForShell((session / "keys").string());

// Builds a name under the temporary directory and creates nothing, which the checks that a
// directory does not exist depend on. The process id keeps two runs of these tests at the same
// time from using each other's files.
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
    for (const char* option : {"--scale=N", "--graphs=DIR", "--help", "--version", "Exit status"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    const CommandResult version = runCommand(replay + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "wavesynth-replay " WAVESYNTH_VERSION "\n");
}

// Each pixel of the stored screen becomes a square of N x N; the text and
// the state are as without the option, and --scale=1 is the dump as it is.
TEST(ReplayOptions, ScaleMagnifiesThePictureAlone) {
    const IndexedImage stored = readPng(session / "screen.png");
    // The three spellings of one option: joined by an equals sign, as a separate argument, and
    // shortened to a beginning that fits no other option.
    for (const std::string form : {"--scale=3", "--scale 3", "--sc=3"}) {
        SCOPED_TRACE(form);
        const fs::path out = scratch("scaled");
        const CommandResult run =
            runCommand(replay + " " + form + " " + keys + " " + quotedForShell(out.string()));
        ASSERT_EQ(run.status, 0) << run.err;
        const IndexedImage scaled = readPng(out / "screen.png");
        // The sizes are asserted before the loop, since it finds the stored pixel by dividing the
        // scaled position by 3 and a larger picture would index past the stored pixels.
        ASSERT_EQ(scaled.width, stored.width * 3);
        ASSERT_EQ(scaled.height, stored.height * 3);
        std::size_t differing = 0;
        for (int y = 0; y < scaled.height; ++y) {
            for (int x = 0; x < scaled.width; ++x) {
                // Integer division finds the source pixel: column 7 of row 4 is compared with
                // column 2 of row 1. Differences are counted, so that a wrong picture gives one
                // failure and not one for each pixel.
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
    const fs::path plain = scratch("plain");
    ASSERT_EQ(runCommand(replay + " --scale=1 " + keys + " " + quotedForShell(out.string())).status,
              0);
    ASSERT_EQ(runCommand(replay + " " + keys + " " + quotedForShell(plain.string())).status, 0);
    // The two files are compared whole and not as pixels, so their encoding has to agree too.
    EXPECT_EQ(fileText(out / "screen.png"), fileText(plain / "screen.png"));
    fs::remove_all(out);
    fs::remove_all(plain);
}

// A usage error is one line, as every message of the runner is, and runs
// nothing.
TEST(ReplayOptions, UsageErrorsAreOneLineAndRunNothing) {
    // The arguments are shell text in which OUT stands for the output directory; the saying is a
    // part of the expected message, not all of it.
    struct Case {
        std::string arguments;
        std::string saying;
    };
    const std::string usage = "usage: wavesynth-replay [--scale=N] [--graphs DIR] SCRIPT OUTDIR";
    // In the row with printf the shell puts a real escape byte into the option, and the message
    // must show it as the four characters \x1B. The two dashes are passed through %s there,
    // because a format that began with them would be read as an option of printf.
    const std::vector<Case> cases = {
        {"--scale=0 " + keys + " OUT",
         "wavesynth-replay: --scale takes a whole factor from 1 to 8, not '0'; " + usage},
        {"--scale=9 " + keys + " OUT", "not '9'"},
        {"--scale=2x " + keys + " OUT", "not '2x'"},
        {"--scale=-1 " + keys + " OUT", "not '-1'"},
        {"--scale= " + keys + " OUT", "not ''"},
        {keys + " OUT --scale",
         "wavesynth-replay: option '--scale' requires an argument; " + usage},
        {"--frobnicate " + keys + " OUT", "unrecognized option '--frobnicate'"},
        {"\"$(printf '%s\\033[2J' --)\" " + keys + " OUT", "unrecognized option '--\\x1B[2J'"},
        {"--version=2 " + keys + " OUT", "option '--version=2' doesn't allow an argument"},
        {"-x " + keys + " OUT", "invalid option '-x'"},
        {"", "wavesynth-replay: " + usage},
        {keys, "wavesynth-replay: " + usage},
        {keys + " OUT extra", "unexpected argument 'extra'"},
        {"--sound= " + keys + " OUT", "option '--sound' requires a file name"},
        {keys + " OUT --data", "option '--data' requires an argument"},
    };
    const fs::path dir = scratch("refused");
    // Taken by value, because the arguments are rewritten for the run.
    for (Case c : cases) {
        const std::size_t at = c.arguments.find("OUT");
        // Two rows have no OUT; without the test, replace would throw for a position of npos.
        if (at != std::string::npos) c.arguments.replace(at, 3, quotedForShell(dir.string()));
        const CommandResult run = runCommand(replay + " " + c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        EXPECT_NE(run.err.find(c.saying), std::string::npos) << c.arguments << ": " << run.err;
        EXPECT_NE(run.err.find(usage), std::string::npos) << c.arguments << ": " << run.err;
        // The first line end must be the last character, so there is exactly one line. For an
        // empty message both sides would wrap to the same value, but the searches above already
        // fail then.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.arguments << ": " << run.err;
        // All rows share this one path, which works because no row may create it.
        EXPECT_FALSE(fs::exists(dir)) << c.arguments;
    }
}

// The sound and the numbers of the last graph drawn beside the dump, as the
// library makes them; a session that drew none writes neither, says so on
// one line and ends with 1, its dump written.
TEST(ReplayOptions, SoundAndDataOfTheLastGraph) {
    const fs::path out = scratch("sound");
    // Both files stand beside the output directory and not in it, so the clean-up at the end
    // removes them separately.
    const fs::path wav = out.string() + ".wav", csv = out.string() + ".csv";
    const CommandResult run = runCommand(replay + " --sound " + quotedForShell(wav.string()) +
                                         " --data=" + quotedForShell(csv.string()) + " " + keys +
                                         " " + quotedForShell(out.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(fs::exists(out / "state.json"));

    DisplaySurface surface;
    RunState state;
    std::optional<RunState> last;
    // The expected files come from replaying the same keys in this process; last receives the
    // state of the last graph, and stays empty if none was drawn.
    wavesynth::replay(testing::keys(fileText(session / "keys")), surface, state, {}, &last);
    ASSERT_TRUE(last);
    EXPECT_EQ(fileText(csv), graphDataCsv(*last));
    // The files are compared whole, so 220 and 48000 must be the values that the program itself
    // uses.
    EXPECT_EQ(fileText(wav),
              wavFile(soundSamples(waveSound(last->parameters, last->table, 220).frames), 48000));

    const fs::path none = scratch("no-graph");
    const fs::path noWav = none.string() + ".wav", noCsv = none.string() + ".csv";
    // The script arrives on standard input, named by the single dash. The status of a pipeline is
    // that of its last command, so it is the runner's and not that of printf.
    const CommandResult refused = runCommand(
        "printf 'q\\n' | " + replay + " --sound " + quotedForShell(noWav.string()) + " --data " +
        quotedForShell(noCsv.string()) + " - " + quotedForShell(none.string()));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "wavesynth-replay: no graph was drawn: " + noWav.string() + " and " +
                               noCsv.string() + " not written\n");
    EXPECT_FALSE(fs::exists(noWav));
    EXPECT_FALSE(fs::exists(noCsv));
    EXPECT_TRUE(fs::exists(none / "screen.png"));

    // A wave of 22 kHz is left out of the sound, and named.
    const CommandResult high =
        runCommand("printf '120\\n1\\n1\\n100\\n\\n\\n\\n' | " + replay + " --sound " +
                   quotedForShell(wav.string()) + " - " + quotedForShell(out.string()));
    // The wave has harmonic 100, and 100 x 220 = 22000 Hz. Leaving it out is only reported: the
    // status stays 0, unlike the session without a graph.
    EXPECT_EQ(high.status, 0);
    EXPECT_EQ(high.err, "wavesynth-replay: not heard, at 20 kHz or more: wave 1\n");
    for (const fs::path& path : {out, none}) fs::remove_all(path);
    for (const fs::path& path : {wav, csv}) fs::remove(path);
}

}  // namespace
}  // namespace wavesynth::testing
