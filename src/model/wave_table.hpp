#pragma once

// The run-wide state of the model: parameters, the table of component waves,
// the sampled complex wave and the vertical plot range.

#include <array>
#include <cassert>
#include <cstdint>
#include <string_view>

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

// The vertical plot range: the sample values at the top and bottom edges.
struct PlotRange {
    std::int32_t high = 0;
    std::int32_t low = 0;
};

}  // namespace wavesynth
