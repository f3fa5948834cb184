#include "model/component_values.hpp"

namespace wavesynth {

namespace {

// The angle of a component at the angle x of the fundamental.
Extended componentAngle(const WaveEntry& entry, Single x) {
    return extend(entry.harmonicNumber) * extend(x) + extend(entry.phase);
}

// The angles that have a sine and a cosine; beyond them is the fault Illegal
// function call (a NaN angle is not beyond them).
bool hasWave(Extended angle) {
    static constexpr Extended limit = 2147483648;  // 2^31, made once
    return !(magnitude(angle) > limit);
}

Extended waveAt(const WaveEntry& entry, Extended angle) {
    const Extended wave = entry.waveKind == WaveKind::Sine ? sine(angle) : cosine(angle);
    return wave * extend(entry.amplitude);
}

}  // namespace

Extended componentValue(const WaveEntry& entry, Single x) {
    if (entry.waveKind == WaveKind::Unset) return 0;
    const Extended angle = componentAngle(entry, x);
    // No run reaches it: the synthesis and the traces take their values
    // through rowValues, which has the same guard; this one value at a time
    // is for the tests and the benchmarks.
    if (!hasWave(angle)) raiseFault(FaultKind::IllegalFunctionCall);
    return waveAt(entry, angle);
}

namespace {

// The values from the angles into `into`, up to the first angle that has no
// wave.
RowValues computeRow(const WaveEntry& entry, std::size_t count, std::span<const Single> angles,
                     std::span<Extended, maxRecords> into) {
    RowValues row{into.first(count), count, true};
    for (std::size_t k = 0; k < angles.size(); ++k) {
        const Extended angle = componentAngle(entry, angles[k]);
        if (!hasWave(angle)) {
            row.faultAt = k;
            break;
        }
        into[k] = waveAt(entry, angle);
    }
    return row;
}

}  // namespace

RowValues ComponentValues::rowValues(int row, const WaveEntry& entry, Single step,
                                     Single recordCount, std::size_t count,
                                     std::span<const Single> angles,
                                     std::span<Extended, maxRecords> into) const {
    const std::span<const Extended> known = find(row, entry, step, recordCount);
    if (known.size() == count) return {known, count, false};
    return computeRow(entry, count, angles, into);
}

RowValues ComponentValues::refresh(int row, const WaveEntry& entry, Single step, Single recordCount,
                                   std::size_t count, std::span<const Single> angles) {
    const std::span<const Extended> known = find(row, entry, step, recordCount);
    if (known.size() == count) return {known, count, false};
    // Forgotten first, so that rowValues finds nothing and computes.
    return rowValues(row, entry, step, recordCount, count, angles, overwrite(row));
}

}  // namespace wavesynth
