// The drawing hot path: a redraw, the graph after a command, the component
// values they are measured against, and the raster primitives.

#include <benchmark/benchmark.h>

#include <memory>

#include "dialogue/console.hpp"
#include "filled_table.hpp"
#include "frontends/headless/script_host.hpp"
#include "model/synthesis.hpp"
#include "plot/display_surface.hpp"
#include "plot/graph.hpp"

namespace wavesynth::bench {
namespace {

// A redraw of an unchanged table, as after an empty menu reply or L: the
// traces take the component values the synthesis kept.
void drawGraphRepeatedly(benchmark::State& loop, Single records, Single rows) {
    auto surface = std::make_unique<DisplaySurface>();
    ScriptHost host({});
    Console console(*surface, host);
    RunState state = filledState(records, rows);
    // The first drawing enters the graphics mode; the main loop's later
    // redraws are the ones that repeat.
    drawGraph(console, state);
    for (auto _ : loop) {
        drawGraph(console, state);
        benchmark::DoNotOptimize(surface->raster().data());
        benchmark::ClobberMemory();
    }
}

void drawGraph600x10(benchmark::State& loop) { drawGraphRepeatedly(loop, 600, 10); }
void drawGraph120x3(benchmark::State& loop) { drawGraphRepeatedly(loop, 120, 3); }
BENCHMARK(drawGraph600x10)->Name("drawGraph/600/10");
BENCHMARK(drawGraph120x3)->Name("drawGraph/120/3");

// The graph after an accepted command: the synthesis computes every row's
// values (none is kept from before), then the graph is drawn from them.
void firstDraw(benchmark::State& loop) {
    auto surface = std::make_unique<DisplaySurface>();
    ScriptHost host({});
    Console console(*surface, host);
    RunState state = filledState(600, 10);
    drawGraph(console, state);
    for (auto _ : loop) {
        state.componentValues.forgetAll();
        synthesizeSamples(state.parameters, state.table, state.samples, state.componentValues);
        drawGraph(console, state);
        benchmark::DoNotOptimize(surface->raster().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(firstDraw)->Name("firstDraw/600/10");

// The measure of the others: the 6,000 extended-precision component values
// of a 600-record, 10-row graph, each computed once.
void componentValues(benchmark::State& loop) {
    const RunState state = filledState(600, 10);
    const Single step = sampleStep(state.parameters);
    for (auto _ : loop) {
        for (int row = 1; row <= 10; ++row) {
            const WaveEntry& entry = state.table.row(row);
            for (int i = 1; i <= 600; ++i) {
                const Single x = toSingle(i * extend(step));
                benchmark::DoNotOptimize(componentValue(entry, x));
            }
        }
    }
}
BENCHMARK(componentValues)->Name("componentValues/600/10");

// The whole 640 x 480 raster, no view port.
void clearRaster(benchmark::State& loop) {
    auto surface = std::make_unique<DisplaySurface>();
    surface->setGraphicsMode();
    for (auto _ : loop) {
        surface->clearScreen();
        benchmark::DoNotOptimize(surface->raster().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(clearRaster);

// Lines in pixels from the view origin, the graph's view port set; each
// iteration draws the same line again.
void drawLineRepeatedly(benchmark::State& loop, WorldPoint from, WorldPoint to,
                        std::uint16_t lineStyle) {
    auto surface = std::make_unique<DisplaySurface>();
    surface->setGraphicsMode();
    surface->setViewPort(1, 1, 638, 478);
    for (auto _ : loop) {
        surface->drawLine(from, to, colour::white, lineStyle);
        benchmark::DoNotOptimize(surface->raster().data());
        benchmark::ClobberMemory();
    }
}

// A long shallow diagonal across the view port, as a trace segment is at
// its longest.
void drawLineSolid(benchmark::State& loop) {
    drawLineRepeatedly(loop, {0, 10}, {637, 467}, style::solid);
}
void drawLineDashed(benchmark::State& loop) {
    drawLineRepeatedly(loop, {0, 10}, {637, 467}, style::dashed);
}
// Both ends a billion pixels outside the view port, the line crossing it
// from edge to edge: the clipping does its work, then the span is stepped.
void drawLineClipped(benchmark::State& loop) {
    drawLineRepeatedly(loop, {-1.0e9, 240 - 2.4e8}, {1.0e9, 240 + 2.4e8}, style::solid);
}
BENCHMARK(drawLineSolid)->Name("drawLine/solid");
BENCHMARK(drawLineDashed)->Name("drawLine/dashed");
BENCHMARK(drawLineClipped)->Name("drawLine/clipped");

}  // namespace
}  // namespace wavesynth::bench
