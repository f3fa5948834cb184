/*
 * Runs RoundedExtended over __float128 and the machine's long double side by side and requires the
 * same result from both. Operands are built from bit patterns, widened exactly, put through an
 * operation and narrowed back for comparison with the direct result. The hard part is rounding
 * twice, first to 113 bits and then to 64, so many operands are chosen to land on or beside a
 * midpoint between two 64-bit numbers. Random runs use fixed seeds and are joined by short lists
 * of chosen values. Sines and cosines are compared with the binary128 library's, where the build
 * has it.
 */
#include "model/rounded_extended.hpp"

#include <gtest/gtest.h>
#ifdef WAVESYNTH_QUADMATH
#include <quadmath.h>
#endif

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>

// The integer arithmetic the WebAssembly build uses for extended precision,
// checked here against the machine's own 64-bit-significand long double:
// GCC's __float128 stands in for WebAssembly's long double where a binary128
// is needed (the numbers' exact form, literals, sine and cosine).
#if defined(__SIZEOF_FLOAT128__) && __LDBL_MANT_DIG__ == 64

namespace wavesynth {
namespace {

using Quad = __float128;

// Sine and cosine from a binary128 library, for the angles beyond 2^31.
struct QuadLibrary {
#ifdef WAVESYNTH_QUADMATH
    static Quad sine(Quad a) { return sinq(a); }
    static Quad cosine(Quad a) { return cosq(a); }
#else
    // Placeholders that let the template compile without the library. The test that compares sines
    // and cosines is left out under the same condition, so these zeros are not compared there.
    static Quad sine(Quad) { return 0; }
    static Quad cosine(Quad) { return 0; }
#endif
};

using Rounded = RoundedExtended<Quad, QuadLibrary>;

// The long double's 10 bytes: 64-bit significand with its explicit leading
// bit, then sign and exponent.
long double longDouble(bool negative, int biasedExponent, std::uint64_t significand) {
    // The type is larger than its 10 bytes of value, so the padding starts out as zero.
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, 8);
    // The exponent must lie in 0 to 0x7FFF, or it would spill into the sign bit. With exponent
    // 16383, the bias, and just the top significand bit set the value is 1; with 16382 it is 0.5.
    // For a nonzero exponent the caller must set that top bit itself.
    const auto top = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biasedExponent);
    std::memcpy(bytes + 8, &top, 2);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Any NaN matches any other, but 0 and -0 differ, since their bytes do. Only 10 bytes are compared
// because the padding after them has no defined content.
bool sameNumber(long double a, long double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, 10) == 0;
}

std::string show(long double v) {
    char text[64];
    // Hexadecimal floating point shows each significand bit, so a difference in the last place can
    // be seen.
    std::snprintf(text, sizeof text, "%La", v);
    return text;
}

// A value that fits 64 significant bits passes through this unchanged, so the narrowing adds no
// rounding of its own to a properly rounded result.
long double toLong(Rounded v) { return static_cast<long double>(v.wide()); }
// Exact for each finite long double: binary128 has the same exponent range and more significand
// bits.
Rounded toRounded(long double v) { return Rounded(static_cast<Quad>(v)); }

// A binary128 stores 112 fraction bits and the long double has 63, so 49 are cut off. A midpoint
// is a 1 followed by 48 zeros in those 49. Infinities and NaNs, with all exponent bits set, do not
// count.
bool isQuadMidpoint(Quad v) {
    std::uint64_t words[2];
    std::memcpy(words, &v, 16);
    const std::uint64_t mask = (std::uint64_t{1} << 49) - 1;
    return (words[1] & 0x7FFF000000000000ULL) != 0x7FFF000000000000ULL &&
           (words[0] & mask) == (std::uint64_t{1} << 48);
}

