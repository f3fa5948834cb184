#pragma once

// Extended precision carried in a binary128 type, for targets whose long
// double has a 113-bit significand (WebAssembly): every result is rounded to
// a 64-bit significand, to nearest with ties to even, so that it is the very
// number that a 64-bit-significand long double gives.
//
// The two formats share the 15-bit exponent, so they share the range too:
// the same largest finite number (a larger result rounds to infinity) and
// the same smallest normal one, 2^-16382, below which both step down to
// subnormals with the same 49 bits fewer in the 64-bit format. A 64-bit
// number is thus exactly a binary128 whose 49 lowest fraction bits are zero,
// normal or subnormal, and rounding is done on the bits alone: an increment
// that carries out of the fraction steps the exponent, up to infinity.
//
// A binary128 operation is itself rounded, to 113 bits; rounding its result
// again to 64 bits gives the directly rounded result except where that
// result lies exactly halfway between two 64-bit numbers. There the exact
// result is compared with the midpoint, exactly, and decides. The square
// root is checked against the midpoints on both sides of its rounded result,
// so the library's root need only be close. Sine and cosine are the
// library's binary128 values rounded to 64 bits.
//

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>

namespace wavesynth {

// Library: static squareRoot, sine and cosine of Wide, accurate to within an
// ulp of binary128 (the root need only be close; see above).
template <class Wide, class Library>
class RoundedExtended {
    static_assert(sizeof(Wide) == 16, "a binary128 type");
    static_assert(std::endian::native == std::endian::little);

public:
    constexpr RoundedExtended() = default;
    // Integers of up to 64 bits, singles and doubles fit exactly.
    template <std::integral I>
    constexpr RoundedExtended(I value) : value_(static_cast<Wide>(value)) {}
    constexpr RoundedExtended(float value) : value_(static_cast<Wide>(value)) {}
    constexpr RoundedExtended(double value) : value_(static_cast<Wide>(value)) {}
    // A binary128, rounded to 64 bits (a literal written with L, say).
    RoundedExtended(Wide value) : value_(rounded(value)) {}

    explicit operator float() const { return static_cast<float>(value_); }
    explicit operator double() const { return static_cast<double>(value_); }
    template <std::integral I>
    explicit operator I() const {
        return static_cast<I>(value_);
    }
    // The number as the binary128 it is carried in.
    Wide wide() const { return value_; }

    friend RoundedExtended operator-(RoundedExtended a) { return exact(-a.value_); }
    friend RoundedExtended operator+(RoundedExtended a, RoundedExtended b) {
        return exact(sum(a.value_, b.value_));
    }
    friend RoundedExtended operator-(RoundedExtended a, RoundedExtended b) {
        return exact(sum(a.value_, -b.value_));
    }
    friend RoundedExtended operator*(RoundedExtended a, RoundedExtended b) {
        return exact(product(a.value_, b.value_));
    }
    friend RoundedExtended operator/(RoundedExtended a, RoundedExtended b) {
        return exact(quotient(a.value_, b.value_));
    }

    friend bool operator==(RoundedExtended a, RoundedExtended b) { return a.value_ == b.value_; }
    friend bool operator!=(RoundedExtended a, RoundedExtended b) { return a.value_ != b.value_; }
    friend bool operator<(RoundedExtended a, RoundedExtended b) { return a.value_ < b.value_; }
    friend bool operator<=(RoundedExtended a, RoundedExtended b) { return a.value_ <= b.value_; }
    friend bool operator>(RoundedExtended a, RoundedExtended b) { return a.value_ > b.value_; }
    friend bool operator>=(RoundedExtended a, RoundedExtended b) { return a.value_ >= b.value_; }

    RoundedExtended magnitude() const { return exact(absolute(value_)); }
    bool isInfinite() const {
        const Bits b = bitsOf(value_);
        return (b.high & ~signBit) == exponentMask && b.low == 0;
    }
    RoundedExtended squareRoot() const { return exact(root(value_)); }
    RoundedExtended sine() const { return exact(rounded(Library::sine(value_))); }
    RoundedExtended cosine() const { return exact(rounded(Library::cosine(value_))); }
    // The nearest whole number, halves to the even one.
    RoundedExtended roundToEven() const { return exact(nearestWhole(value_)); }
    // The greatest whole number not above it.
    RoundedExtended roundDown() const {
        const Wide whole = nearestWhole(value_);
        return exact(whole > value_ ? whole - 1 : whole);
    }

private:
    // The binary128 as two words, low first.
    struct Bits {
        std::uint64_t low;
        std::uint64_t high;  // sign, 15 exponent bits, the fraction's top 48 bits
    };
    static constexpr std::uint64_t signBit = std::uint64_t{1} << 63;
    static constexpr std::uint64_t exponentMask = std::uint64_t{0x7FFF} << 48;
    static constexpr int droppedBits = 112 - 63;
    static constexpr std::uint64_t lastKept = std::uint64_t{1} << droppedBits;
    static constexpr std::uint64_t droppedMask = lastKept - 1;
    static constexpr std::uint64_t halfway = lastKept >> 1;

    static Bits bitsOf(Wide v) {
        Bits b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    }
    static Wide wideOf(Bits b) {
        Wide v;
        std::memcpy(&v, &b, sizeof v);
        return v;
    }

    // value_ is already a 64-bit number.
    static RoundedExtended exact(Wide v) {
        RoundedExtended e;
        e.value_ = v;
        return e;
    }

    static bool isFinite(const Bits& b) { return (b.high & exponentMask) != exponentMask; }

    static bool isMidpoint(Wide v) {
        const Bits b = bitsOf(v);
        return isFinite(b) && (b.low & droppedMask) == halfway;
    }

