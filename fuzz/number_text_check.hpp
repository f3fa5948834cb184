#pragma once

// What the number text must be for every finite single, worked out apart
// from formatNumber: the decimal value rounded to 7 significant digits with
// halves away from zero, and the same value again when the text is read back.

#include <optional>
#include <string>

#include "model/numbers.hpp"

namespace wavesynth::fuzz {

// A decimal with no trailing zeros: d1.d2d3... x 10^exponent; zero is "0" x
// 10^0.
struct Decimal {
    std::string digits;
    int exponent = 0;
    friend bool operator==(const Decimal&, const Decimal&) = default;
};

// The magnitude of a finite value rounded to 7 significant digits, halves
// away from zero, from its exact decimal expansion.
Decimal roundedToSeven(Single value);

// The decimal a text of the number format stands for, without its sign, or
// nothing when the text has not the format's shape: "-" or a blank, then 1
// to 7 digits with at most one point (a digit after it), then optionally
// E, a sign and two digits.
std::optional<Decimal> numberFormatValue(const std::string& text);

// Why formatNumber(value) is wrong, or nothing when it is right: its shape,
// its sign, its decimal value, the double replyValue reads from it (the
// nearest to that decimal) and the single stored from that: the nearest
// single to the decimal, unless that double lies exactly halfway between two
// singles and the tie goes the other way. A finite value only.
std::optional<std::string> numberTextFault(Single value);

}  // namespace wavesynth::fuzz
