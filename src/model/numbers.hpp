#pragma once

// The model's arithmetic. Every stored value is an IEEE single; everything
// between two stores is carried in extended precision (64-bit significand)
// and rounded to single, to nearest with ties to even, at the store.
//
// Two types keep it so. A Single only holds and compares: it widens to
// Extended by extend(), exactly, and an Extended becomes a Single only by the
// rounding store, toSingle (or storesAsSingle). Neither converts to the other
// by itself, and a Single has no arithmetic of its own, so that a forgotten
// extend() or toSingle does not compile. Integers widen to Extended by
// themselves (every 64-bit integer is an Extended exactly); doubles and long
// doubles only when asked, and out of Extended only by a cast.

#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "model/fault.hpp"
#include "model/rounded_extended.hpp"

namespace wavesynth {

#if __LDBL_MANT_DIG__ == 64
// The machine's long double, in a type of its own: the same code as the bare
// long double, with only the conversions asked for.
class Extended {
public:
    constexpr Extended() = default;
    template <std::integral I>
    constexpr Extended(I value) : value_(static_cast<long double>(value)) {}
    constexpr explicit Extended(float value) : value_(static_cast<long double>(value)) {}
    constexpr explicit Extended(double value) : value_(static_cast<long double>(value)) {}
    constexpr explicit Extended(long double value) : value_(value) {}

    // Rounded to the nearest, ties to even (a float beyond its range is
    // infinite).
    constexpr explicit operator float() const { return static_cast<float>(value_); }
    constexpr explicit operator double() const { return static_cast<double>(value_); }
    // Towards zero, as a conversion of a floating number does.
    template <std::integral I>
    constexpr explicit operator I() const {
        return static_cast<I>(value_);
    }

    friend constexpr Extended operator-(Extended a) { return Extended(-a.value_); }
    friend constexpr Extended operator+(Extended a, Extended b) {
        return Extended(a.value_ + b.value_);
    }
    friend constexpr Extended operator-(Extended a, Extended b) {
        return Extended(a.value_ - b.value_);
    }
    friend constexpr Extended operator*(Extended a, Extended b) {
        return Extended(a.value_ * b.value_);
    }
    friend constexpr Extended operator/(Extended a, Extended b) {
        return Extended(a.value_ / b.value_);
    }

    friend constexpr bool operator==(Extended a, Extended b) { return a.value_ == b.value_; }
    friend constexpr bool operator!=(Extended a, Extended b) { return a.value_ != b.value_; }
    friend constexpr bool operator<(Extended a, Extended b) { return a.value_ < b.value_; }
    friend constexpr bool operator>(Extended a, Extended b) { return a.value_ > b.value_; }
    friend constexpr bool operator<=(Extended a, Extended b) { return a.value_ <= b.value_; }
    friend constexpr bool operator>=(Extended a, Extended b) { return a.value_ >= b.value_; }

    Extended magnitude() const { return Extended(std::fabs(value_)); }
    bool isInfinite() const { return std::isinf(value_); }
    Extended squareRoot() const { return Extended(std::sqrt(value_)); }
    Extended sine() const { return Extended(std::sin(value_)); }
    Extended cosine() const { return Extended(std::cos(value_)); }
    // The nearest whole number, halves to the even neighbour (the default
    // rounding mode, which the program never changes).
    Extended roundToEven() const { return Extended(std::nearbyintl(value_)); }
    // The greatest whole number not above it.
    Extended roundDown() const { return Extended(std::floor(value_)); }

private:
    long double value_ = 0;
};
static_assert(std::numeric_limits<long double>::digits == 64,
              "the model's arithmetic needs an extended type with a 64-bit significand");

#elif __LDBL_MANT_DIG__ == 113
// Where long double is binary128 (WebAssembly, arm64), the same numbers come
// from integer arithmetic on a 64-bit significand; sine and cosine are
// binary128 values rounded to it.
struct LongDoubleLibrary {
    static long double sine(long double value) { return std::sin(value); }
    static long double cosine(long double value) { return std::cos(value); }
};
using Extended = RoundedExtended<long double, LongDoubleLibrary>;

#else
#error "the model's arithmetic needs a long double with a 64-bit or a 113-bit significand"
#endif

static_assert(sizeof(Extended) == 16 && std::is_trivially_copyable_v<Extended>);

inline Extended magnitude(Extended value) { return value.magnitude(); }
inline bool isInfinite(Extended value) { return value.isInfinite(); }
inline Extended squareRoot(Extended value) { return value.squareRoot(); }
inline Extended sine(Extended value) { return value.sine(); }
inline Extended cosine(Extended value) { return value.cosine(); }
// The nearest whole number, halves to the even neighbour.
inline Extended roundToEven(Extended value) { return value.roundToEven(); }
// The greatest whole number not above the value.
inline Extended roundDown(Extended value) { return value.roundDown(); }

// A stored number: an IEEE single. It comes from a float (a literal, say),
// from a whole-number literal that a single holds exactly (checked as it
// compiles) or from the rounding store; it compares with a single or a whole
// number, and for anything else it is widened: extend(value). Its bits are
// the float's (std::bit_cast gives them).
class Single {
public:
    constexpr Single() = default;
    // A float is a single already: only a float itself, not a double or
    // long double that would round on the way.
    template <std::same_as<float> F>
    constexpr Single(F value) : value_(value) {}
    template <std::integral I>
    consteval Single(I whole) : value_(static_cast<float>(whole)) {
        // A whole number a single does not hold stops the compilation here.
        if (static_cast<I>(value_) != whole) throw "a whole number beyond a single's 24 bits";
    }

