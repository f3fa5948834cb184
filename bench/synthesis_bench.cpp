/*
 * Times the synthesis of 600 records from 10 rows; one state serves all iterations, so its kept
 * component values are forgotten before each pass, inside the timed loop.
 */
#include <benchmark/benchmark.h>

#include "filled_table.hpp"
#include "model/synthesis.hpp"

namespace wavesynth::bench {
namespace {

// Every row computed: none is kept from before.
void synthesize600x10(benchmark::State& loop) {
    RunState state = filledState(600, 10);
    for (auto _ : loop) {
        state.componentValues.forgetAll();
        synthesizeSamples(state.parameters, state.table, state.samples, state.componentValues);
        benchmark::DoNotOptimize(state.samples[600]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(synthesize600x10)->Name("synthesizeSamples/600/10");

}  // namespace
}  // namespace wavesynth::bench
