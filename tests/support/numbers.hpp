#pragma once

// The model's numbers as a failing test shows them: a single as the float it
// holds, an extended value as its nearest double.

#include <ostream>

#include "model/numbers.hpp"

namespace wavesynth {

inline std::ostream& operator<<(std::ostream& out, Single value) {
    return out << static_cast<double>(value);
}
inline std::ostream& operator<<(std::ostream& out, Extended value) {
    return out << static_cast<double>(value);
}

}  // namespace wavesynth
