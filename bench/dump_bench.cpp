// The dump of a 600-record, 10-row graph: screen.txt, screen.png and
// state.json written to a new temporary folder, as wavesynth-replay writes
// them to a fresh OUTDIR.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "dialogue/console.hpp"
#include "filled_table.hpp"
#include "frontends/headless/screen_dump.hpp"
#include "frontends/headless/script_host.hpp"
#include "plot/graph.hpp"

namespace wavesynth::bench {
namespace {

void writeDump(benchmark::State& loop) {
    auto surface = std::make_unique<DisplaySurface>();
    ScriptHost host({});
    Console console(*surface, host);
    RunState state = filledState(600, 10);
    drawGraph(console, state);
    const RunOutcome outcome;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("wavesynth-bench-" + std::to_string(::getpid()));
    for (auto _ : loop) {
        loop.PauseTiming();
        std::filesystem::remove_all(folder);
        loop.ResumeTiming();
        writeScreenDump(folder, *surface, outcome);
    }
    loop.counters["pngBytes"] =
        static_cast<double>(std::filesystem::file_size(folder / "screen.png"));
    std::filesystem::remove_all(folder);
}
BENCHMARK(writeDump)->Name("writeDump/600/10");

}  // namespace
}  // namespace wavesynth::bench
