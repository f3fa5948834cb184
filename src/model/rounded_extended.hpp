#pragma once

// Extended precision for targets whose long double is not the 64-bit-
// significand format (WebAssembly, where it is binary128): the number is held
// as that format holds it, a 64-bit significand with its leading bit written
// out and a word of sign and 15-bit biased exponent, and every operation is
// done on those integers and rounded once, to nearest with ties to even.
//
// The range is the format's own: the largest finite number is just below
// 2^16384 (a larger result rounds to infinity), the smallest normal one is
// 2^-16382, and below it the numbers step down to subnormals (exponent word
// 0, leading bit 0) by 2^-16445, rounded at that step as every result is. An
// invalid operation (0 * infinity, infinity - infinity, 0 / 0, the root of a
// negative number) gives the format's default NaN, negative with only the
// two top significand bits set; a NaN operand comes out quiet.
//
// Sine and cosine of angles up to 2^31 come from 128-bit fixed-point
// polynomials after a reduction by pi/2 in 192 bits, within about 2^-120 of
// the exact value (a binary128 library's values, which lie as close, round
// to the same 64-bit numbers); larger angles, infinities and NaNs go to the
// binary128 library, rounded.

#include <array>
#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace wavesynth {

// The operations are called, not copied into every caller: a smaller page.
#define WAVESYNTH_OUT_OF_LINE [[gnu::noinline]]
// And the small steps are copied in, whatever the optimiser's size goals.
#define WAVESYNTH_IN_LINE [[gnu::always_inline]] inline

namespace rounded_extended_detail {
__extension__ typedef unsigned __int128 U128;
// std::bit_cast, which not every standard library here has.
template <class To, class From>
constexpr To bitCast(From from) {
    return __builtin_bit_cast(To, from);
}
}  // namespace rounded_extended_detail

// Wide: a binary128 type (long double on WebAssembly); Library: static sine
// and cosine of Wide.
template <class Wide, class Library>
class RoundedExtended {
    static_assert(sizeof(Wide) == 16, "a binary128 type");
    static_assert(std::endian::native == std::endian::little);
    using U128 = rounded_extended_detail::U128;

public:
    constexpr RoundedExtended() = default;
    // Integers of up to 64 bits, singles and doubles fit exactly.
    template <std::integral I>
    constexpr RoundedExtended(I value) {
        bool negative = false;
        if constexpr (std::is_signed_v<I>) negative = value < 0;
        const auto size = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                   : static_cast<std::uint64_t>(value);
        *this = fromWhole(negative, size);
    }
    constexpr explicit RoundedExtended(float value)
        : RoundedExtended(fromIeee<std::uint32_t, 23, 127>(
              rounded_extended_detail::bitCast<std::uint32_t>(value))) {}
    constexpr explicit RoundedExtended(double value)
        : RoundedExtended(fromIeee<std::uint64_t, 52, 1023>(
              rounded_extended_detail::bitCast<std::uint64_t>(value))) {}
    // A binary128, rounded to 64 bits (a literal written with L, say).
    explicit RoundedExtended(Wide value) : RoundedExtended(fromWide(value)) {}

    explicit operator float() const {
        return rounded_extended_detail::bitCast<float>(toIeee<std::uint32_t, 23, 127, 8>());
    }
    explicit operator double() const {
        return rounded_extended_detail::bitCast<double>(toIeee<std::uint64_t, 52, 1023, 11>());
    }
    // Towards zero, as a conversion of a floating number does.
    template <std::integral I>
    explicit operator I() const {
        const int e = biasedExponent();
        if (e < bias) return 0;
        if (e >= bias + 64) return static_cast<I>(wide());  // beyond any integer
        const std::uint64_t whole = significand_ >> (63 - (e - bias));
        return static_cast<I>(isNegative() ? std::uint64_t{0} - whole : whole);
    }
    // The number as a binary128, which holds it exactly.
    Wide wide() const {
        const std::uint64_t fraction = significand_ & ~leadingBit;
        const std::array<std::uint64_t, 2> words = {fraction << 49,
                                                    (std::uint64_t{top_} << 48) | (fraction >> 15)};
        return rounded_extended_detail::bitCast<Wide>(words);
    }

