#include "model/synthesis.hpp"

#include <cmath>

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

void synthesizeSamples(const RunParameters& parameters, const WaveTable& table,
                       SampleBuffer& samples) {
    const Single step = sampleStep(parameters);
    const Single lastSample = parameters.recordCount;
    const Single lastRow = parameters.waveCount;
    for (Single i = 1; i <= lastSample; i = nextCount(i)) {
        Single sum = 0;
        const Single x = toSingle(extend(i) * extend(step));
        for (Single j = 1; j <= lastRow; j = nextCount(j)) {
            const WaveEntry& entry = table.row(rowNumber(j));
            if (entry.waveKind != WaveKind::Unset)
                sum = toSingle(extend(sum) + componentValue(entry, x));
        }
        const Single scaled = toSingle(extend(sum) * 100 + 500);
        samples[rowNumber(i)] = roundDown(scaled);
    }
}

}  // namespace wavesynth