// Operands of every sort: dense and sparse significands (sparse ones make the
// binary128 results land on midpoints between 64-bit numbers), exponents
// near one, anywhere, near the top of the range and among the subnormals.
class Operands {
public:
    // The result is finite and never zero: the exponent stays at or below 32766 and the
    // significand keeps at least one bit. Callers rely on this when they take its logarithm.
    long double next() {
        const int kind = static_cast<int>(random_() % 8);
        std::uint64_t significand = random_();
        if (kind < 4) {
            // A few bits, the top one always.
            significand = std::uint64_t{1} << 63;
            // Up to two more bits below the top one; both may fall on the same place.
            const int extra = static_cast<int>(random_() % 3);
            for (int i = 0; i < extra; ++i) significand |= std::uint64_t{1} << (random_() % 63);
        } else {
            significand |= std::uint64_t{1} << 63;
        }
        // 16383 stands for 2^0. Half of the draws stay within 2^-20 to 2^20 of it, so that two
        // operands often overlap in a sum.
        int exponent = 16383;
        switch (random_() % 6) {
        case 0:
        case 1:
        case 2: exponent += static_cast<int>(random_() % 41) - 20; break;
        case 3: exponent = 1 + static_cast<int>(random_() % 32766); break;
        // From 32766, the largest finite exponent, down to 32697, where sums and products can
        // overflow.
        case 4: exponent = 32766 - static_cast<int>(random_() % 70); break;
        default:
            exponent = static_cast<int>(random_() % 70);
            // Exponent 0 needs the top bit clear. A shift of 1 to 63 always clears it and leaves
            // at least 1, as the top bit was set before.
            if (exponent == 0) significand >>= 1 + random_() % 63;  // a subnormal
            break;
        }
        return longDouble(random_() % 2 != 0, exponent, significand);
    }
    // Draws from the same sequence as next(), so an added or removed call changes all operands
    // after it.
    std::uint64_t raw() { return random_(); }

private:
    // A fixed seed, so a failure comes back with the same operands on the next run.
    std::mt19937_64 random_{20260101};
};

// One operation in three forms. The first is the reference, the second is under test, and the
// third only tells whether the plain binary128 result falls on a midpoint.
struct Operation {
    const char* name;
    std::function<long double(long double, long double)> direct;
    std::function<Rounded(Rounded, Rounded)> rounded;
    std::function<Quad(Quad, Quad)> inBinary128;
};

TEST(RoundedExtended, ArithmeticRoundsAsTheDirectFormat) {
    const Operation operations[] = {
        {"+", std::plus<long double>(), std::plus<Rounded>(), std::plus<Quad>()},
        {"-", std::minus<long double>(), std::minus<Rounded>(), std::minus<Quad>()},
        {"*", std::multiplies<long double>(), std::multiplies<Rounded>(), std::multiplies<Quad>()},
        {"/", std::divides<long double>(), std::divides<Rounded>(), std::divides<Quad>()},
    };
    Operands operands;
    for (const Operation& op : operations) {
        int midpoints = 0;
        int failures = 0;
        // Five failures end the run for an operation, which keeps a broken one from flooding the
        // output.
        for (int i = 0; i < 400000 && failures < 5; ++i) {
            const long double a = operands.next();
            long double b = operands.next();
            // The factor is 2^0 to 2^-69 times either 1 or 1 + 2^-63, so b has nearly the same
            // significant bits as a.
            if (i % 4 == 0) {
                // Near a: sums cancel, quotients of 1 + 2^-k make long runs.
                b = a * longDouble(false, 16383 - static_cast<int>(operands.raw() % 70),
                                   (std::uint64_t{1} << 63) | (operands.raw() % 2));
                // Replaces b by a number between 1 + 2^-63 and 1 + 2^-50.
                if (i % 8 == 0)
                    b = 1 + std::ldexp(1.0L, -static_cast<int>(50 + operands.raw() % 14));
            }
            // On such a result the bits lost in the first rounding decide the second, so rounding
            // the binary128 value again is not enough by itself.
            if (isQuadMidpoint(op.inBinary128(static_cast<Quad>(a), static_cast<Quad>(b))))
                ++midpoints;
            const long double want = op.direct(a, b);
            const long double got = toLong(op.rounded(toRounded(a), toRounded(b)));
            if (!sameNumber(got, want)) {
                ++failures;
                ADD_FAILURE() << show(a) << ' ' << op.name << ' ' << show(b) << " = " << show(want)
                              << ", not " << show(got);
            }
        }
        // The exact midpoint checks were put to work.
        EXPECT_GT(midpoints, 50) << op.name;
    }
}

