#pragma once

// The run-wide state of the model: parameters, the table of component waves,
// the sampled complex wave, the component values it was summed from and the
// vertical plot range.

#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "model/numbers.hpp"
#include "model/run_parameters.hpp"

namespace wavesynth {

enum class WaveKind : std::uint8_t { Unset, Sine, Cosine };

// The one-letter text of a kind as the listing shows it; empty when unset.
constexpr std::string_view kindText(WaveKind kind) {
    switch (kind) {
    case WaveKind::Sine: return "S";
    case WaveKind::Cosine: return "C";
    case WaveKind::Unset: break;
    }
    return "";
}

struct WaveEntry {
    Single harmonicNumber = 0;  // multiple of the fundamental frequency
    Single amplitude = 0;       // cut to three decimals by the entry form
    Single phase = 0;           // radians of the component's angle, converted at entry
    WaveKind waveKind = WaveKind::Unset;
};

// Rows 1 to maxWaves. No operation ever clears a row.
class WaveTable {
public:
    WaveEntry& row(int number) {
        assert(number >= 1 && number <= maxWaves);
        return rows_[static_cast<std::size_t>(number - 1)];
    }
    const WaveEntry& row(int number) const {
        assert(number >= 1 && number <= maxWaves);
        return rows_[static_cast<std::size_t>(number - 1)];
    }

private:
    std::array<WaveEntry, maxWaves> rows_{};
};

// samples 1 to maxRecords: whole numbers held as singles, 500 on the zero line
// and 100 units for an amplitude of 1.
class SampleBuffer {
public:
    Single& operator[](int number) {
        assert(number >= 1 && number <= maxRecords);
        return samples_[static_cast<std::size_t>(number - 1)];
    }
    Single operator[](int number) const {
        assert(number >= 1 && number <= maxRecords);
        return samples_[static_cast<std::size_t>(number - 1)];
    }

private:
    std::array<Single, maxRecords> samples_{};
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

// The vertical plot range: the sample values at the top and bottom edges.
struct PlotRange {
    std::int32_t high = 0;
    std::int32_t low = 0;
};

}  // namespace wavesynth
