#include "model/synthesis.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "model/auto_range.hpp"

namespace wavesynth {
namespace {

std::vector<Single> synthesize(Single records, std::vector<WaveEntry> rows, Single cycles = 1,
                               Single waveCount = -1) {
    RunParameters p{records, waveCount < 0 ? static_cast<Single>(rows.size()) : waveCount, cycles, 0};
    WaveTable table;
    for (std::size_t i = 0; i < rows.size(); ++i) table.row(static_cast<int>(i + 1)) = rows[i];
    SampleBuffer samples;
    samples[1] = -1;  // a sample that no loop writes keeps what it had
    synthesizeSamples(p, table, samples);
    std::vector<Single> result;
    for (int i = 1; i <= static_cast<int>(records) + 1 && i <= maxRecords; ++i)
        result.push_back(samples[i]);
    return result;
}

const WaveEntry sine{1, 1, 0, WaveKind::Sine};
const WaveEntry cosine{1, 1, 0, WaveKind::Cosine};
const WaveEntry second{2, 0.707F, 0, WaveKind::Sine};

TEST(SynthesizeSamples, SumsTheComponentsTakenDownward) {
    EXPECT_EQ(synthesize(4, {sine}), (std::vector<Single>{600, 500, 400, 499, 0}));
    EXPECT_EQ(synthesize(4, {cosine}), (std::vector<Single>{500, 400, 499, 600, 0}));
    EXPECT_EQ(synthesize(8, {sine}),
              (std::vector<Single>{570, 600, 570, 500, 429, 400, 429, 499, 0}));
    EXPECT_EQ(synthesize(4, {sine, second}), (std::vector<Single>{600, 499, 400, 499, 0}));
    // No rows, or rows never filled: the zero line.
    EXPECT_EQ(synthesize(3, {}), (std::vector<Single>{500, 500, 500, 0}));
    EXPECT_EQ(synthesize(3, {WaveEntry{}, sine}, 1, 1), (std::vector<Single>{500, 500, 500, 0}));
    // Rows beyond waveCount are not read.
    EXPECT_EQ(synthesize(4, {sine, second}, 1, 1), (std::vector<Single>{600, 500, 400, 499, 0}));
}

TEST(SynthesizeSamples, FractionalAndMissingRecordCounts) {
    RunParameters p{120.5F, 1, 1, 0};
    EXPECT_EQ(sampleStep(p), static_cast<Single>(6.283180236816406L / 120.5L));
    WaveTable table;
    table.row(1) = sine;
    SampleBuffer samples;
    samples[121] = 7;
    synthesizeSamples(p, table, samples);
    EXPECT_NE(samples[120], 0);
    EXPECT_EQ(samples[121], 7);

    for (const Single below : {0.9F, -3.0F}) {
        SampleBuffer kept;
        kept[1] = 7;
        synthesizeSamples({below, 1, 1, 0}, table, kept);
        EXPECT_EQ(kept[1], 7) << below;
    }
}

TEST(SynthesizeSamples, Faults) {
    WaveTable table;
    table.row(1) = {1e9F, 1, 0, WaveKind::Sine};
    SampleBuffer samples;
    try {
        synthesizeSamples({4, 1, 1, 0}, table, samples);  // angle 1e9 * 6.28 beyond 2^31
        ADD_FAILURE();
    } catch (const Fault& f) {
        EXPECT_EQ(f.kind, FaultKind::IllegalFunctionCall);
    }
    table.row(1) = {1, 3e38F, 0, WaveKind::Sine};
    table.row(2) = {1, 3e38F, 0, WaveKind::Sine};
    try {
        synthesizeSamples({4, 2, 1, 0}, table, samples);
        ADD_FAILURE();
    } catch (const Fault& f) {
        EXPECT_EQ(f.kind, FaultKind::Overflow);
    }
    try {
        synthesizeSamples({0, 1, 1, 0}, table, samples);
        ADD_FAILURE();
    } catch (const Fault& f) {
        EXPECT_EQ(f.kind, FaultKind::DivisionByZero);
    }
}

PlotRange rangeOf(std::vector<Single> values) {
    SampleBuffer samples;
    for (std::size_t i = 0; i < values.size(); ++i) samples[static_cast<int>(i + 1)] = values[i];
    return computeAutoRange({static_cast<Single>(values.size()), 0, 1, 0}, samples);
}

TEST(ComputeAutoRange, MovesTheBoundsOutByATenth) {
    const struct {
        std::vector<Single> samples;
        std::int32_t high, low;
    } cases[] = {
        {{600, 500, 400, 499}, 620, 380},
        {{500, 515}, 517, 498},  // distance 15: margin 2 (1.5 to even)
        {{500, 525}, 527, 498},  // 2.5 to even
        {{500, 535}, 539, 496},  // 3.5 to even
        {{500, 505}, 505, 500},  // 0.5 to even
        {{500, 500, 500}, 500, 500},
        {{512}, 512, 512},
        {{}, -24000000, 24000000},  // no sample: the bounds cross
    };
    for (const auto& c : cases) {
        const PlotRange r = rangeOf(c.samples);
        EXPECT_EQ(r.high, c.high) << c.samples.size();
        EXPECT_EQ(r.low, c.low) << c.samples.size();
    }
}

TEST(ComputeAutoRange, FaultsBeyondThe32BitRange) {
    EXPECT_THROW(rangeOf({3e9F}), Fault);
    EXPECT_THROW(rangeOf({2e9F, -2e9F}), Fault);  // the distance does not fit
    EXPECT_THROW(rangeOf({2.1e9F, 1e9F}), Fault);  // the moved bound does not fit
}

}  // namespace
}  // namespace wavesynth