    friend RoundedExtended operator-(RoundedExtended a) {
        a.top_ ^= signBit;
        return a;
    }
    friend RoundedExtended operator+(RoundedExtended a, RoundedExtended b) { return sum(a, b); }
    friend RoundedExtended operator-(RoundedExtended a, RoundedExtended b) {
        return sum(a, b.isNan() ? b : -b);  // a NaN keeps its sign
    }
    friend RoundedExtended operator*(RoundedExtended a, RoundedExtended b) { return product(a, b); }
    friend RoundedExtended operator/(RoundedExtended a, RoundedExtended b) {
        return quotient(a, b);
    }

    friend bool operator==(RoundedExtended a, RoundedExtended b) {
        if (a.isNan() || b.isNan()) return false;
        return (a.top_ == b.top_ && a.significand_ == b.significand_) || (a.isZero() && b.isZero());
    }
    friend bool operator!=(RoundedExtended a, RoundedExtended b) { return !(a == b); }
    friend bool operator<(RoundedExtended a, RoundedExtended b) { return less(a, b); }
    friend bool operator>(RoundedExtended a, RoundedExtended b) { return less(b, a); }
    friend bool operator<=(RoundedExtended a, RoundedExtended b) { return less(a, b) || a == b; }
    friend bool operator>=(RoundedExtended a, RoundedExtended b) { return less(b, a) || a == b; }

    RoundedExtended magnitude() const {
        RoundedExtended m = *this;
        m.top_ &= ~signBit;
        return m;
    }
    bool isInfinite() const {
        return biasedExponent() == maxExponent && significand_ == leadingBit;
    }
    RoundedExtended squareRoot() const { return root(*this); }
    RoundedExtended sine() const { return wave(*this, false); }
    RoundedExtended cosine() const { return wave(*this, true); }
    // The nearest whole number, halves to the even one.
    RoundedExtended roundToEven() const { return whole(*this, true); }
    // The greatest whole number not above it.
    RoundedExtended roundDown() const { return whole(*this, false); }

private:
    static constexpr std::uint16_t signBit = 0x8000;
    static constexpr int maxExponent = 0x7FFF;
    static constexpr int bias = 16383;
    static constexpr std::uint64_t leadingBit = std::uint64_t{1} << 63;
    static constexpr std::uint64_t quietBit = std::uint64_t{1} << 62;

    constexpr RoundedExtended(std::uint16_t top, std::uint64_t significand)
        : significand_(significand), top_(top) {}

    WAVESYNTH_IN_LINE constexpr int biasedExponent() const { return top_ & maxExponent; }
    WAVESYNTH_IN_LINE constexpr bool isNegative() const { return (top_ & signBit) != 0; }
    WAVESYNTH_IN_LINE constexpr bool isZero() const {
        return significand_ == 0 && biasedExponent() == 0;
    }
    WAVESYNTH_IN_LINE constexpr bool isNan() const {
        return biasedExponent() == maxExponent && significand_ != leadingBit;
    }
    // The exponent of the significand's last bit's step, plus the bias and
    // 63: subnormals share the smallest normal number's.
    WAVESYNTH_IN_LINE constexpr int scale() const {
        return biasedExponent() == 0 ? 1 : biasedExponent();
    }

    // The magnitude's order as one integer.
    WAVESYNTH_IN_LINE constexpr U128 size() const {
        return (static_cast<U128>(top_ & maxExponent) << 64) | significand_;
    }

    WAVESYNTH_IN_LINE static constexpr std::uint16_t signOf(bool negative) {
        return negative ? signBit : 0;
    }
    static constexpr RoundedExtended infinity(bool negative) {
        return {static_cast<std::uint16_t>(signOf(negative) | maxExponent), leadingBit};
    }
    static constexpr RoundedExtended zero(bool negative) { return {signOf(negative), 0}; }
    static constexpr RoundedExtended defaultNan() {
        return {static_cast<std::uint16_t>(signBit | maxExponent), leadingBit | quietBit};
    }
    static constexpr RoundedExtended quiet(RoundedExtended nan) {
        nan.significand_ |= leadingBit | quietBit;
        return nan;
    }
    // The NaN an operation on a and b gives when either is one: the one
    // with the greater significand where both are.
    static RoundedExtended nanOf(RoundedExtended a, RoundedExtended b) {
        if (!a.isNan()) return quiet(b);
        if (!b.isNan()) return quiet(a);
        return quiet((a.significand_ | quietBit) >= (b.significand_ | quietBit) ? a : b);
    }

