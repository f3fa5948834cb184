// The terminal's output at any size: the first screen of a terminal of 80 x
// 30 and of 10000 x 10000 cells (which must cost the same), and the graph
// as one picture at the largest cell size taken, in sixel and in the
// graphics protocol. Nothing is written to a terminal; the bytes made are
// counted.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <variant>

#include "frontends/headless/replay.hpp"
#include "frontends/terminal/picture_protocol.hpp"
#include "frontends/terminal/terminal_screen.hpp"
#include "model/run_state.hpp"
#include "pc/key_script.hpp"

namespace wavesynth::bench {
namespace {

// The first prompt, or with every start-up reply its default the graph.
std::unique_ptr<DisplaySurface> screenAfter(const char* script) {
    auto surface = std::make_unique<DisplaySurface>();
    const KeyScriptResult parsed = parseKeyScript(script);
    if (const auto* keys = std::get_if<std::vector<Key>>(&parsed)) {
        RunState state;
        replay(*keys, *surface, state);
    }
    return surface;
}

void firstScreen(benchmark::State& loop) {
    const auto surface = screenAfter("");
    const int columns = static_cast<int>(loop.range(0)), rows = static_cast<int>(loop.range(1));
    std::size_t bytes = 0;
    for (auto _ : loop) {
        TerminalScreen screen(ColourDepth::Palette256, true, columns, rows);
        screen.setErasesInColour(true);
        const std::string out = screen.update(*surface, CursorShape::Overwrite);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    loop.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(firstScreen)->Args({80, 30})->Args({10000, 10000})->Unit(benchmark::kMicrosecond);

void graphAtLargestCell(benchmark::State& loop) {
    const auto surface = screenAfter("\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
    const auto protocol = static_cast<PictureProtocol>(loop.range(0));
    std::size_t bytes = 0;
    for (auto _ : loop) {
        TerminalScreen screen(ColourDepth::Palette256, true, 80, 31);
        screen.setErasesInColour(true);
        screen.usePictures(protocol, {largestCellSide, largestCellSide});
        const std::string out = screen.update(*surface, CursorShape::Hidden);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    loop.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(graphAtLargestCell)
    ->Arg(static_cast<int>(PictureProtocol::Sixel))
    ->Arg(static_cast<int>(PictureProtocol::Kitty))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wavesynth::bench
