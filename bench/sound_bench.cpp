// The wave's sound and the graph's numbers, each as a frontend makes them
// after a graph of ten rows: the 1.5 s sound in 16-bit frames (what --hear
// plays), and the CSV of 600 records (what --data writes).

#include <benchmark/benchmark.h>

#include "data/graph_data.hpp"
#include "filled_table.hpp"
#include "sound/wave_sound.hpp"

namespace wavesynth::bench {
namespace {

void waveSound10(benchmark::State& loop) {
    const RunState state = filledState(600, 10);
    for (auto _ : loop) {
        const WaveSound sound = waveSound(state.parameters, state.table, defaultFundamentalHz);
        benchmark::DoNotOptimize(soundSamples(sound.frames).data());
    }
}
BENCHMARK(waveSound10)->Name("waveSound/10")->Unit(benchmark::kMillisecond);

void graphData600x10(benchmark::State& loop) {
    const RunState state = filledState(600, 10);
    for (auto _ : loop) benchmark::DoNotOptimize(graphDataCsv(state).data());
}
BENCHMARK(graphData600x10)->Name("graphDataCsv/600/10");

}  // namespace
}  // namespace wavesynth::bench