    WAVESYNTH_IN_LINE static constexpr int leadingZeros(U128 v) {
        const auto high = static_cast<std::uint64_t>(v >> 64);
        return high != 0 ? std::countl_zero(high)
                         : 64 + std::countl_zero(static_cast<std::uint64_t>(v));
    }
    // v shifted by 0 to 127 bits, word by word: WebAssembly has no 128-bit
    // shift, and the library's takes a call.
    WAVESYNTH_IN_LINE static constexpr U128 shiftedLeft(U128 v, int n) {
        const auto low = static_cast<std::uint64_t>(v), high = static_cast<std::uint64_t>(v >> 64);
        if (n >= 64) return U128{low << (n - 64)} << 64;
        if (n == 0) return v;
        return (U128{(high << n) | (low >> (64 - n))} << 64) | (low << n);
    }
    WAVESYNTH_IN_LINE static constexpr U128 shiftedRight(U128 v, int n) {
        const auto low = static_cast<std::uint64_t>(v), high = static_cast<std::uint64_t>(v >> 64);
        if (n >= 64) return high >> (n - 64);
        if (n == 0) return v;
        return (U128{high >> n} << 64) | (low >> n) | (high << (64 - n));
    }
    // v shifted right, a nonzero bit shifted out kept as the lowest bit (so
    // that the rounding still sees that the number lies above the bits kept).
    static constexpr U128 shiftRightSticky(U128 v, int n) {
        if (n <= 0) return v;
        if (n >= 128) return v != 0 ? 1 : 0;
        return shiftedRight(v, n) | ((shiftedLeft(v, 128 - n) != 0) ? 1 : 0);
    }
    // The full product of two 64-bit numbers, from four 32-bit products
    // (WebAssembly has no wider multiplication).
    WAVESYNTH_IN_LINE static constexpr U128 fullProduct(std::uint64_t a, std::uint64_t b) {
        const std::uint64_t aLow = a & 0xFFFFFFFFU, aHigh = a >> 32;
        const std::uint64_t bLow = b & 0xFFFFFFFFU, bHigh = b >> 32;
        const std::uint64_t low = aLow * bLow;
        const std::uint64_t middle1 = aHigh * bLow;
        const std::uint64_t middle2 = aLow * bHigh;
        const std::uint64_t high = aHigh * bHigh;
        const std::uint64_t middle =
            (low >> 32) + (middle1 & 0xFFFFFFFFU) + (middle2 & 0xFFFFFFFFU);
        const std::uint64_t upper = high + (middle1 >> 32) + (middle2 >> 32) + (middle >> 32);
        return (U128{upper} << 64) | ((middle << 32) | (low & 0xFFFFFFFFU));
    }

    // The number m * 2^(exponent - bias - 127), m not zero, rounded to the
    // format: to 64 bits, to nearest with ties to even, at the subnormals'
    // step below the normal range, to infinity above it. A lowest bit of m
    // that stands for bits shifted out must lie below bit 63 once m's top
    // bit is moved to bit 127.
    WAVESYNTH_OUT_OF_LINE static constexpr RoundedExtended rounded(bool negative, int exponent,
                                                                   U128 m) {
        const int zeros = leadingZeros(m);
        m = shiftedLeft(m, zeros);
        exponent -= zeros;
        if (exponent >= maxExponent) return infinity(negative);
        if (exponent <= 0) {
            // Subnormal: the step of the smallest normal number.
            m = shiftRightSticky(m, 1 - exponent);
            exponent = 1;
        }
        auto kept = static_cast<std::uint64_t>(m >> 64);
        const auto rest = static_cast<std::uint64_t>(m);
        if (rest > leadingBit || (rest == leadingBit && (kept & 1) != 0)) {
            if (++kept == 0) {
                kept = leadingBit;
                if (++exponent >= maxExponent) return infinity(negative);
            }
        }
        const int field = (kept & leadingBit) != 0 ? exponent : 0;
        return {static_cast<std::uint16_t>(signOf(negative) | field), kept};
    }

    static constexpr RoundedExtended fromWhole(bool negative, std::uint64_t size) {
        if (size == 0) return zero(negative);
        const int zeros = std::countl_zero(size);
        return {static_cast<std::uint16_t>(signOf(negative) | (bias + 63 - zeros)), size << zeros};
    }

