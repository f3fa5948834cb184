#include "model/synthesis.hpp"

#include <array>
#include <cmath>
#include <span>

namespace wavesynth {

namespace {
constexpr Single fullTurn = 6.28318F;  // the single 6.283180236816406
}

Single sampleStep(const RunParameters& parameters) {
    if (parameters.recordCount == 0) raiseFault(FaultKind::DivisionByZero);
    return toSingle(extend(fullTurn) * extend(parameters.cycleCount) /
                    extend(parameters.recordCount));
}

Extended componentValue(const WaveEntry& entry, Single x) {
    if (entry.waveKind == WaveKind::Unset) return 0;
    const Extended angle = extend(entry.harmonicNumber) * extend(x) + extend(entry.phase);
    if (magnitude(angle) > 2147483648.0L) raiseFault(FaultKind::IllegalFunctionCall);
    const Extended wave = entry.waveKind == WaveKind::Sine ? sine(angle) : cosine(angle);
    return wave * extend(entry.amplitude);
}

namespace {

// Where one row's values come from in a synthesis: kept from the last one,
// or computed (and, when there is a place to keep them, kept there).
struct RowSource {
    int row;
    const WaveEntry* entry;
    const Extended* known;  // null: computed
    Extended* fresh;        // null: not kept
};

void synthesize(const RunParameters& parameters, const WaveTable& table, SampleBuffer& samples,
                ComponentValues* kept) {
    const Single step = sampleStep(parameters);
    const Single lastSample = parameters.recordCount;
    const Single lastRow = parameters.waveCount;
    std::size_t count = 0;
    for (Single i = 1; i <= lastSample; i = nextCount(i)) ++count;

    std::array<RowSource, maxWaves> sources{};
    std::size_t rows = 0;
    for (Single j = 1; j <= lastRow; j = nextCount(j)) {
        const int row = rowNumber(j);
        const WaveEntry& entry = table.row(row);
        if (entry.waveKind == WaveKind::Unset) continue;
        RowSource source{row, &entry, nullptr, nullptr};
        if (kept) {
            const std::span<const Extended> known = kept->find(row, entry, step, lastSample);
            if (known.size() == count)
                source.known = known.data();
            else
                source.fresh = kept->overwrite(row).data();
        }
        sources.at(rows++) = source;
    }

    // Sample by sample, the rows in order: a fault stops the synthesis where
    // it would stop if every value were computed here.
    std::size_t k = 0;
    for (Single i = 1; i <= lastSample; i = nextCount(i), ++k) {
        Single sum = 0;
        const Single x = toSingle(extend(i) * extend(step));
        for (std::size_t r = 0; r < rows; ++r) {
            const RowSource& source = sources[r];
            Extended value;
            if (source.known) {
                value = source.known[k];
            } else {
                value = componentValue(*source.entry, x);
                if (source.fresh) source.fresh[k] = value;
            }
            sum = toSingle(extend(sum) + value);
        }
        const Single scaled = toSingle(extend(sum) * 100 + 500);
        samples[rowNumber(i)] = roundDown(scaled);
    }

    if (!kept) return;
    for (std::size_t r = 0; r < rows; ++r)
        if (sources[r].fresh) kept->keep(sources[r].row, *sources[r].entry, step, lastSample, count);
}

}  // namespace

void synthesizeSamples(const RunParameters& parameters, const WaveTable& table,
                       SampleBuffer& samples) {
    synthesize(parameters, table, samples, nullptr);
}

void synthesizeSamples(const RunParameters& parameters, const WaveTable& table,
                       SampleBuffer& samples, ComponentValues& kept) {
    synthesize(parameters, table, samples, &kept);
}

}  // namespace wavesynth
