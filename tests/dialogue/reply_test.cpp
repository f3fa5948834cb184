/*
 * Two functions that interpret a typed reply are held to tables of literal texts: replyValue must
 * give an exact double or throw a Fault of a given kind, and splitReplyField must give one field
 * or nullopt. The rows are independent of each other, and a failing row prints its text.
 */
#include "dialogue/reply.hpp"

#include <gtest/gtest.h>

#include "model/fault.hpp"

namespace wavesynth {
namespace {

// Blanks are dropped even inside a number ("1 2" is 12), and reading ends at the first character
// that does not fit ("12abc" is 12). Hexadecimal up to &HFFFF wraps at 16 bits, so &H8000 is
// -32768 while &H10000 is 65536.
TEST(ReplyValue, ReadsNumbersAsTyped) {
    // clang-format off
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},          {"12abc", 12},     {"1 2", 12},        {"-.5", -0.5},
        {"1e3", 1000},    {"1D2", 100},      {"1E", 1},          {"&H1F", 31},
        {"&h1f", 31},     {"&HFFFF", -1},    {"&H8000", -32768}, {"&H10000", 65536},
        {"&17", 15},      {"&O17", 15},      {"3%", 3},          {"70000&", 70000},
        {"abc", 0},       {"-", 0},          {".", 0},           {"  +7", 7},
        {"- 1 . 5", -1.5}, {"2.5!", 2.5},    {"2.5#", 2.5},      {"1E-50", 1E-50},
        {"0.1", 0.1},     {"1e+2", 100},     {"1.5e-1x", 0.15},  {"0E999", 0},
        {"&HFFFFFFFF", -1}, {"\t4\r", 4},    {"1e-400", 0},      {"-32768%", -32768},
        // Only the first 18 significant digits count; later ones before the
        // point still count for the magnitude.
        {"1234567890123456789", 1234567890123456780.0},
        {"0.12345678901234567891", 0.123456789012345678},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(replyValue(c.text), c.value) << '"' << c.text << '"';
}

// A suffix is a demand on the value: 70000% exceeds 16 bits and 3000000000& exceeds 32. 1E2% is
// refused too, although 100 would fit.
TEST(ReplyValue, FaultsOnSuffixMismatchAndOverflow) {
    const struct {
        const char* text;
        FaultKind fault;
    } cases[] = {
        {"2.5%", FaultKind::TypeMismatch}, {"70000%", FaultKind::TypeMismatch},
        {"1E2%", FaultKind::TypeMismatch}, {"3000000000&", FaultKind::TypeMismatch},
        {"1E999", FaultKind::Overflow},    {"&H100000000", FaultKind::Overflow},
        {"-1e309", FaultKind::Overflow},
    };
    for (const auto& c : cases) {
        try {
            replyValue(c.text);
            // Reached only when nothing was thrown; without it a missing fault would pass
            // unnoticed.
            ADD_FAILURE() << '"' << c.text << "\" gave no fault";
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.kind, c.fault) << c.text;
        }
    }
}

TEST(SplitReplyField, TakesOneFieldOrRefuses) {
    const struct {
        const char* reply;
        // An empty string is an accepted, empty field; nullopt is a refusal, as for a comma
        // outside quotes.
        std::optional<std::string> field;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"  ABC  ", "ABC"},
        {"\"1,2\"", "1,2"},
        {"\"AB", "AB"},
        {"  \"A B\"  ", "A B"},
        {"1,2", std::nullopt},
        {"\"AB\"X", std::nullopt},
        {",", std::nullopt},
        {"C.", "C."},
    };
    for (const auto& c : cases) EXPECT_EQ(splitReplyField(c.reply), c.field) << c.reply;
}

}  // namespace
}  // namespace wavesynth
