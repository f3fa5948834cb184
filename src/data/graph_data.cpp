#include "data/graph_data.hpp"

#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "model/synthesis.hpp"

// fmt's shortest decimal of a binary number, from its headers alone.
#define FMT_HEADER_ONLY
#include <fmt/format.h>

namespace wavesynth {

std::string shortestText(Single value) {
    const auto single = static_cast<float>(static_cast<double>(value));
    if (std::isnan(single)) return "nan";
    if (std::isinf(single)) return single < 0 ? "-inf" : "inf";
    // The fewest significant digits that read back to the single, the
    // nearest of them to it (Dragonbox, through fmt).
    const auto decimal = fmt::detail::dragonbox::to_decimal(std::fabs(single));
    const bool negative = std::signbit(single);
    const std::string significant = std::to_string(decimal.significand);
    const int count = static_cast<int>(significant.size());
    // The power of ten of the first digit.
    const int exponent = decimal.exponent + count - 1;

    // Appended piece by piece: GCC 12 at -O3 warns wrongly (-Wrestrict) of
    // strings added together.
    std::string text;
    if (negative) text.push_back('-');
    const std::string_view digits(significant);
    if (exponent < -4 || exponent >= 9) {
        text.append(digits.substr(0, 1));
        if (count > 1) {
            text.push_back('.');
            text.append(digits.substr(1));
        }
        const int magnitude = exponent < 0 ? -exponent : exponent;
        text.append(exponent < 0 ? "e-" : "e+");
        if (magnitude < 10) text.push_back('0');
        text.append(std::to_string(magnitude));
    } else if (exponent < 0) {
        text.append("0.");
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text.append(digits);
    } else if (exponent + 1 >= count) {
        text.append(digits);
        text.append(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
        const auto point = static_cast<std::size_t>(exponent + 1);
        text.append(digits.substr(0, point));
        text.push_back('.');
        text.append(digits.substr(point));
    }
    return text;
}

namespace {

void putSingle(std::string& text, Single value) { text += shortestText(value); }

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
