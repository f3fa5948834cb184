// The drawing hot path: one whole graph, the least work any redraw must do
// beside it, and the raster primitives it is made of.

#include <benchmark/benchmark.h>

#include <memory>

#include "dialogue/console.hpp"
#include "filled_table.hpp"
#include "model/synthesis.hpp"
#include "frontends/headless/script_host.hpp"
#include "plot/display_surface.hpp"
#include "dialogue/graph_screen.hpp"

namespace wavesynth::bench {
namespace {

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

// What no full redraw can avoid: clearing the raster once and evaluating
// every component value the harmonic traces show, exactly as they do.
void leastRedraw(benchmark::State& loop) {
    auto surface = std::make_unique<DisplaySurface>();
    surface->setGraphicsMode();
    const RunState state = filledState(600, 10);
    const Single step = sampleStep(state.parameters);
    for (auto _ : loop) {
        surface->clearScreen();
        benchmark::DoNotOptimize(surface->raster().data());
        benchmark::ClobberMemory();
        for (int row = 1; row <= 10; ++row) {
            const WaveEntry& entry = state.table.row(row);
            for (int i = 1; i <= 600; ++i) {
                const Single x = toSingle(static_cast<Extended>(i) * extend(step));
                const Single value = toSingle(componentValue(entry, x));
                benchmark::DoNotOptimize(value);
            }
        }
    }
}
BENCHMARK(leastRedraw)->Name("leastRedraw/600/10");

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
