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

namespace {

// One row of a synthesis: its values kept from the last one, or computed
// now, up to the first sample whose angle has no wave.
struct RowSource {
    int row;
    const WaveEntry* entry;
    const Extended* values;
    bool fresh;           // computed now, to be kept
    std::size_t faultAt;  // the sample (from 0) that faults; count when none
};

void synthesize(const RunParameters& parameters, const WaveTable& table, SampleBuffer& samples,
                ComponentValues& kept) {
    const Single step = sampleStep(parameters);
    const Single lastSample = parameters.recordCount;
    const Single lastRow = parameters.waveCount;
    // The angle of the fundamental at each sample, up to the first one
    // beyond the single range (the fault Overflow when its sample comes).
    std::array<Single, maxRecords> angles{};
    std::size_t count = 0;
    std::size_t reached = 0;
    for (Single i = 1; i <= lastSample; i = nextCount(i)) {
        Single angle;
        if (reached == count && storesAsSingle(extend(i) * extend(step), angle))
            angles.at(reached++) = angle;
        ++count;
    }

    // Row by row, which is quicker for the sine and cosine than sample by
    // sample.
    std::array<RowSource, maxWaves> sources{};
    std::size_t rows = 0;
    for (Single j = 1; j <= lastRow; j = nextCount(j)) {
        const int row = rowNumber(j);
        const WaveEntry& entry = table.row(row);
        if (entry.waveKind == WaveKind::Unset) continue;
        const RowValues values =
            kept.refresh(row, entry, step, lastSample, count, std::span(angles).first(reached));
        sources.at(rows++) = {row, &entry, values.values.data(), values.computed, values.faultAt};
    }

    // Sample by sample, the rows in order: a fault stops the synthesis where
    // it would stop if every value were computed here.
    for (std::size_t k = 0; k < count; ++k) {
        if (k == reached) raiseFault(FaultKind::Overflow);
        Single sum = 0;
        for (std::size_t r = 0; r < rows; ++r) {
            const RowSource& source = sources[r];
            if (k == source.faultAt) raiseFault(FaultKind::IllegalFunctionCall);
            sum = toSingle(extend(sum) + source.values[k]);
        }
        const Single scaled = toSingle(extend(sum) * 100 + 500);
        samples[static_cast<int>(k + 1)] = roundDown(scaled);
    }

    for (std::size_t r = 0; r < rows; ++r)
        if (sources[r].fresh) kept.keep(sources[r].row, *sources[r].entry, step, lastSample, count);
}

}  // namespace

void synthesizeSamples(const RunParameters& parameters, const WaveTable& table,
                       SampleBuffer& samples) {
    ComponentValues kept;
    synthesize(parameters, table, samples, kept);
}

void synthesizeSamples(const RunParameters& parameters, const WaveTable& table,
                       SampleBuffer& samples, ComponentValues& kept) {
    synthesize(parameters, table, samples, kept);
}

}  // namespace wavesynth