    // An IEEE single or double, exactly.
    template <class Bits, int fractionBits, int formatBias>
    static constexpr RoundedExtended fromIeee(Bits bits) {
        constexpr int totalBits = sizeof(Bits) * 8;
        constexpr int maxField = (1 << (totalBits - 1 - fractionBits)) - 1;
        const bool negative = (bits >> (totalBits - 1)) != 0;
        const int field = static_cast<int>((bits >> fractionBits) & static_cast<Bits>(maxField));
        const std::uint64_t fraction =
            static_cast<std::uint64_t>(bits & ((Bits{1} << fractionBits) - 1));
        const std::uint16_t sign = signOf(negative);
        if (field == maxField) {
            if (fraction == 0) return infinity(negative);
            return {static_cast<std::uint16_t>(sign | maxExponent),
                    leadingBit | quietBit | (fraction << (63 - fractionBits))};
        }
        if (field == 0) {
            if (fraction == 0) return zero(negative);
            const int zeros = std::countl_zero(fraction);
            return {static_cast<std::uint16_t>(
                        sign | (bias - formatBias + 1 - (zeros - (63 - fractionBits)))),
                    fraction << zeros};
        }
        return {static_cast<std::uint16_t>(sign | (field - formatBias + bias)),
                leadingBit | (fraction << (63 - fractionBits))};
    }

    // To an IEEE single or double, rounded once, to nearest with ties to
    // even, to its subnormals and to infinity.
    template <class Bits, int fractionBits, int formatBias, int exponentBits>
    WAVESYNTH_OUT_OF_LINE Bits toIeee() const {
        constexpr int totalBits = sizeof(Bits) * 8;
        constexpr Bits maxField = (Bits{1} << exponentBits) - 1;
        const Bits sign = static_cast<Bits>(isNegative() ? 1 : 0) << (totalBits - 1);
        if (biasedExponent() == maxExponent) {
            if (isInfinite()) return sign | (maxField << fractionBits);
            return sign | (maxField << fractionBits) |
                   static_cast<Bits>((significand_ | quietBit) >> (63 - fractionBits));
        }
        if (significand_ == 0) return sign;
        const int zeros = std::countl_zero(significand_);
        const std::uint64_t m = significand_ << zeros;
        // The exponent of m's leading bit.
        const int exponent = scale() - zeros - bias;
        int drop = 63 - fractionBits;
        if (exponent < 1 - formatBias) drop += 1 - formatBias - exponent;
        std::uint64_t kept = 0;
        if (drop < 64) {
            kept = m >> drop;
            const std::uint64_t rest = m & ((std::uint64_t{1} << drop) - 1);
            const std::uint64_t half = std::uint64_t{1} << (drop - 1);
            if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
        } else if (drop == 64 && m > leadingBit) {
            kept = 1;
        }
        if (exponent < 1 - formatBias) return sign | static_cast<Bits>(kept);
        if (exponent + formatBias >= static_cast<int>(maxField))
            return sign | (maxField << fractionBits);
        // A carry out of the fraction steps the exponent, up to infinity.
        const auto bits = (static_cast<Bits>(exponent + formatBias) << fractionBits) +
                          static_cast<Bits>(kept - (std::uint64_t{1} << fractionBits));
        return sign | (bits >= (maxField << fractionBits) ? maxField << fractionBits : bits);
    }

    WAVESYNTH_OUT_OF_LINE static RoundedExtended fromWide(Wide value) {
        const auto words = rounded_extended_detail::bitCast<std::array<std::uint64_t, 2>>(value);
        const bool negative = (words[1] >> 63) != 0;
        const int field = static_cast<int>((words[1] >> 48) & maxExponent);
        const U128 fraction = ((U128{words[1]} << 64) | words[0]) & ((U128{1} << 112) - 1);
        if (field == maxExponent) {
            if (fraction == 0) return infinity(negative);
            return {static_cast<std::uint16_t>(signOf(negative) | maxExponent),
                    leadingBit | quietBit | static_cast<std::uint64_t>(fraction >> 49)};
        }
        if (field == 0) {
            if (fraction == 0) return zero(negative);
            return rounded(negative, 1, fraction << 15);
        }
        return rounded(negative, field, (fraction | (U128{1} << 112)) << 15);
    }

    WAVESYNTH_OUT_OF_LINE static bool less(RoundedExtended a, RoundedExtended b) {
        if (a.isNan() || b.isNan() || (a.isZero() && b.isZero())) return false;
        if (a.isNegative() != b.isNegative()) return a.isNegative();
        return a.isNegative() ? b.size() < a.size() : a.size() < b.size();
    }

