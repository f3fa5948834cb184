// wavesynth: the program, in a desktop window where there is a display and
// in the terminal where there is none, or where the options say.

#include <getopt.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "frontends/recording/recording_host.hpp"
#include "pc/charset.hpp"
#include "sound/wave_sound.hpp"

#if defined(WAVESYNTH_HAVE_WINDOW)
#include "frontends/window/sdl_module.hpp"
#endif
#if defined(WAVESYNTH_HAVE_TERMINAL)
#include "frontends/terminal/terminal_frontend.hpp"
#endif

namespace {

constexpr int usageError = 2;

enum class Frontend { Automatic, Window, Terminal };

struct Options {
    Frontend frontend = Frontend::Automatic;
    bool fullscreen = false;
    std::optional<std::string> recordTo;
    std::optional<double> hearHz;
};

void printHelp() {
    std::fputs(
        "Usage: wavesynth [OPTION]...\n"
        "Add up to ten sine and cosine waves, typed in a question-and-answer dialogue,\n"
        "and plot the complex wave with its components.\n"
        "\n"
        "      --window        run in a desktop window (an error where none can be opened)\n"
        "      --terminal      run in this terminal, even where there is a desktop\n"
        "      --fullscreen    fill the desktop with the window: the screen magnified by\n"
        "                        the largest whole factor that fits, centred on black\n"
        "      --hear[=HZ]     after each graph's beep, sound its wave for 1.5 s with the\n"
        "                        fundamental at HZ, 20 to 2000 (220 when not given);\n"
        "                        waves at 20 kHz or more are left out, and named on\n"
        "                        standard error\n"
        "      --record=FILE   write every key read to FILE as a key script, each key\n"
        "                        as it is read; wavesynth-replay FILE OUTDIR then draws\n"
        "                        the session's last screen, and with --graphs DIR\n"
        "                        a picture of each of its graphs\n"
        "      --help          display this help and exit\n"
        "      --version       output version information and exit\n"
        "\n"
        "Without --window or --terminal, wavesynth opens a window where there is a\n"
        "display (X11 or Wayland) and runs in the terminal elsewhere.\n"
        "\n"
        "Exit status: 0 after Q, Ctrl+C or Ctrl+Break (and when the window is closed),\n"
        "1 after a fault report, when the program cannot run here or when the\n"
        "recording fails, 2 for a usage error.\n"
        "\n"
        "Headless runs and key scripts: see wavesynth-replay(1).\n",
        stdout);
}

// One line on standard error; a file name or a text from outside in it
// cannot reach the terminal as a control sequence.
void report(const std::string& message) {
    const std::string line = "wavesynth: " + wavesynth::escapedForTerminal(message) + "\n";
    std::fputs(line.c_str(), stderr);
}

[[noreturn]] void usageFailure(const std::string& message) {
    if (!message.empty()) report(message);
    std::fputs(
        "Usage: wavesynth [--window | --terminal] [--fullscreen] [--hear[=HZ]] [--record=FILE]\n"
        "Try 'wavesynth --help' for more information.\n",
        stderr);
    std::exit(usageError);
}

// The options, GNU style; --help and --version are answered here and end
// the program, and so does a usage error.
Options parseOptions(int argc, char** argv) {
    enum : int { help = 256, version, window, terminal, fullscreen, record, hear };
    static const option longOptions[] = {
        {"help", no_argument, nullptr, help},
        {"version", no_argument, nullptr, version},
        {"window", no_argument, nullptr, window},
        {"terminal", no_argument, nullptr, terminal},
        {"fullscreen", no_argument, nullptr, fullscreen},
        {"record", required_argument, nullptr, record},
        {"hear", optional_argument, nullptr, hear},
        {nullptr, 0, nullptr, 0},
    };
    Options options;
    bool windowAsked = false, terminalAsked = false;
    // The messages are the program's own, so that each is one line with its
    // control characters escaped.
    opterr = 0;
    for (;;) {
        const int got = getopt_long(argc, argv, ":", longOptions, nullptr);
        if (got == -1) break;
        const std::string given = argv[optind - 1];
        switch (got) {
        case help: printHelp(); std::exit(0);
        case version: std::puts("wavesynth " WAVESYNTH_VERSION); std::exit(0);
        case window: windowAsked = true; break;
        case terminal: terminalAsked = true; break;
        case fullscreen: options.fullscreen = true; break;
        case record: options.recordTo = optarg; break;
        case hear:
            options.hearHz = optarg ? wavesynth::fundamentalFromText(optarg)
                                    : std::optional<double>(wavesynth::defaultFundamentalHz);
            if (!options.hearHz) usageFailure(wavesynth::fundamentalRefusal(optarg));
            break;
        case ':': usageFailure("option '" + given + "' requires an argument");
        default:
            // optopt: 0 for a long option not known (or not told apart from
            // another), the option's own value for one given an argument
            // it takes none, the letter of a short option.
            if (optopt == 0) usageFailure("unrecognized option '" + given + "'");
            if (optopt >= help) usageFailure("option '" + given + "' doesn't allow an argument");
            usageFailure("invalid option '-" + std::string(1, static_cast<char>(optopt)) + "'");
        }
    }
    if (optind < argc) usageFailure("unexpected argument '" + std::string(argv[optind]) + "'");
    if (windowAsked && terminalAsked) usageFailure("--window and --terminal exclude each other");
    if (terminalAsked && options.fullscreen) usageFailure("--fullscreen is for the window");
    if (windowAsked) options.frontend = Frontend::Window;
    if (terminalAsked) options.frontend = Frontend::Terminal;
    return options;
}

[[maybe_unused]] int noFrontend(const char* what) {
    report(std::string("this build has no ") + what + " frontend");
    return 1;
}

// Runs the program where the options say; the host given wraps the
// frontend's own.
int run(const Options& options, const wavesynth::HostWrapper& wrapHost) {
    if (options.frontend != Frontend::Terminal) {
#if defined(WAVESYNTH_HAVE_WINDOW)
        wavesynth::WindowOptions window;
        window.fullscreen = options.fullscreen;
        window.required = options.frontend == Frontend::Window;
        window.wrapHost = wrapHost;
        window.hearHz = options.hearHz;
        if (const std::optional<int> status = wavesynth::runInWindowOfModule(window))
            return *status;
#else
        if (options.frontend == Frontend::Window) return noFrontend("window");
#endif
    }
#if defined(WAVESYNTH_HAVE_TERMINAL)
    wavesynth::TerminalOptions terminal;
    terminal.required = options.frontend == Frontend::Terminal;
    terminal.wrapHost = wrapHost;
    terminal.hearHz = options.hearHz;
#if defined(WAVESYNTH_HAVE_SDL_MODULE)
    // The tones through the SDL module, which the opening's thread loads:
    // the terminal itself never loads SDL.
    terminal.tones = wavesynth::tonesOfModule();
#endif
    return wavesynth::runInTerminal(terminal);
#else
    (void)wrapHost;
    if (options.frontend == Frontend::Terminal) return noFrontend("terminal");
    report("cannot open a window here, and this build has no terminal frontend");
    return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    using namespace wavesynth;
    // A write to a pipe whose reader has gone, or beyond the size the
    // process may write (ulimit -f), fails and is reported (the recording
    // stopped short): it does not end the process with the terminal raw.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    const Options options = parseOptions(argc, argv);
    if (!options.recordTo) return run(options, {});

    // Opened before the run, so that a file that cannot be written stops
    // the program before it takes the screen.
    std::unique_ptr<KeyScriptRecorder> recorder;
    try {
        recorder = std::make_unique<KeyScriptRecorder>(*options.recordTo);
    } catch (const std::exception& e) {
        report(std::string("cannot record to ") + e.what());
        return 1;
    }
    const int status = run(options, [&recorder](Host& inner) {
        return std::make_unique<RecordingHost>(inner, *recorder);
    });
    if (const auto& error = recorder->error()) {
        report("the recording in " + *options.recordTo + " stopped short: " + *error);
        return 1;
    }
    return status;
}