    // To the nearest 64-bit number. Where v lies halfway between two,
    // exactSide tells whether the exact result v stands for is above v (+1),
    // below it (-1) or v itself (0: a tie, to the even one).
    static Wide rounded(Wide v, int exactSide = 0) {
        Bits b = bitsOf(v);
        if (!isFinite(b)) return v;
        const std::uint64_t dropped = b.low & droppedMask;
        b.low &= ~droppedMask;
        bool up = dropped > halfway;
        if (dropped == halfway) {
            // Above the midpoint is away from zero for a positive number.
            const int away = (b.high & signBit) != 0 ? -exactSide : exactSide;
            up = away > 0 || (away == 0 && (b.low & lastKept) != 0);
        }
        if (up) {
            b.low += lastKept;
            if (b.low == 0) ++b.high;
        }
        return wideOf(b);
    }

    static int signOf(Wide v) { return (v > 0) - (v < 0); }

    static Wide absolute(Wide v) {
        Bits b = bitsOf(v);
        b.high &= ~signBit;
        return wideOf(b);
    }

    // v with only its top 33 significant bits.
    static Wide upperPart(Wide v) {
        Bits b = bitsOf(v);
        b.low = 0;
        b.high &= ~((std::uint64_t{1} << 16) - 1);
        return wideOf(b);
    }

    // 2^n, for n from -16494 to 16383.
    static Wide powerOfTwo(int n) {
        Bits b{0, 0};
        if (n >= -16382) {
            b.high = static_cast<std::uint64_t>(n + 16383) << 48;
        } else if (n >= -16494 + 64) {
            b.high = std::uint64_t{1} << (n + 16494 - 64);
        } else {
            b.low = std::uint64_t{1} << (n + 16494);
        }
        return wideOf(b);
    }

    // The sign of c - x * y, exactly, for x and y of at most 65 significant
    // bits and c within a small fraction of x * y. Split in halves of at
    // most 33 bits, each partial product is exact; c less the product of the
    // upper halves is exact (the two lie within a factor 2), and every
    // partial difference after it is a multiple of the lowest bits' product
    // below 2^100 of them, so exact too, as long as that product lies above
    // binary128's smallest subnormal: where c is that small, all three are
    // scaled up first, which changes no sign.
    static int differenceSign(Wide c, Wide x, Wide y) {
        if (absolute(c) < powerOfTwo(-16300)) {
            const Wide up = powerOfTwo(8000);
            c = c * up * up;
            x = x * up;
            y = y * up;
        }
        const Wide xh = upperPart(x);
        const Wide xl = x - xh;
        const Wide yh = upperPart(y);
        const Wide yl = y - yh;
        Wide d = c - xh * yh;
        d = d - xh * yl;
        d = d - xl * yh;
        d = d - xl * yl;
        return signOf(d);
    }

    static Wide sum(Wide a, Wide b) {
        const Wide s = a + b;
        if (!isMidpoint(s)) return rounded(s);
        // s + e is a + b exactly.
        const Wide bs = s - a;
        const Wide e = (a - (s - bs)) + (b - bs);
        return rounded(s, signOf(e));
    }

    static Wide product(Wide a, Wide b) {
        const Wide p = a * b;
        if (!isMidpoint(p)) return rounded(p);
        return rounded(p, -differenceSign(p, a, b));
    }

    static Wide quotient(Wide a, Wide b) {
        const Wide q = a / b;
        if (!isMidpoint(q)) return rounded(q);
        // a / b - q has the sign of a - q * b, turned over for a negative b.
        const int side = differenceSign(a, q, b);
        return rounded(q, b < 0 ? -side : side);
    }

    // The next 64-bit number away from zero, and towards zero, of a
    // positive finite one.
    static Wide stepUp(Wide v) {
        Bits b = bitsOf(v);
        b.low += lastKept;
        if (b.low == 0) ++b.high;
        return wideOf(b);
    }
    static Wide stepDown(Wide v) {
        Bits b = bitsOf(v);
        if (b.low < lastKept) --b.high;
        b.low -= lastKept;
        return wideOf(b);
    }
    static bool isOdd(Wide v) { return (bitsOf(v).low & lastKept) != 0; }

    static Wide root(Wide a) {
        const Wide near = Library::squareRoot(a);
        if (!(a > 0) || !isFinite(bitsOf(a))) return rounded(near);
        Wide r = rounded(near);
        // r moves up while the root lies above the midpoint over it, down
        // while it lies below the one under it (a root is never a midpoint:
        // its square would need 129 bits).
        for (;;) {
            const Wide up = stepUp(r);
            const Wide middle = (r + up) / 2;
            const int side = differenceSign(a, middle, middle);
            if (side < 0 || (side == 0 && !isOdd(r))) break;
            r = up;
        }
        for (;;) {
            const Wide down = stepDown(r);
            if (!(down > 0)) break;
            const Wide middle = (r + down) / 2;
            const int side = differenceSign(a, middle, middle);
            if (side > 0 || (side == 0 && !isOdd(r))) break;
            r = down;
        }
        return r;
    }

    // From 2^63 on every 64-bit number is whole; below it, adding and taking
    // away 2^112 rounds to a whole number in binary128's own rounding, to
    // nearest with ties to even, exactly.
    static Wide nearestWhole(Wide v) {
        const Wide size = absolute(v);
        const Wide wholeFrom = static_cast<Wide>(std::uint64_t{1} << 63);
        if (!(size < wholeFrom)) return v;
        const Wide shift =
            static_cast<Wide>(std::uint64_t{1} << 56) * static_cast<Wide>(std::uint64_t{1} << 56);
        const Wide whole = (size + shift) - shift;
        return v < 0 || (v == 0 && (bitsOf(v).high & signBit) != 0) ? -whole : whole;
    }

    Wide value_ = 0;
};

}  // namespace wavesynth
