#pragma once

// The model's arithmetic. Every stored value is an IEEE single; everything
// between two stores is carried in extended precision (64-bit significand)
// and rounded to single, to nearest with ties to even, at the store.
// Conversions between the two are explicit: -Wconversion and
// -Wdouble-promotion catch a store that forgets toSingle.

#include <cmath>
#include <cstdint>
#include <limits>

#include "model/fault.hpp"
#include "model/rounded_extended.hpp"

namespace wavesynth {

using Single = float;
static_assert(std::numeric_limits<Single>::is_iec559 && std::numeric_limits<Single>::digits == 24);

#if __LDBL_MANT_DIG__ == 64
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "the model's arithmetic needs an extended type with a 64-bit significand");

inline Extended magnitude(Extended value) { return std::fabs(value); }
inline bool isInfinite(Extended value) { return std::isinf(value); }
inline Extended squareRoot(Extended value) { return std::sqrt(value); }
inline Extended sine(Extended value) { return std::sin(value); }
inline Extended cosine(Extended value) { return std::cos(value); }
// The nearest whole number, halves to the even neighbour (the default
// rounding mode, which the program never changes).
inline Extended roundToEven(Extended value) { return std::nearbyintl(value); }
// The greatest whole number not above the value.
inline Extended roundDown(Extended value) { return std::floor(value); }

#elif __LDBL_MANT_DIG__ == 113
// Where long double is binary128 (WebAssembly), the same numbers come from
// integer arithmetic on a 64-bit significand; sine and cosine are binary128
// values rounded to it.
struct LongDoubleLibrary {
    static long double sine(long double value) { return std::sin(value); }
    static long double cosine(long double value) { return std::cos(value); }
};
using Extended = RoundedExtended<long double, LongDoubleLibrary>;

inline Extended magnitude(Extended value) { return value.magnitude(); }
inline bool isInfinite(Extended value) { return value.isInfinite(); }
inline Extended squareRoot(Extended value) { return value.squareRoot(); }
inline Extended sine(Extended value) { return value.sine(); }
inline Extended cosine(Extended value) { return value.cosine(); }
inline Extended roundToEven(Extended value) { return value.roundToEven(); }
inline Extended roundDown(Extended value) { return value.roundDown(); }

#else
#error "the model's arithmetic needs a long double with a 64-bit or a 113-bit significand"
#endif

constexpr Extended extend(Single value) { return static_cast<Extended>(value); }

// Whether the rounding store takes the value: false beyond the single range.
inline bool storesAsSingle(Extended value, Single& stored) {
    stored = static_cast<Single>(value);
    return !(std::isinf(stored) && !isInfinite(value));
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
    if (!(std::fabs(value) < 8388608.0F) || value == 0) return value;
    const auto whole = static_cast<Single>(static_cast<std::int32_t>(value));
    return whole > value ? whole - 1 : whole;
}

// A value converted to a 32-bit signed integer, to nearest with ties to even;
// beyond the 32-bit range it is the fault Overflow.
inline std::int32_t toInt32(Extended value) {
    const Extended whole = roundToEven(value);
    if (!(whole >= -2147483648.0L && whole <= 2147483647.0L)) raiseFault(FaultKind::Overflow);
    return static_cast<std::int32_t>(whole);
}

// A row or sample number computed from a single: nearest integer, ties to
// even (2.5 selects row 2, 3.5 row 4).
inline int rowNumber(Single value) {
    return static_cast<int>(toInt32(extend(value)));
}

// The step of a counting loop: the counter is a single like every number.
inline Single nextCount(Single counter, Single step = 1.0F) {
    return toSingle(extend(counter) + extend(step));
}

}  // namespace wavesynth
