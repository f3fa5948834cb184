#include "model/numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "support/fault.hpp"

namespace wavesynth {
namespace {

TEST(Numbers, RoundDownASingleMatchesTheFloor) {
    for (const Single v : {-0.5F, 429.29F, -3.0F, 3.0F, 0.25F, -1e-30F, 8388607.5F, -8388607.5F,
                           8388608.0F, -16777216.0F, 1e30F, -1e30F, 499.99997F, -0.0F, 0.0F}) {
        const Single down = roundDown(v);
        EXPECT_EQ(down, std::floor(v)) << v;
        EXPECT_EQ(std::signbit(down), std::signbit(std::floor(v))) << v;
    }
}

TEST(Numbers, StoresAndConversions) {
    EXPECT_EQ(toSingle(0.1L), 0.1F);
    EXPECT_EQ(toSingle(3.4028235677973366e38L), 3.4028235e38F);  // rounds down to the largest
    EXPECT_FAULT(toSingle(3.5e38L), FaultKind::Overflow);
    EXPECT_EQ(rowNumber(2.5F), 2);
    EXPECT_EQ(rowNumber(3.5F), 4);
    EXPECT_EQ(rowNumber(1.5F), 2);
    EXPECT_EQ(rowNumber(0.4F), 0);
    EXPECT_EQ(toInt32(-2147483648.0L), INT32_MIN);
    EXPECT_FAULT(toInt32(2147483648.0L), FaultKind::Overflow);
    EXPECT_EQ(toInt32(2147483647.4L), INT32_MAX);
}

}  // namespace
}  // namespace wavesynth
