// The options of the built wavesynth, run as a person runs it. Standard input
// is never a terminal here and there is no display, so no run starts: what is
// checked is what each option says and how the program ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/command.hpp"

namespace wavesynth::testing {
namespace {

const std::string app = quotedForShell(WAVESYNTH_APP);
// No display whatever the machine running the tests has.
const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";

int lineCount(const std::string& text) {
    int lines = 0;
    for (const char c : text) lines += c == '\n';
    return lines;
}

TEST(WavesynthOptions, HelpListsEveryOptionOnStandardOutput) {
    const CommandResult help = runCommand(app + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.starts_with("Usage: wavesynth [OPTION]...\n")) << help.out;
    for (const char* option : {"--window", "--terminal", "--fullscreen", "--hear[=HZ]",
                               "--record=FILE", "--help", "--version", "Exit status"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST(WavesynthOptions, VersionIsTheProjectsVersion) {
    for (const char* option : {"--version", "--vers"}) {  // long options may be shortened
        const CommandResult version = runCommand(app + " " + option);
        EXPECT_EQ(version.status, 0) << option;
        EXPECT_EQ(version.out, "wavesynth " WAVESYNTH_VERSION "\n") << option;
        EXPECT_EQ(version.err, "") << option;
    }
}

TEST(WavesynthOptions, UsageErrorsShowTheUsageOnStandardErrorWithStatus2) {
    struct Case {
        std::string arguments;
        std::string saying;  // in the first line of standard error
    };
    const std::vector<Case> cases = {
        {"--frobnicate", "unrecognized option '--frobnicate'"},
        {"stray", "unexpected argument 'stray'"},
        {"--terminal stray", "unexpected argument 'stray'"},
        {"--help=yes", "doesn't allow an argument"},
        {"--record", "requires an argument"},
        {"--window --terminal", "--window and --terminal exclude each other"},
        {"--terminal --fullscreen", "--fullscreen is for the window"},
        {"-x", "invalid option"},
        {"--hear=19.9", "--hear takes a fundamental from 20 to 2000 Hz, not '19.9'"},
        {"--hear=2001", "not '2001'"},
        {"--hear=", "not ''"},
        {"--hear=440Hz", "not '440Hz'"},
        // What the terminal would take as a control sequence is shown escaped.
        {"\"$(printf '%s\\033]2;x\\007' --)\"", "unrecognized option '--\\x1B]2;x\\x07'"},
        {"\"$(printf 'a\\033[2J')\"", "unexpected argument 'a\\x1B[2J'"},
    };
    for (const Case& c : cases) {
        const CommandResult run = runCommand(noDisplay + app + " " + c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        const std::string first = run.err.substr(0, run.err.find('\n'));
        EXPECT_NE(first.find(c.saying), std::string::npos) << c.arguments << ": " << run.err;
        EXPECT_NE(run.err.find("\nUsage: wavesynth "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Try 'wavesynth --help'"), std::string::npos) << run.err;
    }
}

// Where the chosen frontend cannot run: one line, status 1. Without an
// option the automatic choice is as before the options existed.
TEST(WavesynthOptions, AFrontendThatCannotRunIsOneLineWithStatus1) {
    struct Case {
        std::string command;
        std::string saying;
    };
    const std::vector<Case> cases = {
        // Checked before any frontend starts.
        {noDisplay + app + " --record=/nonexistent/folder/keys",
         "wavesynth: cannot record to /nonexistent/folder/keys: No such file or directory"},
        {noDisplay + app + " --record=\"$(printf '/nonexistent/\\033]2;x\\007')\"",
         "wavesynth: cannot record to /nonexistent/\\x1B]2;x\\x07: No such file or directory"},
#if defined(WAVESYNTH_HAVE_WINDOW)
        {noDisplay + app + " --window", "wavesynth: cannot open a window: no display"},
        {noDisplay + app + " --window --fullscreen", "wavesynth: cannot open a window: no display"},
        // A display that does not answer: SDL tries Wayland's too, whose
        // library keeps what it would say of it to itself.
        {"env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER DISPLAY=:999 " + app +
             " --window",
         "wavesynth: cannot open a window: "},
#else
        {noDisplay + app + " --window", "wavesynth: this build has no window frontend"},
#endif
#if defined(WAVESYNTH_HAVE_TERMINAL)
        // Even with a display named: --terminal never tries a window.
        // Which stream is not a terminal is named (both, here: pipes).
        {"env DISPLAY=:999 " + app + " --terminal",
         "wavesynth: cannot run in the terminal: neither standard input nor standard output "
         "is a terminal"},
        {noDisplay + app,
         "wavesynth: no display for a window, and neither standard input nor standard output is "
         "a terminal"},
#endif
    };
    for (const Case& c : cases) {
        const CommandResult run = runCommand(c.command);
        EXPECT_EQ(run.status, 1) << c.command;
        EXPECT_EQ(run.out, "") << c.command;
        EXPECT_EQ(lineCount(run.err), 1) << c.command << ": " << run.err;
        EXPECT_TRUE(run.err.starts_with(c.saying)) << c.command << ": " << run.err;
    }
}

}  // namespace
}  // namespace wavesynth::testing
