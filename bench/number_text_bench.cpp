// The number text both ways, over values of every shape the program prints
// and replies of every form the user may type.

#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "dialogue/reply.hpp"
#include "plot/number_format.hpp"

namespace wavesynth::bench {
namespace {

// Times number formatting and reply parsing separately, each over its own fixed table of sixteen
// inputs. One timed iteration is a pass through a whole table, so the reported time covers sixteen
// conversions, while the item rate counts single ones.
constexpr std::array<Single, 16> printedValues = {
    0.0F,   1.0F,        -1.0F,         120.0F,  0.5F,    -0.447F,   47.12385F,   1234567.0F,
    1.0E7F, 12345678.0F, 3.4028235E38F, 1.0E-7F, 1.0E-8F, -2.5E-20F, 0.33333334F, 1.4E-45F};

void formatNumberMix(benchmark::State& loop) {
    for (auto _ : loop) {
        // Without DoNotOptimize the unused result could let the compiler drop the call being
        // timed.
        for (const Single value : printedValues) benchmark::DoNotOptimize(formatNumber(value));
    }
    loop.SetItemsProcessed(loop.iterations() * static_cast<std::int64_t>(printedValues.size()));
}
BENCHMARK(formatNumberMix)->Name("formatNumber");

// The size is written out: a shorter list would still compile, its missing entries timed as empty
// replies.
constexpr std::array<std::string_view, 16> typedReplies = {
    "0",         "600",  "-3.25",   ".001",     "1E40",
    "1.5D-3",    "&HFF", "&HFFFF",  "&O777",    "12345678901234567890",
    " 4 5 . 6 ", "7%",   "2.5E+07", "-.000001", "3.402823E+38",
    "abc"};

void replyValueMix(benchmark::State& loop) {
    for (auto _ : loop) {
        for (const std::string_view text : typedReplies) benchmark::DoNotOptimize(replyValue(text));
    }
    // 1,000 iterations count as 16,000 replies.
    loop.SetItemsProcessed(loop.iterations() * static_cast<std::int64_t>(typedReplies.size()));
}
BENCHMARK(replyValueMix)->Name("replyValue");

}  // namespace
}  // namespace wavesynth::bench