TEST(RoundedExtended, MidpointsOfEachOperation) {
    // Results right beside or on the midpoint between two 64-bit numbers.
    const long double p4 = 0x1p-4L, p60 = 0x1p-60L, p64 = 0x1p-64L;
    // Take 1 + (2^-64 + 2^-127). Binary128 drops the 2^-127 and is left on the midpoint 1 + 2^-64,
    // where ties to even would give 1, but the true sum lies above it and must give 1 + 2^-63.
    // With 2^-64 - 2^-128 the sum lies below and gives 1. The product (1 + 2^-32)^2 is 1 + 2^-31 +
    // 2^-64, a true tie, and goes to 1 + 2^-31.
    const struct {
        long double a;
        char op;
        long double b;
    } cases[] = {
        {1, '+', p64 + 0x1p-127L},
        {1, '+', p64 - 0x1p-128L},
        {1, '+', p64},
        {1 + 0x1p-63L, '+', p64},
        {1, '-', -p64 - 0x1p-127L},
        {1 + p60, '*', 1 + p4 + p60},
        {1 + p60, '*', 1 + p4 - p60},
        {1 + 0x1p-32L, '*', 1 + 0x1p-32L},
        {1 + p4, '/', 1 + 0x1p-60L},
        {-(1 + p4), '/', 1 + 0x1p-60L},
        {1 + p4, '/', -(1 + 0x1p-61L)},
    };
    for (const auto& c : cases) {
        const Rounded a = toRounded(c.a), b = toRounded(c.b);
        long double want = 0;
        Rounded got;
        switch (c.op) {
        case '+':
            want = c.a + c.b;
            got = a + b;
            break;
        case '-':
            want = c.a - c.b;
            got = a - b;
            break;
        case '*':
            want = c.a * c.b;
            got = a * b;
            break;
        default:
            want = c.a / c.b;
            got = a / b;
            break;
        }
        EXPECT_TRUE(sameNumber(toLong(got), want))
            << show(c.a) << ' ' << c.op << ' ' << show(c.b) << " = " << show(want) << ", not "
            << show(toLong(got));
    }
}

TEST(RoundedExtended, SquareRootsRoundAsTheDirectFormat) {
    Operands operands;
    int failures = 0;
    for (int i = 0; i < 200000 && failures < 5; ++i) {
        // Negative operands would all give NaN and test no rounding; -1 has its own check below.
        long double a = std::fabs(operands.next());
        // Squares of midpoints, rounded: roots right beside a midpoint.
        if (i % 3 == 0) {
            const long double m =
                longDouble(false, 16383, operands.raw() | (std::uint64_t{1} << 63));
            a = m * m;
        }
        const long double want = std::sqrt(a);
        const long double got = toLong(toRounded(a).squareRoot());
        if (!sameNumber(got, want)) {
            ++failures;
            ADD_FAILURE() << "sqrt " << show(a) << " = " << show(want) << ", not " << show(got);
        }
    }
    // The root of -0 is -0, so the sign must survive; sameNumber would not take 0 for it.
    EXPECT_TRUE(sameNumber(toLong(toRounded(0.0L).squareRoot()), 0.0L));
    EXPECT_TRUE(sameNumber(toLong(toRounded(-0.0L).squareRoot()), -0.0L));
    EXPECT_TRUE(std::isnan(toLong(toRounded(-1.0L).squareRoot())));
    EXPECT_TRUE(toRounded(HUGE_VALL).squareRoot().isInfinite());
}