    WAVESYNTH_OUT_OF_LINE static RoundedExtended sum(RoundedExtended a, RoundedExtended b) {
        if (a.biasedExponent() == maxExponent || b.biasedExponent() == maxExponent) {
            if (a.isNan() || b.isNan()) return nanOf(a, b);
            if (a.isInfinite() && b.isInfinite())
                return a.isNegative() == b.isNegative() ? a : defaultNan();
            return a.isInfinite() ? a : b;
        }
        if (b.isZero()) return a.isZero() ? zero(a.isNegative() && b.isNegative()) : a;
        if (a.isZero()) return b;
        // a the larger in size.
        if (a.size() < b.size()) {
            const RoundedExtended t = a;
            a = b;
            b = t;
        }
        // 62 bits of room below the larger one's last bit.
        const U128 large = U128{a.significand_} << 62;
        const U128 small = shiftRightSticky(U128{b.significand_} << 62, a.scale() - b.scale());
        if (a.isNegative() == b.isNegative())
            return rounded(a.isNegative(), a.scale() + 2, large + small);
        const U128 difference = large - small;
        if (difference == 0) return zero(false);
        return rounded(a.isNegative(), a.scale() + 2, difference);
    }

    WAVESYNTH_OUT_OF_LINE static RoundedExtended product(RoundedExtended a, RoundedExtended b) {
        const bool negative = a.isNegative() != b.isNegative();
        if (a.biasedExponent() == maxExponent || b.biasedExponent() == maxExponent) {
            if (a.isNan() || b.isNan()) return nanOf(a, b);
            if (a.isZero() || b.isZero()) return defaultNan();
            return infinity(negative);
        }
        if (a.isZero() || b.isZero()) return zero(negative);
        return rounded(negative, a.scale() + b.scale() - bias + 1,
                       fullProduct(a.significand_, b.significand_));
    }

    WAVESYNTH_OUT_OF_LINE static RoundedExtended quotient(RoundedExtended a, RoundedExtended b) {
        const bool negative = a.isNegative() != b.isNegative();
        if (a.biasedExponent() == maxExponent || b.biasedExponent() == maxExponent) {
            if (a.isNan() || b.isNan()) return nanOf(a, b);
            if (a.isInfinite()) return b.isInfinite() ? defaultNan() : infinity(negative);
            return zero(negative);
        }
        if (b.isZero()) return a.isZero() ? defaultNan() : infinity(negative);
        if (a.isZero()) return zero(negative);
        // Both significands with their top bit set: a quotient of 64 or 65
        // bits, then one more and whether anything remains.
        const int zerosA = std::countl_zero(a.significand_);
        const int zerosB = std::countl_zero(b.significand_);
        const std::uint64_t divisor = b.significand_ << zerosB;
        const U128 dividend = U128{a.significand_ << zerosA} << 64;
        U128 q = dividend / divisor;
        U128 remainder = (dividend % divisor) << 1;
        q <<= 1;
        if (remainder >= divisor) {
            q |= 1;
            remainder -= divisor;
        }
        const U128 m = (q << 61) | (remainder != 0 ? 1 : 0);
        return rounded(negative, a.scale() - zerosA - b.scale() + zerosB + bias + 1, m);
    }

    // Rounded once: a root is never halfway between two 64-bit numbers (its
    // square would need 129 bits).
    WAVESYNTH_OUT_OF_LINE static RoundedExtended root(RoundedExtended a) {
        if (a.isNan()) return quiet(a);
        if (a.isZero()) return a;
        if (a.isNegative()) return defaultNan();
        if (a.isInfinite()) return a;
        const int zeros = std::countl_zero(a.significand_);
        // a is the radicand times 2^(2 * half): its significand with the top
        // bit set, moved up by 64 or 63 bits to make the power even.
        const int unit = a.scale() - zeros - bias - 63;
        const int odd = (unit - 64) & 1;
        const U128 radicand = shiftedLeft(U128{a.significand_ << zeros}, 64 - odd);
        const int half = (unit - 64 + odd) / 2;
        // The whole root of the 127- or 128-bit radicand, from the double
        // one's 53 bits and a step of Newton's, then put right.
        const double estimate = std::sqrt(static_cast<double>(radicand));
        std::uint64_t r = estimate >= 18446744073709551615.0 ? ~std::uint64_t{0}
                                                             : static_cast<std::uint64_t>(estimate);
        const U128 better = (U128{r} + radicand / r) >> 1;
        r = better > ~std::uint64_t{0} ? ~std::uint64_t{0} : static_cast<std::uint64_t>(better);
        while (fullProduct(r, r) > radicand) --r;
        while (r != ~std::uint64_t{0} && fullProduct(r + 1, r + 1) <= radicand) ++r;
        // Up when the root lies above r + 1/2, that is when the remainder
        // exceeds r.
        const U128 remainder = radicand - fullProduct(r, r);
        int exponent = half + bias + 63;
        if (remainder > r) {
            if (++r == 0) {
                r = leadingBit;
                ++exponent;
            }
        }
        return {static_cast<std::uint16_t>(exponent), r};
    }

