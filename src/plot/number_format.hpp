#pragma once

#include <string>

#include "model/numbers.hpp"

namespace wavesynth {

// The text a number is printed as, without the blank after it: a sign
// position ("-" or a blank), at most 7 significant digits, fixed notation
// where it fits in 7 digits and 10^-7, otherwise d.ddddddE+xx.
std::string formatNumber(Single value);

}  // namespace wavesynth