    // Every single is a double exactly: for printing and for the screen's
    // coordinates, which are doubles.
    constexpr explicit operator double() const { return static_cast<double>(value_); }

    // Arithmetic happens in extended precision: extend() the operands and
    // store the result with toSingle.
    friend Single operator+(Single, Single) = delete;
    friend Single operator-(Single, Single) = delete;
    friend Single operator*(Single, Single) = delete;
    friend Single operator/(Single, Single) = delete;
    friend Single operator-(Single) = delete;

    // The comparisons of the singles themselves, which those of their
    // extended values would give alike.
    friend constexpr bool operator==(Single a, Single b) { return a.value_ == b.value_; }
    friend constexpr bool operator!=(Single a, Single b) { return a.value_ != b.value_; }
    friend constexpr bool operator<(Single a, Single b) { return a.value_ < b.value_; }
    friend constexpr bool operator>(Single a, Single b) { return a.value_ > b.value_; }
    friend constexpr bool operator<=(Single a, Single b) { return a.value_ <= b.value_; }
    friend constexpr bool operator>=(Single a, Single b) { return a.value_ >= b.value_; }
    // And with a whole number, exactly (in extended precision).
    template <std::integral I>
    friend constexpr bool operator==(Single a, I b) {
        return extend(a) == b;
    }
    template <std::integral I>
    friend constexpr std::partial_ordering operator<=>(Single a, I b) {
        const Extended x = extend(a);
        if (x < b) return std::partial_ordering::less;
        if (x > b) return std::partial_ordering::greater;
        if (x == b) return std::partial_ordering::equivalent;
        return std::partial_ordering::unordered;
    }

    friend constexpr Extended extend(Single value);
    friend bool storesAsSingle(Extended value, Single& stored);
    friend Single roundDown(Single value);

private:
    float value_ = 0;
};
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<float>::digits == 24);
static_assert(sizeof(Single) == 4 && std::is_trivially_copyable_v<Single>);

// A single widened, exactly.
constexpr Extended extend(Single value) { return Extended(value.value_); }

// Whether the rounding store takes the value: false beyond the single range.
inline bool storesAsSingle(Extended value, Single& stored) {
    stored.value_ = static_cast<float>(value);
    return !(std::isinf(stored.value_) && !isInfinite(value));
}

// The one rounding store: to nearest, ties to even; a result beyond the
// single range is the fault Overflow.
inline Single toSingle(Extended value) {
    Single stored;
    if (!storesAsSingle(value, stored)) raiseFault(FaultKind::Overflow);
    return stored;
}

// The same for a single, whose whole part is always a single too. From 2^23
// on every single is whole; below it the truncation to an integer is exact,
// and cheaper than a floor in extended precision.
inline Single roundDown(Single value) {
    const float v = value.value_;
    if (!(std::fabs(v) < 8388608.0F) || v == 0) return value;
    const auto whole = static_cast<float>(static_cast<std::int32_t>(v));
    return whole > v ? whole - 1 : whole;
}

// A value converted to a 32-bit signed integer, to nearest with ties to even;
// beyond the 32-bit range it is the fault Overflow.
inline std::int32_t toInt32(Extended value) {
    const Extended whole = roundToEven(value);
    if (!(whole >= INT32_MIN && whole <= INT32_MAX)) raiseFault(FaultKind::Overflow);
    return static_cast<std::int32_t>(whole);
}

// A row or sample number computed from a single: nearest integer, ties to
// even (2.5 selects row 2, 3.5 row 4).
inline int rowNumber(Single value) { return static_cast<int>(toInt32(extend(value))); }

// The step of a counting loop: the counter is a single like every number.
inline Single nextCount(Single counter, Single step = 1) {
    return toSingle(extend(counter) + extend(step));
}

}  // namespace wavesynth