TEST(RoundedExtended, WholeNumbersConversionsAndRange) {
    Operands operands;
    // Ties go to the even neighbour, 1.5 and 2.5 both to 2. At 2^62 a half is the last bit the
    // significand can hold, and from 2^63 on all numbers are whole. Rounding -0.25 to even gives
    // -0, while rounding it down gives -1.
    const long double halves[] = {0.5L,    -0.5L,       1.5L,       2.5L,           -2.5L,
                                  0.0L,    -0.0L,       -0.25L,     0x1p62L + 0.5L, -0x1p62L - 0.5L,
                                  0x1p63L, 0x1p64L + 2, 0x1p-16445L};
    for (int i = 0; i < 200000; ++i) {
        long double a = i < static_cast<int>(std::size(halves)) ? halves[i] : operands.next();
        // Moves the leading bit to a place from 2^-2 to 2^67, around the range where a number can
        // have a fraction to round. The listed values are left alone, as they include zeros, which
        // have no usable ilogb.
        if (i % 2 == 0 && i >= static_cast<int>(std::size(halves)))
            a = std::ldexp(a, -std::ilogb(a) + static_cast<int>(operands.raw() % 70) - 2);
        const Rounded r = toRounded(a);
        ASSERT_TRUE(sameNumber(toLong(r.roundToEven()), std::nearbyintl(a))) << show(a);
        ASSERT_TRUE(sameNumber(toLong(r.roundDown()), std::floor(a))) << show(a);
        ASSERT_TRUE(sameNumber(toLong(r.magnitude()), std::fabs(a))) << show(a);
        const float single = static_cast<float>(a);
        const float roundedSingle = static_cast<float>(r);
        // Compared as bytes, so a zero of the wrong sign counts as a difference.
        ASSERT_EQ(std::memcmp(&single, &roundedSingle, sizeof single), 0) << show(a);
        ASSERT_EQ(r.isInfinite(), std::isinf(a)) << show(a);
    }
    // A binary128 with 113 bits rounds as the direct format rounds it, ties
    // to even, overflow to infinity at the same place and subnormals too.
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t words[2] = {random(), random()};
        const int exponent = static_cast<int>(random() % 4);
        // In turn: the top finite exponent, where rounding up can reach infinity; any exponent but
        // that of infinities and NaNs; 0 to 2, around the subnormals; and 0x3FFF, numbers from 1
        // to below 2.
        const std::uint64_t top = exponent == 0   ? 0x7FFE
                                  : exponent == 1 ? static_cast<std::uint64_t>(random() % 32767)
                                  : exponent == 2 ? static_cast<std::uint64_t>(random() % 3)
                                                  : 0x3FFF;
        // Keeps the random sign and the upper 48 fraction bits and puts the chosen exponent
        // between them.
        words[1] = (words[1] & 0x8000FFFFFFFFFFFFULL) | (top << 48);
        // Every third value gets the pattern isQuadMidpoint() looks for, an exact tie that random
        // bits would hardly ever make.
        if (i % 3 == 0)
            words[0] = (words[0] & ~((std::uint64_t{1} << 49) - 1)) | (std::uint64_t{1} << 48);
        Quad q;
        std::memcpy(&q, words, 16);
        ASSERT_TRUE(sameNumber(toLong(Rounded(q)), static_cast<long double>(q)))
            << std::hex << words[1] << ' ' << words[0];
    }
}

