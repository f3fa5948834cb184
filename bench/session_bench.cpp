// A whole session through the headless path: the start-up questions for 600
// records and 10 rows, then 50 menu commands, each after a graph, the last
// one Q. Nothing is written to files.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "frontends/headless/replay.hpp"
#include "model/run_state.hpp"
#include "pc/key_script.hpp"

namespace wavesynth::bench {
namespace {

constexpr int commandCount = 50;

// One round of the menu: a redraw, each trace choice, the cycle count both
// ways, a modified row, a row deleted and added again, and the record count
// halved and restored. The space before each one is the key the graph waits
// for.
// clang-format off
constexpr std::array<std::string_view, 10> commandRound = {
    " \n",
    " L\nH\n",
    " L\n\n",
    " C\n2\n",
    " C\n1\n",
    " M\n3\n5\n45\nM\n.5\nC\n",
    " D\n10\n",
    " A\n\n\n\n\n",
    " R\n300\n",
    " R\n600\n",
};
// clang-format on

std::string sessionScript() {
    std::string script = "600\n10\n\n";
    for (int row = 1; row <= 10; ++row) script += row % 2 == 1 ? "\n\n\n\n" : "\n\n\nC\n";
    for (int i = 0; i < commandCount - 1; ++i)
        script += commandRound[static_cast<std::size_t>(i) % commandRound.size()];
    script += " Q\n";
    return script;
}

void session50Commands(benchmark::State& loop) {
    const KeyScriptResult parsed = parseKeyScript(sessionScript());
    const auto* keys = std::get_if<std::vector<Key>>(&parsed);
    if (!keys) {
        loop.SkipWithError("the session script does not parse");
        return;
    }
    {
        // The script must run to its Q with every key read, or the timing
        // would be of some other session.
        auto surface = std::make_unique<DisplaySurface>();
        RunState state;
        const RunOutcome outcome = replay(*keys, *surface, state);
        if (outcome.exitStatus != 0 || outcome.keysLeft != 0) {
            loop.SkipWithError("the session does not end by its Q");
            return;
        }
    }
    for (auto _ : loop) {
        auto surface = std::make_unique<DisplaySurface>();
        RunState state;
        benchmark::DoNotOptimize(replay(*keys, *surface, state));
        benchmark::ClobberMemory();
    }
    loop.counters["perCommand"] = benchmark::Counter(
        commandCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(session50Commands)->Name("session/50commands")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wavesynth::bench
