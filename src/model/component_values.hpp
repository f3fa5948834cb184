#pragma once

// A component's values, and those the last synthesis kept: the one rule of
// "the values kept where their inputs are the same, else computed, up to
// the first angle that has no wave", for the synthesis and the graph's
// traces alike.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "model/numbers.hpp"
#include "model/wave_table.hpp"

namespace wavesynth {

// The value of one component at the angle x of the fundamental, in extended
// precision: amplitude times the sine or cosine of harmonicNumber * x + phase.
// A row of no kind has no value (0). An angle beyond 2147483648 in magnitude
// is the fault Illegal function call.
Extended componentValue(const WaveEntry& entry, Single x);

// A row's values at samples 1 to a count: values[k] for k before faultAt,
// where sample k + 1 is the first whose angle has no wave (the count when
// every one has).
struct RowValues {
    std::span<const Extended> values;
    std::size_t faultAt = 0;
    bool computed = false;  // computed now, not taken from the kept values
};

// Every row's component values at samples 1 to N, as the last synthesis
// computed them, each row with the inputs they were computed from: the
// row's four values, the angle step and the record count, compared bit for
// bit (so that -0 is not taken for +0, nor one NaN for another). The graph's
// traces show these values, and the next synthesis computes again only the
// rows whose inputs changed. Sample i and sample i + N/C are never taken for
// one another: the step is not an exact fraction of a turn.
class ComponentValues {
public:
    // The row's values at samples 1 to the count, where they were computed
    // from exactly these inputs; empty otherwise.
    std::span<const Extended> find(int row, const WaveEntry& entry, Single step,
                                   Single recordCount) const {
        const Kept& kept = kept_[index(row)];
        if (!kept.valid || kept.inputs != inputsOf(entry, step, recordCount)) return {};
        return {&values_[offset(row)], kept.count};
    }

    // The row's values are about to be computed anew: forgotten until kept.
    std::span<Extended, maxRecords> overwrite(int row) {
        kept_[index(row)].valid = false;
        return std::span<Extended, maxRecords>(&values_[offset(row)], maxRecords);
    }

    // The first count values of the row, written since overwrite(row), are
    // those of these inputs.
    void keep(int row, const WaveEntry& entry, Single step, Single recordCount, std::size_t count) {
        assert(count <= maxRecords);
        kept_[index(row)] = {inputsOf(entry, step, recordCount), count, true};
    }

    void forgetAll() {
        for (Kept& kept : kept_) kept.valid = false;
    }

    // The row's values at samples 1 to count, and the place of the first
    // that has none: those kept for exactly these inputs, or else those
    // computed now from the fundamental's angles at the samples (fewer than
    // count where the later samples have no angle) into `into`.
    RowValues rowValues(int row, const WaveEntry& entry, Single step, Single recordCount,
                        std::size_t count, std::span<const Single> angles,
                        std::span<Extended, maxRecords> into) const;
    // The same, computed into the row's own place, which is forgotten until
    // keep(row, ...).
    RowValues refresh(int row, const WaveEntry& entry, Single step, Single recordCount,
                      std::size_t count, std::span<const Single> angles);

private:
    using Inputs = std::array<std::uint32_t, 6>;
    struct Kept {
        Inputs inputs{};
        std::size_t count = 0;
        bool valid = false;
    };

    static std::uint32_t bitsOf(Single value) {
        static_assert(sizeof(Single) == sizeof(std::uint32_t));
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
    static Inputs inputsOf(const WaveEntry& entry, Single step, Single recordCount) {
        return {bitsOf(entry.harmonicNumber),
                bitsOf(entry.amplitude),
                bitsOf(entry.phase),
                static_cast<std::uint32_t>(entry.waveKind),
                bitsOf(step),
                bitsOf(recordCount)};
    }
    static std::size_t index(int row) {
        assert(row >= 1 && row <= maxWaves);
        return static_cast<std::size_t>(row - 1);
    }
    static std::size_t offset(int row) { return index(row) * maxRecords; }

    std::array<Kept, maxWaves> kept_{};
    // On the heap: 96 kB would weigh on every stack that holds a run's state.
    std::vector<Extended> values_ = std::vector<Extended>(std::size_t{maxWaves} * maxRecords);
};

}  // namespace wavesynth