#ifdef WAVESYNTH_QUADMATH
TEST(RoundedExtended, SinesAndCosinesAsTheBinary128LibrarysRounded) {
    // Angles as the model makes them (a harmonic number times a sample's
    // angle plus a phase), any 64-bit angle up to 2^32, tiny ones, and
    // angles right beside multiples of pi/2, where the reduction cancels.
    std::mt19937_64 random(11);
    int failures = 0;
    for (int i = 0; i < 300000 && failures < 5; ++i) {
        long double angle = 0;
        switch (i % 4) {
        case 0: {
            // Floats, widened before the product is taken, so that the product of two 24-bit
            // significands is held exactly and only adding the phase can round.
            const float harmonic = static_cast<float>(random() % 2000) / 8.0F;
            const float x = static_cast<float>(random() % 100000) / 997.0F;
            const float phase =
                static_cast<float>(static_cast<int>(random() % 20000) - 10000) / 77.0F;
            angle = static_cast<long double>(harmonic) * x + phase;
            break;
        }
        case 1:
            // Either sign, with exponents from -40 to 32, so magnitudes run from 2^-40 to just
            // under 2^33.
            angle = longDouble(random() % 2 != 0, 16383 - 40 + static_cast<int>(random() % 73),
                               random() | (std::uint64_t{1} << 63));
            break;
        case 2:
            angle = longDouble(false, 16383 - 36 + static_cast<int>(random() % 5),
                               random() | (std::uint64_t{1} << 63));
            break;
        default: {
            // k goes up to 2000000000, which takes the angle to about 3.14e9, past 2^31.
            const auto k = static_cast<long double>(1 + random() % 2000000000);
            angle = k * 1.57079632679489661923132169163975144L;
            // A few steps either way.
            std::uint64_t bits;
            std::memcpy(&bits, &angle, 8);
            // Adds -4 to 4 units in the last place. The subtraction wraps for small draws, and the
            // unsigned sum wraps back: 0 - 4 added to bits lowers it by 4.
            bits += random() % 9 - 4;
            std::memcpy(&angle, &bits, 8);
            break;
        }
        }
        const Rounded a = toRounded(angle);
        const auto quad = static_cast<Quad>(angle);
        for (const bool cosine : {false, true}) {
            // The reference is rounded by Rounded's own conversion from binary128, which the
            // conversion test above compares with the direct one.
            const long double want = toLong(Rounded(cosine ? cosq(quad) : sinq(quad)));
            const long double got = toLong(cosine ? a.cosine() : a.sine());
            if (!sameNumber(got, want)) {
                ++failures;
                ADD_FAILURE() << (cosine ? "cos " : "sin ") << show(angle) << " = " << show(want)
                              << ", not " << show(got);
            }
        }
    }
    const long double inf = HUGE_VALL;
    EXPECT_TRUE(std::isnan(toLong(toRounded(inf).sine())));
    EXPECT_TRUE(std::isnan(toLong(toRounded(std::nanl("")).cosine())));
    EXPECT_TRUE(sameNumber(toLong(toRounded(-0.0L).sine()), -0.0L));
    EXPECT_TRUE(sameNumber(toLong(toRounded(0.0L).cosine()), 1.0L));
}
#endif