    // The high half of the product of two 128-bit numbers, rounded down.
    WAVESYNTH_IN_LINE static constexpr U128 highProduct(U128 a, U128 b) {
        const auto a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
        const auto b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
        const U128 low = fullProduct(a0, b0), cross1 = fullProduct(a0, b1),
                   cross2 = fullProduct(a1, b0), high = fullProduct(a1, b1);
        const U128 middle =
            (low >> 64) + static_cast<std::uint64_t>(cross1) + static_cast<std::uint64_t>(cross2);
        return high + (cross1 >> 64) + (cross2 >> 64) + (middle >> 64);
    }
    static constexpr U128 wideConstant(std::uint64_t high, std::uint64_t low) {
        return (U128{high} << 64) | low;
    }

    template <std::size_t n>
    using Terms = std::array<std::array<std::uint64_t, 2>, n>;

    // terms[0] - s (terms[1] - s (terms[2] - ...)), s and the result in
    // units of 2^-128 and 2^-127, each term greater than s times the rest.
    template <std::size_t n>
    static U128 series(const Terms<n>& terms, U128 s) {
        U128 sum = 0;
        for (std::size_t i = n; i-- > 0;)
            sum = wideConstant(terms[i][0], terms[i][1]) - highProduct(s, sum);
        return sum;
    }

    // The same sum, quicker where 128-bit products are slow: its terms 5 to
    // 11 (values, as doubles) summed in doubles, then the first five as
    // above. For r^2 up to (pi/4)^2 it lies within 2^-76 of the series'
    // sum: the doubles' sum of the terms from the sixth on (each below
    // 2^-21) lies within 2^-51 of theirs and is taken s^5 < 2^-3.4 times,
    // and the terms left out are below 2^-79 s^12.
    static constexpr std::size_t quickFirst = 5, quickEnd = 12;
    template <std::size_t n>
    static constexpr std::array<double, quickEnd> quickValues(const Terms<n>& terms) {
        std::array<double, quickEnd> values{};
        for (std::size_t i = quickFirst; i < quickEnd; ++i)
            values[i] = static_cast<double>(terms[i][0]) * 0x1p-63 +
                        static_cast<double>(terms[i][1]) * 0x1p-127;
        return values;
    }
    template <std::size_t n>
    static U128 quickSeries(const Terms<n>& terms, const std::array<double, quickEnd>& values,
                            U128 s) {
        const double x = static_cast<double>(static_cast<std::uint64_t>(s >> 64)) * 0x1p-64;
        double tail = 0;
        for (std::size_t i = quickEnd; i-- > quickFirst;) tail = values[i] - x * tail;
        // The tail in units of 2^-127: its top 64 bits and the rest.
        const double high = tail * 0x1p63;
        const auto top = static_cast<std::uint64_t>(high);
        const auto rest = static_cast<std::uint64_t>((high - static_cast<double>(top)) * 0x1p64);
        U128 sum = (U128{top} << 64) | rest;
        for (std::size_t i = quickFirst; i-- > 0;)
            sum = wideConstant(terms[i][0], terms[i][1]) - highProduct(s, sum);
        return sum;
    }
    // Whether every number within quickError of m (m not zero, both moved
    // up until m's top bit is set) rounds to 64 bits as m does: m's bits
    // below the 64 kept lie that far from a half. The quick sum's error,
    // below 2^-75 of the sine's or cosine's size, is below 2^53 there.
    static constexpr std::uint64_t quickError = std::uint64_t{1} << 56;
    static bool roundsAlike(U128 m) {
        const auto rest = static_cast<std::uint64_t>(shiftedLeft(m, leadingZeros(m)));
        return (rest > leadingBit ? rest - leadingBit : leadingBit - rest) > quickError;
    }

