// The terminal's input decoded: 1 and 4 MiB in one read, as typed keys, as
// one endless string and as one device-attributes answer of that length.
// Each takes time linear in its length (4 MiB four times 1 MiB): no byte
// is moved twice.

#include <benchmark/benchmark.h>

#include <string>

#include "frontends/terminal/terminal_keys.hpp"

namespace wavesynth::bench {
namespace {

void decode(benchmark::State& loop, const std::string& bytes) {
    for (auto _ : loop) {
        TerminalKeyDecoder decoder;
        decoder.feed(bytes);
        std::size_t keys = 0;
        while (decoder.next()) ++keys;
        benchmark::DoNotOptimize(keys);
        benchmark::DoNotOptimize(decoder.nextReply());
    }
    loop.SetBytesProcessed(loop.iterations() * static_cast<std::int64_t>(bytes.size()));
}

std::size_t length(const benchmark::State& loop) {
    return static_cast<std::size_t>(loop.range(0)) << 20;
}

void decodeTyped(benchmark::State& loop) {
    std::string bytes;
    while (bytes.size() < length(loop)) bytes += "120\r\x1b[D\x1b[1;5C";
    decode(loop, bytes);
}

void decodeEndlessString(benchmark::State& loop) {
    decode(loop, "\x1b_" + std::string(length(loop), 'A'));
}

void decodeLongAnswer(benchmark::State& loop) {
    std::string bytes = "\x1b[?64";
    while (bytes.size() < length(loop)) bytes += ";22";
    decode(loop, bytes + 'c');
}

// The argument: mebibytes.
BENCHMARK(decodeTyped)->Name("terminalKeys/typed")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeEndlessString)
    ->Name("terminalKeys/endlessString")
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(decodeLongAnswer)
    ->Name("terminalKeys/longAnswer")
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wavesynth::bench
