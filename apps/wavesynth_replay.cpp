// wavesynth-replay [--scale=N] [--graphs DIR] [--sound FILE.wav] [--data
// FILE.csv] SCRIPT OUTDIR: runs the program headless with
// the keys of a key script typed ahead, and writes what the screen shows when
// it stops.

#include <getopt.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "data/graph_data.hpp"
#include "frontends/headless/graph_pictures.hpp"
#include "frontends/headless/replay.hpp"
#include "frontends/headless/replay_command.hpp"
#include "frontends/headless/screen_dump.hpp"
#include "model/run_state.hpp"
#include "pc/charset.hpp"
#include "sound/wav_file.hpp"
#include "sound/wave_sound.hpp"

// Under the sanitizers the run ends normally, so that the leak check looks
// at a replay that succeeded too.
#if defined(__SANITIZE_ADDRESS__)
#define WAVESYNTH_LEAKS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define WAVESYNTH_LEAKS_CHECKED 1
#endif
#endif

namespace {

constexpr int largestScale = 8;

struct Options {
    int scale = 1;
    std::optional<std::string> graphs;
    std::string script, outdir;
    std::string soundFile, dataFile;  // empty: not asked for
};

// One line on standard error; a name or a script in it cannot reach the
// terminal as a control sequence.
int report(int exitStatus, std::string_view message) {
    const std::string line = "wavesynth-replay: " + wavesynth::escapedForTerminal(message) + "\n";
    std::fputs(line.c_str(), stderr);
    return exitStatus;
}

void printHelp() {
    std::fputs(
        "Usage: wavesynth-replay [OPTION]... SCRIPT OUTDIR\n"
        "Run wavesynth with every key of the key script SCRIPT typed ahead (- for\n"
        "standard input), and write what the screen shows when the run stops into\n"
        "OUTDIR (made if missing): screen.png, screen.txt and state.json.\n"
        "\n"
        "      --scale=N       magnify screen.png N times, 1 to 8 (nearest neighbour);\n"
        "                        1, the default, writes the screen pixel for pixel\n"
        "      --graphs=DIR    also write DIR/graph-1.png, graph-2.png, ...: the screen\n"
        "                        at the first wait for a key after each drawing of a\n"
        "                        graph, at the same scale\n"
        "      --sound=FILE    also write the sound of the last graph drawn to FILE, a\n"
        "                        WAV (PCM 16-bit mono, 48 kHz, 1.5 s)\n"
        "      --data=FILE     also write the last graph's numbers to FILE, a CSV: a\n"
        "                        line a record with x, each wave, the sum, the sample\n"
        "      --help          display this help and exit\n"
        "      --version       output version information and exit\n"
        "\n"
        "In a key script a line break is Enter and {NAME} names a key: {Left}, {F1},\n"
        "{Ctrl+C}, {a*256}, {Chr 27} ...; see wavesynth-replay(1).\n"
        "\n"
        "Exit status: 0 when the run was carried out and its files written, 1 when\n"
        "its files could not all be written (or --sound or --data was given and no\n"
        "graph was drawn), 2 for a usage error or a script that cannot be read or\n"
        "parsed.\n",
        stdout);
}

constexpr std::string_view usage =
    "usage: wavesynth-replay [--scale=N] [--graphs DIR] SCRIPT OUTDIR";

// A usage error is one line, as every message of the runner is.
[[noreturn]] void usageFailure(std::string_view what) {
    report(wavesynth::exitRefused,
           what.empty() ? std::string(usage) : std::string(what) + "; " + std::string(usage));
    std::exit(wavesynth::exitRefused);
}

// A whole factor from 1 to 8, digits only.
int parseScale(std::string_view text) {
    int scale = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, scale);
    if (text.empty() || error != std::errc{} || stop != end || scale < 1 || scale > largestScale)
        usageFailure("--scale takes a whole factor from 1 to 8, not '" + std::string(text) + "'");
    return scale;
}

std::string nonEmptyFile(const std::string& option, const char* name) {
    if (*name == 0) usageFailure("option '" + option + "' requires a file name");
    return name;
}

