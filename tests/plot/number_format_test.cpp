/*
 * Compares the text formatNumber gives for single-precision values with a table of exact expected
 * strings. At most seven digits are kept, a blank stands where a minus would, and an exponent
 * appears once plain notation needs more than seven digits or places: .0001234 stays plain, while
 * 0.00012345 would need eight places and becomes 1.2345E-04.
 */
#include "plot/number_format.hpp"

#include <gtest/gtest.h>

#include "support/numbers.hpp"

namespace wavesynth {
namespace {

struct Case {
    Single value;
    const char* printed;  // without the blank printItem adds
};

TEST(NumberFormat, MatchesThePrintedNumberTable) {
    const Case cases[] = {
        {1.0F, " 1"},
        {-1.0F, "-1"},
        {0.0F, " 0"},
        {-0.0F, " 0"},
        {0.5F, " .5"},
        {-0.5F, "-.5"},
        {0.707F, " .707"},
        {120.0F, " 120"},
        {1.0F / 3.0F, " .3333333"},
        {2.0F / 3.0F, " .6666667"},
        {47.12385177612305F, " 47.12385"},
        {1234567.0F, " 1234567"},
        {-1234567.5F, "-1234568"},
        {12345678.0F, " 1.234568E+07"},
        {10000000.0F, " 1E+07"},
        {0.0000001F, " .0000001"},
        {0.00000015F, " 1.5E-07"},
        {0.0001234F, " .0001234"},
        {0.00012345F, " 1.2345E-04"},
        {0.00000001F, " 1E-08"},
        {3.4E+38F, " 3.4E+38"},
        // A carry out of the first digit moves the number one place up.
        {9999999.5F, " 1E+07"},
        {0.99999999F, " 1"},
        {-31.4159F, "-31.4159"},
        {1E-45F, " 1.401298E-45"},
    };
    // Streaming the value names the failing row, since the expected strings alone may repeat.
    for (const Case& c : cases) EXPECT_EQ(formatNumber(c.value), c.printed) << c.value;
}

}  // namespace
}  // namespace wavesynth