TEST(RoundedExtended, SpecialValuesBitForBit) {
    // Every pair of these through every operation, comparison and
    // conversion: the results' bits as the direct format's, NaNs included.
    const long double inf = HUGE_VALL, nan = std::nanl("");
    // Several sit on the edges of the narrower formats. 0x1.ffffffp127 is halfway between the
    // largest float and 2^128 and goes to infinity. 2^-150 is half the smallest float and ties to
    // 0, while 0x1.000001p-150 is just above and gives 2^-149. 0x1.8p-1075 is three quarters of
    // the smallest double and rounds up to it.
    const long double values[] = {0.0L,
                                  -0.0L,
                                  1.0L,
                                  -1.0L,
                                  0.5L,
                                  3.0L,
                                  -2.5L,
                                  0x1p63L,
                                  -0x1p64L,
                                  inf,
                                  -inf,
                                  nan,
                                  -nan,
                                  longDouble(false, 0x7FFF, 0xC000000000012345ULL),  // another NaN
                                  longDouble(false, 0, 1),                     // smallest subnormal
                                  longDouble(true, 0, 0x7FFFFFFFFFFFFFFFULL),  // largest subnormal
                                  longDouble(false, 1, std::uint64_t{1} << 63),  // smallest normal
                                  longDouble(false, 0x7FFE, ~std::uint64_t{0}),  // largest finite
                                  longDouble(true, 0x7FFE, ~std::uint64_t{0}),
                                  0x1p-126L,
                                  0x1.fffffep127L,
                                  0x1.ffffffp127L,
                                  0x1.fffffffffffff8p1023L,
                                  0x1p-149L,
                                  0x1p-150L,
                                  0x1.000001p-150L,
                                  0x1p-1074L,
                                  0x1.8p-1075L};
    // Stricter than sameNumber(): a NaN's sign and payload must match as well.
    auto sameBits = [](long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; };
    // Of two NaN operands the one with the greater significand comes out;
    // of two with the same, the one the compiler happened to put first.
    auto sameResult = [&](long double got, long double want, long double a, long double b) {
        // With a single NaN operand, or a NaN made by the operation itself as in inf - inf, the
        // bits still have to agree.
        return std::isnan(a) && std::isnan(b) ? std::isnan(got) : sameBits(got, want);
    };
    for (const long double a : values) {
        const Rounded ra = toRounded(a);
        EXPECT_TRUE(sameBits(toLong(ra), a)) << show(a);
        EXPECT_TRUE(sameBits(toLong(-ra), -a)) << show(a);
        EXPECT_TRUE(sameBits(toLong(ra.squareRoot()), std::sqrt(a))) << "sqrt " << show(a);
        EXPECT_TRUE(sameBits(toLong(ra.roundToEven()), std::nearbyintl(a))) << show(a);
        EXPECT_TRUE(sameBits(toLong(ra.roundDown()), std::floor(a))) << show(a);
        const float single = static_cast<float>(a), gotSingle = static_cast<float>(ra);
        EXPECT_EQ(std::memcmp(&single, &gotSingle, sizeof single), 0) << show(a);
        const double twice = static_cast<double>(a), gotTwice = static_cast<double>(ra);
        EXPECT_EQ(std::memcmp(&twice, &gotTwice, sizeof twice), 0) << show(a);
        if (!std::isnan(a)) {
            // From the narrower formats and integers, exactly.
            EXPECT_TRUE(sameBits(toLong(Rounded(single)), static_cast<long double>(single)));
            EXPECT_TRUE(sameBits(toLong(Rounded(twice)), static_cast<long double>(twice)));
        }
        // Outside this range the conversion to std::int64_t is undefined. The comparison is false
        // for NaNs and infinities, so they are left out too.
        if (std::fabs(a) < 0x1p63L) {
            EXPECT_EQ(static_cast<std::int64_t>(ra), static_cast<std::int64_t>(a)) << show(a);
            const auto whole = static_cast<std::int64_t>(a);
            EXPECT_TRUE(sameBits(toLong(Rounded(whole)), static_cast<long double>(whole)));
        }
        // Each pair comes in both orders, which matters for subtraction, division and the ordered
        // comparisons.
        for (const long double b : values) {
            const Rounded rb = toRounded(b);
            const std::string what = show(a) + " and " + show(b);
            EXPECT_TRUE(sameResult(toLong(ra + rb), a + b, a, b)) << what;
            EXPECT_TRUE(sameResult(toLong(ra - rb), a - b, a, b)) << what;
            EXPECT_TRUE(sameResult(toLong(ra * rb), a * b, a, b)) << what;
            EXPECT_TRUE(sameResult(toLong(ra / rb), a / b, a, b)) << what;
            EXPECT_EQ(ra == rb, a == b) << what;
            EXPECT_EQ(ra != rb, a != b) << what;
            EXPECT_EQ(ra < rb, a < b) << what;
            EXPECT_EQ(ra <= rb, a <= b) << what;
            EXPECT_EQ(ra > rb, a > b) << what;
            EXPECT_EQ(ra >= rb, a >= b) << what;
        }
    }
    // The lowest std::int64_t has no positive counterpart, so a conversion that negates first has
    // to allow for it.
    EXPECT_TRUE(sameBits(toLong(Rounded(std::numeric_limits<std::int64_t>::min())), -0x1p63L));
    // 2^64 - 1 fills all 64 significand bits, so it must come through without rounding up to 2^64.
    EXPECT_TRUE(sameBits(toLong(Rounded(~std::uint64_t{0})), 0x1.fffffffffffffffep63L));
}

}  // namespace
}  // namespace wavesynth

#endif
