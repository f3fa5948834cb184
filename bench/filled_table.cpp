/*
 * Builds the run state that benchmarks start from: the rows are filled first, because the
 * synthesis at the end reads them.
 */
#include "filled_table.hpp"

#include "model/entry_conversions.hpp"
#include "model/synthesis.hpp"

namespace wavesynth::bench {

RunState filledState(Single recordCount, Single waveCount) {
    RunState state;
    state.parameters = {recordCount, waveCount, 1, waveCount};
    for (int h = 1; h <= rowNumber(waveCount); ++h) {
        WaveEntry& entry = state.table.row(h);
        entry.harmonicNumber = toSingle(h);
        // Row 5, for example, gets 1 / sqrt(5) = 0.4472..., cut to 0.447.
        entry.amplitude = cutToThreeDecimals(autoAmplitude(toSingle(h)));
        entry.phase = 0;
        entry.waveKind = h % 2 == 1 ? WaveKind::Sine : WaveKind::Cosine;
    }
    synthesizeSamples(state.parameters, state.table, state.samples, state.componentValues);
    return state;
}

}  // namespace wavesynth::bench
