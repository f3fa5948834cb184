#include "data/graph_data.hpp"

#include <array>
#include <charconv>
#include <span>
#include <vector>

#include "model/synthesis.hpp"

namespace wavesynth {

namespace {

void putSingle(std::string& text, Single value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                      static_cast<float>(static_cast<double>(value)));
    text.append(buffer.data(), result.ptr);
}

struct Column {
    int row;
    std::span<const Extended> values;
};

}  // namespace

std::string graphDataCsv(const RunState& state) {
    const RunParameters& p = state.parameters;
    const Single step = sampleStep(p);
    const Single lastSample = p.recordCount;

    std::vector<Column> columns;
    const Single lastRow = p.waveCount;
    for (Single j = 1; j <= lastRow; j = nextCount(j)) {
        const int row = rowNumber(j);
        const WaveEntry& entry = state.table.row(row);
        if (entry.waveKind == WaveKind::Unset) continue;
        columns.push_back({row, state.componentValues.find(row, entry, step, lastSample)});
    }

    std::string text = "record,x";
    for (const Column& column : columns) text += ",wave" + std::to_string(column.row);
    text += ",sum,sample\r\n";
    std::size_t k = 0;
    for (Single i = 1; i <= lastSample; i = nextCount(i), ++k) {
        text += std::to_string(k + 1);
        text += ',';
        putSingle(text, toSingle(extend(i) * extend(step)));
        Single sum = 0;
        for (const Column& column : columns) {
            // A row the graph was drawn without (none, after a synthesis)
            // reads as empty.
            text += ',';
            if (k >= column.values.size()) continue;
            const Extended value = column.values[k];
            putSingle(text, Single(static_cast<float>(value)));
            sum = toSingle(extend(sum) + value);
        }
        text += ',';
        putSingle(text, sum);
        text += ',';
        putSingle(text, state.samples[static_cast<int>(k + 1)]);
        text += "\r\n";
    }
    return text;
}

}  // namespace wavesynth
