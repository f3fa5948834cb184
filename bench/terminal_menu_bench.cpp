// The terminal's work for what a person does at the menu of a 600-record,
// 10-row graph: a typed character (and its Backspace), and the graph drawn
// again after an empty reply, in block symbols, sixel and the graphics
// protocol. Only the bytes are made; nothing is written to a terminal.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <variant>

#include "frontends/headless/replay.hpp"
#include "frontends/terminal/terminal_screen.hpp"
#include "pc/key_script.hpp"

namespace wavesynth::bench {
namespace {

// The start-up dialogue for 600 records and 10 rows, cosines on the even
// ones, and the key after the graph: the menu is asked.
std::string menuScript() {
    std::string script = "600\n10\n\n";
    for (int row = 1; row <= 10; ++row) script += row % 2 == 1 ? "\n\n\n\n" : "\n\n\nC\n";
    return script + " ";
}

std::unique_ptr<DisplaySurface> surfaceAfter(const std::string& script) {
    auto surface = std::make_unique<DisplaySurface>();
    const KeyScriptResult parsed = parseKeyScript(script);
    RunState state;
    replay(std::get<std::vector<Key>>(parsed), *surface, state);
    return surface;
}

std::unique_ptr<TerminalScreen> screenFor(PictureProtocol protocol) {
    auto screen = std::make_unique<TerminalScreen>(ColourDepth::Direct, true, 100, 35);
    if (protocol != PictureProtocol::Symbols) screen->usePictures(protocol, {8, 16});
    return screen;
}

// Each iteration types a character at the menu and then takes it back.
void typedCharacter(benchmark::State& loop, PictureProtocol protocol) {
    const auto menu = surfaceAfter(menuScript());
    const auto typed = surfaceAfter(menuScript() + "x");
    auto surface = std::make_unique<DisplaySurface>(*menu);
    const auto screen = screenFor(protocol);
    std::size_t bytes = 0;
    screen->update(*surface, CursorShape::Overwrite);
    for (auto _ : loop) {
        *surface = *typed;
        bytes += screen->update(*surface, CursorShape::Overwrite).size();
        *surface = *menu;
        bytes += screen->update(*surface, CursorShape::Overwrite).size();
    }
    loop.counters["bytes"] =
        benchmark::Counter(static_cast<double>(bytes) / 2, benchmark::Counter::kAvgIterations);
}

// Each iteration goes from the menu to the graph drawn again ("Hit any
// key") and back.
void redraw(benchmark::State& loop, PictureProtocol protocol) {
    const auto menu = surfaceAfter(menuScript());
    const auto drawn = surfaceAfter(menuScript() + "\n");
    auto surface = std::make_unique<DisplaySurface>(*menu);
    const auto screen = screenFor(protocol);
    std::size_t bytes = 0;
    screen->update(*surface, CursorShape::Overwrite);
    for (auto _ : loop) {
        *surface = *drawn;
        bytes += screen->update(*surface, CursorShape::Hidden).size();
        *surface = *menu;
        bytes += screen->update(*surface, CursorShape::Overwrite).size();
    }
    loop.counters["bytes"] =
        benchmark::Counter(static_cast<double>(bytes) / 2, benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(typedCharacter, symbols, PictureProtocol::Symbols)->Name("terminalTyped/symbols");
BENCHMARK_CAPTURE(typedCharacter, sixel, PictureProtocol::Sixel)->Name("terminalTyped/sixel");
BENCHMARK_CAPTURE(typedCharacter, kitty, PictureProtocol::Kitty)->Name("terminalTyped/kitty");
BENCHMARK_CAPTURE(redraw, symbols, PictureProtocol::Symbols)->Name("terminalRedraw/symbols");
BENCHMARK_CAPTURE(redraw, sixel, PictureProtocol::Sixel)->Name("terminalRedraw/sixel");
BENCHMARK_CAPTURE(redraw, kitty, PictureProtocol::Kitty)->Name("terminalRedraw/kitty");

}  // namespace
}  // namespace wavesynth::bench