    // Sine or cosine. An angle of at least 2^31 in size (beyond the
    // program's own, which faults there) is left to the binary128 library.
    WAVESYNTH_OUT_OF_LINE static RoundedExtended wave(RoundedExtended a, bool cosine) {
        const int e = a.biasedExponent();
        if (e >= bias + 31)
            return fromWide(cosine ? Library::cosine(a.wide()) : Library::sine(a.wide()));
        // Below 2^-33 the sine rounds to the angle, the cosine to 1.
        if (e < bias - 33) return cosine ? RoundedExtended(1) : a;
        // x = k pi/2 + r, |r| at most a little above pi/4, in fixed point
        // with 192 bits after the point.
        static constexpr std::array<std::uint64_t, 4> halfPi = {
            0x52049C1114CF98E8ULL, 0x898CC51701B839A2ULL, 0x921FB54442D18469ULL, 1};
        // |a| as a double, rounded as the conversion to double rounds it
        // (a 64-bit integer's conversion, then an exact power of two).
        const double size = static_cast<double>(a.significand_) *
                            rounded_extended_detail::bitCast<double>(
                                static_cast<std::uint64_t>(1023 + e - bias - 63) << 52);
        const auto k = static_cast<std::uint64_t>(size * 0.63661977236758134 + 0.5);
        std::array<std::uint64_t, 4> x = {0, 0, 0, 0};
        const int shift = e - bias + 129;  // 96 to 159
        const U128 placed = shiftedLeft(U128{a.significand_}, shift % 64);
        x[static_cast<std::size_t>(shift / 64)] = static_cast<std::uint64_t>(placed);
        x[static_cast<std::size_t>(shift / 64 + 1)] = static_cast<std::uint64_t>(placed >> 64);
        std::array<std::uint64_t, 4> r{};
        std::uint64_t carry = 0, borrow = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const U128 part = fullProduct(k, halfPi[i]) + carry;
            carry = static_cast<std::uint64_t>(part >> 64);
            const auto product = static_cast<std::uint64_t>(part);
            const U128 difference = U128{x[i]} - product - borrow;
            r[i] = static_cast<std::uint64_t>(difference);
            borrow = (difference >> 64) != 0 ? 1 : 0;
        }
        bool below = (r[3] >> 63) != 0;  // r negative
        if (below) {
            std::uint64_t up = 1;
            for (std::uint64_t& word : r) {
                word = ~word + up;
                up = (up != 0 && word == 0) ? 1 : 0;
            }
        }
        // |r| < 1: its 192 bits, the top 128 of them with the top bit set.
        const U128 high = wideConstant(r[2], r[1]);
        int zeros = 0;
        U128 top = 0;
        if (high != 0) {
            zeros = leadingZeros(high);
            top = shiftedLeft(high, zeros) | (zeros <= 64 ? shiftedLeft(U128{r[0]}, zeros) >> 64
                                                          : shiftedLeft(U128{r[0]}, zeros - 64));
        } else if (r[0] != 0) {
            zeros = 128 + std::countl_zero(r[0]);
            top = U128{r[0] << (zeros - 128)} << 64;
        } else {
            return zero(false);
        }
        // |r| = top * 2^(-128 - zeros) = rFixed * 2^-128; r^2 = square * 2^-128.
        const U128 rFixed = zeros >= 128 ? 0 : shiftedRight(top, zeros);
        const U128 square = highProduct(rFixed, rFixed);
        const std::uint64_t quadrant = (k & 3) + (cosine ? 1 : 0);
        bool negative = ((quadrant & 2) != 0) != (!cosine && a.isNegative());
        // cos r = 1 - r^2/2! + r^4/4! - ..., in units of 2^-127.
        static constexpr Terms<17> cosineTerms = {{{0x8000000000000000ULL, 0x0000000000000000ULL},
                                                   {0x4000000000000000ULL, 0x0000000000000000ULL},
                                                   {0x0555555555555555ULL, 0x5555555555555555ULL},
                                                   {0x002D82D82D82D82DULL, 0x82D82D82D82D82D8ULL},
                                                   {0x0000D00D00D00D00ULL, 0xD00D00D00D00D00DULL},
                                                   {0x0000024FC9F6EF13ULL, 0xEB8E5DE02DA7D4CDULL},
                                                   {0x000000047BB63BFEULL, 0x3625ED5136A61EB4ULL},
                                                   {0x00000000064E5D2AULL, 0x301F27482EB7C517ULL},
                                                   {0x000000000006B9FCULL, 0xF9CCEE07C476195BULL},
                                                   {0x00000000000005A0ULL, 0x9E18EE5F65DEEC01ULL},
                                                   {0x0000000000000003ULL, 0xCA8574804044A0F5ULL},
                                                   {0x0000000000000000ULL, 0x0219C72DB6FF0A53ULL},
                                                   {0x0000000000000000ULL, 0x0000F96780CB97ACULL},
                                                   {0x0000000000000000ULL, 0x000000623A17F1A9ULL},
                                                   {0x0000000000000000ULL, 0x000000002143144CULL},
                                                   {0x0000000000000000ULL, 0x000000000009C996ULL},
                                                   {0x0000000000000000ULL, 0x0000000000000287ULL}}};
        // sin r = r (1 - r^2/3! + r^4/5! - ...), the sum in units of 2^-127.
        static constexpr Terms<16> sineTerms = {{{0x8000000000000000ULL, 0x0000000000000000ULL},
                                                 {0x1555555555555555ULL, 0x5555555555555555ULL},
                                                 {0x0111111111111111ULL, 0x1111111111111111ULL},
                                                 {0x0006806806806806ULL, 0x8068068068068068ULL},
                                                 {0x0000171DE3A556C7ULL, 0x338FAAC1C88E5001ULL},
                                                 {0x00000035CC8ACFEAULL, 0x89C71FCE8FC97070ULL},
                                                 {0x000000005849184EULL, 0xA1B425F28E0CC749ULL},
                                                 {0x00000000006B9FCFULL, 0x9CCEE07C476195ACULL},
                                                 {0x000000000000654BULL, 0x1DC0C2B529AC9814ULL},
                                                 {0x000000000000004BULL, 0xD26D1A05055C9328ULL},
                                                 {0x0000000000000000ULL, 0x2E371DEDB9EAE318ULL},
                                                 {0x0000000000000000ULL, 0x001761B41316381AULL},
                                                 {0x0000000000000000ULL, 0x000009F9E66E8B30ULL},
                                                 {0x0000000000000000ULL, 0x00000003A356385CULL},
                                                 {0x0000000000000000ULL, 0x0000000001259F99ULL},
                                                 {0x0000000000000000ULL, 0x00000000000050D3ULL}}};
        static constexpr std::array<double, quickEnd> cosineValues = quickValues(cosineTerms);
        static constexpr std::array<double, quickEnd> sineValues = quickValues(sineTerms);
        // The quick sum where it rounds as the full one does, which is
        // almost always.
        if ((quadrant & 1) != 0) {
            const U128 quick = quickSeries(cosineTerms, cosineValues, square);
            return rounded(negative, bias,
                           roundsAlike(quick) ? quick : series(cosineTerms, square));
        }
        negative = negative != below;
        // sin |r| = top * 2^(-128 - zeros) * sum * 2^-127, and the high half
        // of top * sum is that times 2^(127 + zeros).
        const U128 quick = highProduct(top, quickSeries(sineTerms, sineValues, square));
        return rounded(negative, bias - zeros,
                       roundsAlike(quick) ? quick : highProduct(top, series(sineTerms, square)));
    }

    // The nearest whole number, halves to the even one, or the greatest
    // whole number not above a; its sign is a's.
    WAVESYNTH_OUT_OF_LINE static RoundedExtended whole(RoundedExtended a, bool nearest) {
        const int e = a.biasedExponent();
        if (e == maxExponent) return a.isNan() ? quiet(a) : a;
        if (e >= bias + 63 || a.isZero()) return a;
        const bool negative = a.isNegative();
        // The number of bits below the units, 1 to 64 or more.
        const int below = bias + 63 - a.scale();
        std::uint64_t units = below >= 64 ? 0 : a.significand_ >> below;
        const std::uint64_t rest = below >= 64 ? a.significand_ : a.significand_ << (64 - below);
        if (nearest) {
            // rest is the fraction as 64 bits, its top bit the half; a
            // number below 2^-64 is no whole number's half.
            const bool tiny = below > 64;
            if (!tiny && (rest > leadingBit || (rest == leadingBit && (units & 1) != 0))) ++units;
        } else if (negative && (rest != 0 || below > 64)) {
            ++units;
        }
        return fromWhole(negative, units);
    }

    std::uint64_t significand_ = 0;
    std::uint16_t top_ = 0;  // sign and biased exponent
};

}  // namespace wavesynth

#undef WAVESYNTH_OUT_OF_LINE
#undef WAVESYNTH_IN_LINE
