#include "model/entry_conversions.hpp"

#include <cmath>

namespace wavesynth {

namespace {
constexpr Single halfTurn = 3.14159F;  // the single 3.141590118408203
}

Single convertPhase(Single degrees, const RunParameters& parameters) {
    // With 1 cycle and 360 records, 90 degrees gives 90 / 720 * 3.14159 * 360, about 141.37.
    const Extended perCycle = 360 * extend(parameters.cycleCount) * 2;
    // No reply reaches it: a cycle count of 0 is read as the default 1.
    if (perCycle == 0) raiseFault(FaultKind::DivisionByZero);
    return toSingle(extend(degrees) / perCycle * extend(halfTurn) * extend(parameters.recordCount));
}

Single autoAmplitude(Single harmonicNumber) {
    const Extended root = squareRoot(magnitude(extend(harmonicNumber)));
    // No reply reaches it: a harmonic number of 0 is read as the row's
    // number, which is at least 0.5.
    if (root == 0) raiseFault(FaultKind::DivisionByZero);
    return toSingle(1 / root);
}

// Downward also holds below zero: -0.1235 becomes -0.124.
Single cutToThreeDecimals(Single amplitude) {
    return toSingle(roundDown(extend(amplitude) * 1000) / 1000);
}

}  // namespace wavesynth
