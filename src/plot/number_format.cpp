#include "plot/number_format.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace wavesynth {

std::string formatNumber(Single value) {
    std::string text(1, value < 0 ? '-' : ' ');
    if (value == 0) return text + '0';

    // The decimal value to 16 significant digits, d.ddddddddddddddde+XX.
    char decimal[32];
    std::snprintf(decimal, sizeof decimal, "%.15e", std::fabs(static_cast<double>(value)));
    std::string digits;
    digits += decimal[0];
    digits.append(decimal + 2, 15);
    int leadExponent = std::atoi(decimal + 18);  // the power of ten of the first digit

    // Keep 7 digits, rounding on the eighth; a carry out of the first digit
    // leaves the single digit 1 one decimal place higher.
    const bool roundUp = digits[7] >= '5';
    digits.resize(7);
    if (roundUp) {
        int i = 6;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
            digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++digits[static_cast<std::size_t>(i)];
        } else {
            digits.assign(1, '1');
            ++leadExponent;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    const int n = static_cast<int>(digits.size());
    const int scale = leadExponent - n + 1;  // |value| = digits * 10^scale
    if (scale >= -7 && scale + n <= 7) {
        const int point = scale + n;
        if (point > 0) {
            if (n <= point) {
                text += digits;
                text.append(static_cast<std::size_t>(point - n), '0');
            } else {
                text.append(digits, 0, static_cast<std::size_t>(point));
                text += '.';
                text.append(digits, static_cast<std::size_t>(point));
            }
        } else {
            text += '.';
            text.append(static_cast<std::size_t>(-point), '0');
            text += digits;
        }
        return text;
    }
    text += digits[0];
    if (n > 1) {
        text += '.';
        text.append(digits, 1);
    }
    const int exponent = leadExponent;
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + tail;
}

}  // namespace wavesynth