// The options, GNU style; --help and --version are answered here and end
// the program, and so does a usage error.
Options parseOptions(int argc, char** argv) {
    enum : int { help = 256, version, scale, graphs, sound, data };
    static const option longOptions[] = {
        {"help", no_argument, nullptr, help},
        {"version", no_argument, nullptr, version},
        {"scale", required_argument, nullptr, scale},
        {"graphs", required_argument, nullptr, graphs},
        {"sound", required_argument, nullptr, sound},
        {"data", required_argument, nullptr, data},
        {nullptr, 0, nullptr, 0},
    };
    Options options;
    // The messages are the runner's own, so that each is one line with its
    // control characters escaped.
    opterr = 0;
    for (;;) {
        const int got = getopt_long(argc, argv, ":", longOptions, nullptr);
        if (got == -1) break;
        const std::string given = argv[optind - 1];
        switch (got) {
        case help: printHelp(); std::exit(wavesynth::exitDone);
        case version: std::puts("wavesynth-replay " WAVESYNTH_VERSION); std::exit(0);
        case scale: options.scale = parseScale(optarg); break;
        case graphs:
            if (*optarg == '\0') usageFailure("--graphs takes a folder");
            options.graphs = optarg;
            break;
        case sound: options.soundFile = nonEmptyFile("--sound", optarg); break;
        case data: options.dataFile = nonEmptyFile("--data", optarg); break;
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
    if (argc - optind < 2) usageFailure("");
    if (argc - optind > 2)
        usageFailure("unexpected argument '" + std::string(argv[optind + 2]) + "'");
    options.script = argv[optind];
    options.outdir = argv[optind + 1];
    if (options.outdir.empty()) usageFailure("");
    return options;
}

// A session that ended after drawing graphs leaves the screen the program
// left when it ended (after Q, the blank text screen), not a graph: one line
// says where the graphs are, or how to have them.
void tellOfGraphsGone(const wavesynth::RunOutcome& outcome, const Options& options) {
    if (!outcome.exitStatus) return;
    const std::size_t drawn = outcome.events.count(wavesynth::RunEvent::Type::Tone);
    if (drawn == 0) return;
    const std::string graphs = drawn == 1 ? "a graph" : std::to_string(drawn) + " graphs";
    const std::string said =
        "the program ended after drawing " + graphs + ", so screen.png is the screen it left; ";
    if (options.graphs)
        report(0, said + "--graphs wrote " + (drawn == 1 ? "it" : "them") + " into " +
                      *options.graphs);
    else
        report(0, said + "--graphs DIR keeps a picture of each");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace wavesynth;
    const Options options = parseOptions(argc, argv);
    try {
        auto script = loadKeyScript(options.script);
        if (const auto* refusal = std::get_if<ScriptRefusal>(&script))
            return report(exitRefused, refusal->message);

        auto surface = std::make_unique<DisplaySurface>();
        RunState state;
        std::optional<GraphPictures> graphs;
        GraphShown graphShown;
        if (options.graphs) {
            graphs.emplace(*options.graphs, options.scale);
            graphShown = [&](int number, const DisplaySurface& shown) {
                graphs->write(number, shown);
            };
        }
        std::optional<RunState> lastGraph;
        const bool graphAsked = !options.soundFile.empty() || !options.dataFile.empty();
        const RunOutcome outcome = replay(std::get<std::vector<Key>>(std::move(script)), *surface,
                                          state, graphShown, graphAsked ? &lastGraph : nullptr);
        writeScreenDump(options.outdir, *surface, outcome, std::nullopt, options.scale);
        if (graphs) graphs->finish();
        if (graphs && graphs->failure()) return report(exitNotWritten, *graphs->failure());
        tellOfGraphsGone(outcome, options);
        if (graphAsked && !lastGraph) {
            std::string files = options.soundFile;
            if (!options.dataFile.empty())
                files += (files.empty() ? "" : " and ") + options.dataFile;
            return report(exitNotWritten, "no graph was drawn: " + files + " not written");
        }
        if (!options.soundFile.empty()) {
            const WaveSound sound =
                waveSound(lastGraph->parameters, lastGraph->table, defaultFundamentalHz);
            writeOutputFile(options.soundFile,
                            wavFile(soundSamples(sound.frames), soundFrameRateHz));
            if (!sound.rowsLeftOut.empty()) report(0, rowsLeftOutNote(sound.rowsLeftOut));
        }
        if (!options.dataFile.empty()) writeOutputFile(options.dataFile, graphDataCsv(*lastGraph));
#ifndef WAVESYNTH_LEAKS_CHECKED
        // The files are written and closed: the memory goes back with the
        // process, which is quicker than freeing it piece by piece first.
        std::fflush(nullptr);
        std::_Exit(exitDone);
#endif
    } catch (const std::bad_alloc&) {
        return report(exitNotWritten, "out of memory");
    } catch (const DumpError& e) {
        return report(exitNotWritten, e.what());
    } catch (const std::exception& e) {
        // Not a file that could not be written: a fault of the program's own.
        return report(exitNotWritten, std::string("internal error: ") + e.what());
    }
    return exitDone;
}
