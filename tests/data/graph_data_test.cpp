/*
 * Checks the CSV text of a run at three levels: the text of single numbers, one small session in
 * full, and the golden sessions that drew a graph. For the golden sessions the text is split into
 * fields, each number is read back as a single, and x, the sample and the sum are worked out again
 * and compared. Reading a field back also checks that it has no more digits than it needs, so that
 * test covers the format as well as the values.
 */
#include "data/graph_data.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "frontends/headless/replay.hpp"
#include "model/synthesis.hpp"
#include "support/session.hpp"

namespace wavesynth {
namespace {

// Empty parts are kept, so text that ends with the separator gives an empty last part, and the
// result has at least one part. The separator must not be empty, or the loop would not advance.
std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos;
         from = at + separator.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// The significant digits of a number's text.
std::size_t significantDigits(std::string_view text) {
    std::string digits;
    for (const char c : text.substr(0, text.find_first_of("eE"))) {
        // Signs, points and leading zeros are not counted. Trailing zeros go afterwards, so
        // 1000000000 and 1e+09 both count as one digit.
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits += c;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // Zero leaves no digits at all and counts as one.
    return std::max<std::size_t>(digits.size(), 1);
}

// The single a field reads back as; the field must have the fewest digits
// that do (as many as the standard library's shortest form).
Single singleOf(const std::string& field) {
    float value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field must be used up; an empty field or one with text after the number fails
    // here.
    EXPECT_TRUE(error == std::errc{} && end == field.data() + field.size()) << field;
    char shortest[32];
    const auto printed = std::to_chars(shortest, shortest + sizeof shortest, value);
    // Digits are counted instead of comparing the texts, since the two may differ in notation.
    EXPECT_EQ(significantDigits(field), significantDigits({shortest, printed.ptr})) << field;
    return Single(value);
}

TEST(ShortestText, FewestDigitsThatReadBack) {
    EXPECT_EQ(shortestText(0.0F), "0");
    EXPECT_EQ(shortestText(-0.0F), "-0");
    EXPECT_EQ(shortestText(515.0F), "515");
    EXPECT_EQ(shortestText(500.0F), "500");
    EXPECT_EQ(shortestText(0.1F), "0.1");
    EXPECT_EQ(shortestText(1.570795F), "1.570795");
    EXPECT_EQ(shortestText(-0.70697314F), "-0.70697314");
    EXPECT_EQ(shortestText(0.0001F), "0.0001");
    EXPECT_EQ(shortestText(0.00001F), "1e-05");
    EXPECT_EQ(shortestText(2.5351817e-06F), "2.5351817e-06");
    // The nearest single is 123456792, but eight digits are enough to read it back, so the ninth
    // place is filled with a zero.
    EXPECT_EQ(shortestText(123456790.0F), "123456790");
    EXPECT_EQ(shortestText(1e9F), "1e+09");
    EXPECT_EQ(shortestText(3.4028235e38F), "3.4028235e+38");
    EXPECT_EQ(shortestText(1.4e-45F), "1e-45");
    EXPECT_EQ(shortestText(16777216.0F), "16777216");
}

TEST(GraphDataCsv, OneLineARecordWithTheModelsNumbers) {
    // Four records of one sine and a cosine of harmonic 2 at half its amplitude:
    // x is the single next to pi, whose sine is not 0.
    const auto session = testing::runSession("4\n2\n1\n1\n0\nM\n1\nS\n2\n0\nM\n.5\nC\n");
    ASSERT_FALSE(session->exited());
    // A sample is the sum times 100 plus 500, rounded down: -1.5 gives 350, and 0.49999493 gives
    // 549.999493 and so 549, not 550.
    EXPECT_EQ(graphDataCsv(session->state),
              "record,x,wave1,wave2,sum,sample\r\n"
              "1,1.570795,1,-0.5,0.5,550\r\n"
              "2,3.14159,2.5351817e-06,0.5,0.50000256,550\r\n"
              "3,4.712385,-1,-0.5,-1.5,350\r\n"
              "4,6.28318,-5.0703634e-06,0.5,0.49999493,549\r\n");
}

TEST(GraphDataCsv, SumsAndSamplesAreTheModelsInEveryGoldenSession) {
    namespace fs = std::filesystem;
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(WAVESYNTH_TEST_DATA) / "golden")) {
        if (!fs::exists(entry.path() / "keys")) continue;
        std::ifstream in(entry.path() / "keys", std::ios::binary);
        const std::string script{std::istreambuf_iterator<char>(in), {}};
        DisplaySurface surface;
        RunState state;
        std::optional<RunState> last;
        replay(testing::keys(script), surface, state, {}, &last);
        if (!last) continue;
        ++checked;
        const std::string name = entry.path().filename().string();
        const std::vector<std::string> lines = split(graphDataCsv(*last), "\r\n");
        ASSERT_EQ(lines.back(), "") << name;
        // The header and the empty part after the last line end are not records: four records make
        // six parts.
        const std::size_t records = lines.size() - 2;
        const Single step = sampleStep(last->parameters);
        Single i = 1;
        for (std::size_t k = 1; k <= records; ++k, i = nextCount(i)) {
            const std::vector<std::string> fields = split(lines[k], ",");
            ASSERT_EQ(fields.size(), split(lines[0], ",").size()) << name << " line " << k;
            EXPECT_EQ(fields[0], std::to_string(k));
            // The product is formed in extended precision and rounded once to a single. The count
            // runs beside k as a single for this.
            EXPECT_EQ(singleOf(fields[1]), toSingle(extend(i) * extend(step))) << name << k;
            const Single sum = singleOf(fields[fields.size() - 2]);
            const Single sample = singleOf(fields.back());
            EXPECT_EQ(sample, last->samples[static_cast<int>(k)]) << name << " record " << k;
            // The sample must follow from the sum as printed.
            EXPECT_EQ(roundDown(toSingle(extend(sum) * 100 + 500)), sample) << name << k;
            // Each component is its value rounded once.
            Extended roundedSum = 0;
            // The first two fields are the record and x, the last two the sum and the sample; the
            // waves lie between. With two waves c is 2 and 3.
            for (std::size_t c = 2; c + 2 < fields.size(); ++c)
                roundedSum = roundedSum + extend(singleOf(fields[c]));
            // The printed waves were rounded one by one, so their total may differ slightly from
            // the printed sum. The margin grows with the sum: for -1.5 it is 0.000025.
            EXPECT_NEAR(static_cast<double>(roundedSum), static_cast<double>(sum),
                        1e-5 * (1 + std::abs(static_cast<double>(sum))))
                << name << " record " << k;
        }
        EXPECT_EQ(records, static_cast<std::size_t>(rowNumber(last->parameters.recordCount)))
            << name;
    }
    // Without this the test would pass if no session had been compared.
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace wavesynth
