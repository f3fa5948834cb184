#include "model/numbers.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "support/fault.hpp"
#include "support/numbers.hpp"

namespace wavesynth {
namespace {

// What the two types let through as they compile. A single has no
// arithmetic and never turns into an extended value or back by itself: the
// sum of two singles, a single assigned an extended value or a double, or an
// extended value assigned a single, does not compile.
template <class A, class B>
concept Addable = requires(A a, B b) {
    a + b;
};
template <class A, class B>
concept Dividable = requires(A a, B b) {
    a / b;
};
template <class A>
concept Negatable = requires(A a) {
    -a;
};
template <class To, class From>
concept Assignable = requires(To& to, From from) {
    to = from;
};

static_assert(!Addable<Single, Single> && !Dividable<Single, Single>);
static_assert(!Addable<Single, Extended> && !Addable<Extended, Single>);
static_assert(!Addable<Single, int> && !Addable<Single, float> && !Addable<float, Single>);
static_assert(!Negatable<Single> && Negatable<Extended>);
static_assert(!Assignable<Single&, Extended> && !std::is_constructible_v<Single, Extended>);
static_assert(!Assignable<Extended&, Single> && !std::is_constructible_v<Extended, Single>);
static_assert(!std::is_constructible_v<Single, double> &&
              !std::is_constructible_v<Single, long double>);
// The ways there are: widening, the rounding store, and a float or a whole
// literal (one that a single does not hold, 16777217 say, does not compile).
static_assert(std::same_as<decltype(extend(Single()) + extend(Single())), Extended>);
static_assert(std::same_as<decltype(toSingle(Extended())), Single>);
static_assert(std::is_convertible_v<float, Single> && Assignable<Single&, float>);
static_assert(std::is_convertible_v<int, Extended> && Assignable<Extended&, std::int64_t>);
// Doubles, long doubles and the way out only when asked for.
static_assert(!std::is_convertible_v<double, Extended> &&
              std::is_constructible_v<Extended, double>);
static_assert(!std::is_convertible_v<long double, Extended> &&
              std::is_constructible_v<Extended, long double>);
static_assert(!std::is_convertible_v<Extended, double> && !std::is_convertible_v<Extended, int>);
static_assert(!std::is_convertible_v<Single, double> && std::is_constructible_v<double, Single>);
static_assert(!std::is_constructible_v<int, Single> && !std::is_constructible_v<float, Single>);

TEST(Numbers, RoundDownASingleMatchesTheFloor) {
    for (const float v : {-0.5F, 429.29F, -3.0F, 3.0F, 0.25F, -1e-30F, 8388607.5F, -8388607.5F,
                          8388608.0F, -16777216.0F, 1e30F, -1e30F, 499.99997F, -0.0F, 0.0F}) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(roundDown(Single(v))),
                  std::bit_cast<std::uint32_t>(std::floor(v)))
            << v;
    }
}

TEST(Numbers, StoresAndConversions) {
    EXPECT_EQ(toSingle(Extended(0.1L)), 0.1F);
    // Just above the largest single, and rounded down to it.
    EXPECT_EQ(toSingle(Extended(3.4028235677973366e38L)), 3.4028235e38F);
    EXPECT_FAULT(toSingle(Extended(3.5e38L)), FaultKind::Overflow);
    EXPECT_EQ(rowNumber(2.5F), 2);
    EXPECT_EQ(rowNumber(3.5F), 4);
    EXPECT_EQ(rowNumber(1.5F), 2);
    EXPECT_EQ(rowNumber(0.4F), 0);
    EXPECT_EQ(toInt32(INT32_MIN), INT32_MIN);
    EXPECT_FAULT(toInt32(std::int64_t{INT32_MAX} + 1), FaultKind::Overflow);
    EXPECT_EQ(toInt32(Extended(2147483647.4L)), INT32_MAX);
}

// A single and a whole number compare as the numbers they are, not as the
// whole number rounded to a single.
TEST(Numbers, ASingleAndAWholeNumberCompareExactly) {
    const Single big = 16777216;
    EXPECT_TRUE(big == 16777216);
    EXPECT_FALSE(big == 16777217);
    EXPECT_TRUE(big < 16777217 && 16777217 > big && big <= 16777216 && big >= 16777215);
    const Single nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(nan == 0 || nan < 0 || nan > 0 || nan <= 0 || nan >= 0);
    EXPECT_TRUE(nan != 0);
}

}  // namespace
}  // namespace wavesynth
