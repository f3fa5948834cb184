#include "model/synthesis.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/auto_range.hpp"
#include "support/fault.hpp"
#include "support/numbers.hpp"

namespace wavesynth {
namespace {

std::vector<Single> synthesize(Single records, std::vector<WaveEntry> rows, Single cycles = 1,
                               Single waveCount = -1) {
    RunParameters p{records, waveCount < 0 ? toSingle(rows.size()) : waveCount, cycles, 0};
    WaveTable table;
    for (std::size_t i = 0; i < rows.size(); ++i) table.row(static_cast<int>(i + 1)) = rows[i];
    SampleBuffer samples;
    samples[1] = -1;  // a sample that no loop writes keeps what it had
    synthesizeSamples(p, table, samples);
    std::vector<Single> result;
    for (int i = 1; i <= rowNumber(records) + 1 && i <= maxRecords; ++i)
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
    EXPECT_EQ(sampleStep(p), toSingle(Extended(6.283180236816406L / 120.5L)));
    WaveTable table;
    table.row(1) = sine;
    SampleBuffer samples;
    samples[121] = 7;
    synthesizeSamples(p, table, samples);
    EXPECT_NE(samples[120], Single(0));
    EXPECT_EQ(samples[121], Single(7));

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
    // The first fault in the order of the samples, each sample's rows in
    // turn, is the one raised. At 6.4e37 cycles the angle of sample 2 is
    // beyond the single range; at 1 cycle harmonic 5e8 is beyond 2^31 from
    // sample 2 on, and two cosines of 3e38 overflow the sum at sample 1.
    const WaveEntry big{1, 3e38F, 0, WaveKind::Cosine};
    const struct {
        Single cycles;
        std::vector<WaveEntry> rows;
        FaultKind kind;
    } firsts[] = {
        {6.4e37F, {{1, 1, 0, WaveKind::Sine}}, FaultKind::IllegalFunctionCall},
        {6.4e37F, {{1e-30F, 1, 0, WaveKind::Sine}}, FaultKind::Overflow},
        {1, {big, big, {5e8F, 1, 0, WaveKind::Sine}}, FaultKind::Overflow},
        {1, {{5e8F, 1, 0, WaveKind::Sine}, big, big}, FaultKind::Overflow},
    };
    for (std::size_t c = 0; c < std::size(firsts); ++c) {
        WaveTable rows;
        for (std::size_t r = 0; r < firsts[c].rows.size(); ++r)
            rows.row(static_cast<int>(r + 1)) = firsts[c].rows[r];
        const RunParameters p{2, toSingle(firsts[c].rows.size()), firsts[c].cycles, 0};
        try {
            synthesizeSamples(p, rows, samples);
            ADD_FAILURE() << c;
        } catch (const Fault& f) {
            EXPECT_EQ(f.kind, firsts[c].kind) << c;
        }
    }
}

// The values kept for a row are those of its inputs to the bit: a row whose
// inputs differ in any bit (-0 for +0, another NaN) is not found.
TEST(ComponentValues, FoundOnlyForTheSameInputsToTheBit) {
    const WaveEntry entry{2, 0.5F, 0, WaveKind::Sine};
    const float stepValue = 0.1F;
    const Single step = stepValue;
    ComponentValues kept;
    EXPECT_TRUE(kept.find(1, entry, step, 3).empty());
    const auto values = kept.overwrite(1);
    values[0] = 1;
    values[1] = 2;
    values[2] = 3;
    kept.keep(1, entry, step, 3, 3);
    ASSERT_EQ(kept.find(1, entry, step, 3).size(), 3U);
    EXPECT_EQ(kept.find(1, entry, step, 3)[2], 3);
    EXPECT_TRUE(kept.find(2, entry, step, 3).empty());

    const Single nan = std::numeric_limits<float>::quiet_NaN();
    const Single otherNan = std::bit_cast<Single>(std::bit_cast<std::uint32_t>(nan) | 1U);
    WaveEntry withNan = entry;
    withNan.phase = nan;
    const struct {
        WaveEntry entry;
        Single step, records;
    } others[] = {
        {{-2, 0.5F, 0, WaveKind::Sine}, step, 3},
        {{2, 0.501F, 0, WaveKind::Sine}, step, 3},
        {{2, 0.5F, -0.0F, WaveKind::Sine}, step, 3},
        {{2, 0.5F, 0, WaveKind::Cosine}, step, 3},
        {entry, -stepValue, 3},
        {entry, std::nextafter(stepValue, 1.0F), 3},
        {entry, step, 3.5F},
    };
    for (const auto& other : others)
        EXPECT_TRUE(kept.find(1, other.entry, other.step, other.records).empty())
            << other.entry.harmonicNumber << " " << other.entry.phase << " " << other.step;

    kept.overwrite(1);
    kept.keep(1, withNan, step, 3, 3);
    EXPECT_EQ(kept.find(1, withNan, step, 3).size(), 3U);
    withNan.phase = otherNan;
    EXPECT_TRUE(kept.find(1, withNan, step, 3).empty());
    kept.forgetAll();
    withNan.phase = nan;
    EXPECT_TRUE(kept.find(1, withNan, step, 3).empty());
}

// A synthesis that keeps its values, over a run of changes to the table and
// the counts, leaves the samples a synthesis from nothing leaves, and keeps
// each row's values as componentValue gives them.
TEST(ComponentValues, KeptSynthesisMatchesAFreshOne) {
    WaveTable table;
    table.row(1) = {1, 1, 0, WaveKind::Sine};
    table.row(2) = {3, 0.577F, 0.785398F, WaveKind::Cosine};
    table.row(3) = {7, 0.377F, -0.0F, WaveKind::Sine};
    RunParameters p{120, 3, 1, 0};
    ComponentValues kept;
    const auto check = [&](const char* what) {
        SampleBuffer fresh;
        SampleBuffer samples;
        synthesizeSamples(p, table, fresh);
        synthesizeSamples(p, table, samples, kept);
        for (int i = 1; i <= maxRecords; ++i) ASSERT_EQ(samples[i], fresh[i]) << what << " " << i;
        const Single step = sampleStep(p);
        for (int row = 1; row <= rowNumber(p.waveCount); ++row) {
            const auto values = kept.find(row, table.row(row), step, p.recordCount);
            ASSERT_EQ(values.size(), static_cast<std::size_t>(rowNumber(p.recordCount)))
                << what << " " << row;
            for (std::size_t i = 0; i < values.size(); ++i) {
                const Single x = toSingle((i + 1) * extend(step));
                ASSERT_EQ(values[i], componentValue(table.row(row), x)) << what << " " << row;
            }
        }
    };
    check("first");
    check("unchanged");
    table.row(3).phase = 0;  // +0 for -0: the same values, computed again
    check("phase");
    table.row(2).harmonicNumber = 4;
    check("harmonic");
    p.cycleCount = 2;
    check("cycles");
    p.recordCount = 600;
    check("records");
    p.waveCount = 2;
    check("fewer rows");
}

// A fault stops a synthesis as it would without kept values, and a row it
// was computing is not kept half done.
TEST(ComponentValues, AFaultKeepsNoRowHalfDone) {
    WaveTable table;
    table.row(1) = {1, 1, 0, WaveKind::Sine};
    table.row(2) = {1, 1, 0, WaveKind::Cosine};
    const RunParameters p{4, 2, 1, 0};
    ComponentValues kept;
    SampleBuffer samples;
    synthesizeSamples(p, table, samples, kept);
    table.row(2) = {5e8F, 1, 0, WaveKind::Cosine};  // beyond 2^31 from sample 3 on
    EXPECT_FAULT(synthesizeSamples(p, table, samples, kept), FaultKind::IllegalFunctionCall);
    const Single step = sampleStep(p);
    EXPECT_EQ(kept.find(1, table.row(1), step, 4).size(), 4U);
    EXPECT_TRUE(kept.find(2, table.row(2), step, 4).empty());
}

PlotRange rangeOf(std::vector<Single> values) {
    SampleBuffer samples;
    for (std::size_t i = 0; i < values.size(); ++i) samples[static_cast<int>(i + 1)] = values[i];
    return computeAutoRange({toSingle(values.size()), 0, 1, 0}, samples);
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
    EXPECT_FAULT(rangeOf({3e9F}), FaultKind::Overflow);
    EXPECT_FAULT(rangeOf({2e9F, -2e9F}), FaultKind::Overflow);   // the distance does not fit
    EXPECT_FAULT(rangeOf({2.1e9F, 1e9F}), FaultKind::Overflow);  // the moved bound does not fit
}

}  // namespace
}  // namespace wavesynth
