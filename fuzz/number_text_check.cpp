#include "number_text_check.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogue/reply.hpp"
#include "model/fault.hpp"
#include "plot/number_format.hpp"

namespace wavesynth::fuzz {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Leading zeros moved into the exponent, trailing zeros dropped.
Decimal normalised(std::string digits, int exponent) {
    std::size_t first = 0;
    while (first < digits.size() && digits[first] == '0') ++first;
    if (first == digits.size()) return {"0", 0};
    exponent -= static_cast<int>(first);
    digits.erase(0, first);
    while (digits.back() == '0') digits.pop_back();
    return {digits, exponent};
}

std::string scientificText(bool negative, const Decimal& d) {
    std::string text = negative ? "-" : "";
    text += d.digits[0];
    text += '.';
    text.append(d.digits, 1);
    text += 'e' + std::to_string(d.exponent);
    return text;
}

std::string bitsText(Single value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g (bits %08x)", static_cast<double>(value),
                  std::bit_cast<std::uint32_t>(value));
    return text;
}

// The point halfway between two neighbouring singles, exact in a double.
double halfway(Single a, Single b) {
    if (std::nextafter(std::bit_cast<float>(a), std::bit_cast<float>(b)) != std::bit_cast<float>(b))
        return std::nan("");
    return (static_cast<double>(a) + static_cast<double>(b)) / 2;
}

// The exact decimal value of a single's magnitude, in integer arithmetic:
// m x 2^e with m below 2^24 is m x 2^e for e >= 0 and m x 5^-e / 10^-e
// otherwise. Nothing of printf's or the number format's rounding is used.
Decimal exactDecimal(double magnitude) {
    int e = 0;
    const double fraction = std::frexp(magnitude, &e);
    auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 24));
    e -= 24;
    std::vector<int> digits;  // least significant first
    for (; m != 0; m /= 10) digits.push_back(static_cast<int>(m % 10));
    const int factor = e >= 0 ? 2 : 5;
    for (int n = 0; n < std::abs(e); ++n) {
        int carry = 0;
        for (int& d : digits) {
            const int product = d * factor + carry;
            d = product % 10;
            carry = product / 10;
        }
        if (carry != 0) digits.push_back(carry);
    }
    std::string text;
    for (auto d = digits.rbegin(); d != digits.rend(); ++d) text += static_cast<char>('0' + *d);
    const int shift = e >= 0 ? 0 : e;
    return normalised(text, static_cast<int>(text.size()) - 1 + shift);
}

}  // namespace

Decimal roundedToSeven(Single value) {
    const double magnitude = std::fabs(static_cast<double>(value));
    if (magnitude == 0) return {"0", 0};
    // Seven digits, rounded on what follows them: up from a half.
    Decimal exact = exactDecimal(magnitude);
    std::string digits = exact.digits;
    digits.resize(std::max<std::size_t>(digits.size(), 8), '0');
    const bool roundUp = digits[7] >= '5';
    digits.resize(7);
    if (roundUp) {
        int i = 6;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
            digits[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            digits = "1";
            ++exact.exponent;
        } else {
            ++digits[static_cast<std::size_t>(i)];
        }
    }
    return normalised(digits, exact.exponent);
}

std::optional<Decimal> numberFormatValue(const std::string& text) {
    std::size_t i = 0;
    if (text.empty() || (text[0] != '-' && text[0] != ' ')) return std::nullopt;
    ++i;
    std::string digits;
    int pointAt = -1;  // digits before the point
    for (; i < text.size() && (isDigit(text[i]) || text[i] == '.'); ++i) {
        if (text[i] == '.') {
            if (pointAt >= 0) return std::nullopt;
            pointAt = static_cast<int>(digits.size());
        } else {
            digits += text[i];
        }
    }
    if (digits.empty() || digits.size() > 7) return std::nullopt;
    if (pointAt == static_cast<int>(digits.size())) return std::nullopt;  // "5."
    if (pointAt < 0) pointAt = static_cast<int>(digits.size());
    int exponent = 0;
    if (i < text.size()) {
        if (text.size() - i != 4 || text[i] != 'E' || (text[i + 1] != '+' && text[i + 1] != '-') ||
            !isDigit(text[i + 2]) || !isDigit(text[i + 3]))
            return std::nullopt;
        exponent = (text[i + 2] - '0') * 10 + (text[i + 3] - '0');
        if (text[i + 1] == '-') exponent = -exponent;
    }
    return normalised(digits, exponent + pointAt - 1);
}

std::optional<std::string> numberTextFault(Single value) {
    const std::string text = formatNumber(value);
    const std::string about = bitsText(value) + " printed as \"" + text + "\": ";
    const auto shown = numberFormatValue(text);
    if (!shown) return about + "not the number format's shape";
    if ((text[0] == '-') != (value < 0)) return about + "wrong sign position";
    const Decimal expected = roundedToSeven(value);
    if (*shown != expected)
        return about + "the value rounded to 7 digits is " + scientificText(false, expected);

    const std::string expectedText = scientificText(value < 0, expected);
    const std::string typed = text[0] == ' ' ? text.substr(1) : text;
    double read = 0;
    Single stored = 0;
    try {
        read = replyValue(typed);
        stored = toSingle(static_cast<Extended>(read));
    } catch (const Fault& fault) {
        return about + "reading it back is the fault " + std::string(faultMessage(fault.kind));
    }
    if (read != std::strtod(expectedText.c_str(), nullptr))
        return about + "replyValue reads it as a double other than the nearest to " + expectedText;
    // The reply is read as the nearest double and stored from that, so it
    // is rounded twice; the second rounding can only go astray when that
    // double lies exactly halfway between two singles (any single's midpoint
    // nearer to the decimal would itself be a nearer double).
    const Single nearest = std::strtof(expectedText.c_str(), nullptr);
    if (stored != nearest && !(read == halfway(stored, nearest)))
        return about + "stored as the single " + bitsText(stored) + ", not the nearest to " +
               expectedText;
    return std::nullopt;
}

}  // namespace wavesynth::fuzz
