#include <benchmark/benchmark.h>

#include "filled_table.hpp"
#include "model/synthesis.hpp"

namespace wavesynth::bench {
namespace {

void synthesize600x10(benchmark::State& loop) {
    RunState state = filledState(600, 10);
    for (auto _ : loop) {
        synthesizeSamples(state.parameters, state.table, state.samples);
        benchmark::DoNotOptimize(state.samples[600]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(synthesize600x10)->Name("synthesizeSamples/600/10");

}  // namespace
}  // namespace wavesynth::bench
