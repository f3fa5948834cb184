/*
 * Fills one row of the wave table from a dialogue on the console. The numeric replies go straight
 * into the row, and the phase and amplitude are then reworked in place. The kind is written last,
 * so a fault raised on the way leaves the row with new numbers but its former kind.
 */
#include "model/wave_entry_form.hpp"

#include <cmath>

#include "dialogue/console.hpp"

namespace wavesynth {

namespace {
constexpr Single halfTurn = 3.14159F;  // the single 3.141590118408203
}

Single convertPhase(Single degrees, const RunParameters& parameters) {
    const Extended perCycle = 360 * extend(parameters.cycleCount) * 2;
    if (perCycle == 0) raiseFault(FaultKind::DivisionByZero);
    return toSingle(extend(degrees) / perCycle * extend(halfTurn) * extend(parameters.recordCount));
}

// Scales up, rounds down and scales back: the automatic amplitude of harmonic 2, 0.70710...,
// becomes 707 and then 0.707.
Single cutToThreeDecimals(Single amplitude) {
    return toSingle(roundDown(extend(amplitude) * 1000) / 1000);
}

void editWave(Console& console, const RunParameters& parameters, WaveTable& table) {
    const Single k = parameters.currentWave;
    WaveEntry& entry = table.row(rowNumber(k));

    console.printItem("HARMONIC # <");
    console.printItem(k);
    console.printItem(">");
    entry.harmonicNumber = console.numericReply("", k);

    entry.phase = console.numericReply("PHASE ANGLE <0>");
    entry.phase = convertPhase(entry.phase, parameters);

    if (console.letterReply("AMPLITUDES A)AUTO M)ANUAL <A>") == "M") {
        entry.amplitude = console.numericReply("AMPL. <1>", 1.0F);
    } else {
        // 1 over the square root of the harmonic number; a negative harmonic
        // number takes its magnitude rather than ending the run.
        const Extended root = std::sqrt(std::fabs(extend(entry.harmonicNumber)));
        // Harmonic 0 has no automatic amplitude; it needs the reply M and a typed one.
        if (root == 0) raiseFault(FaultKind::DivisionByZero);
        entry.amplitude = toSingle(1 / root);
    }
    entry.amplitude = cutToThreeDecimals(entry.amplitude);

    entry.waveKind = WaveKind::Sine;
    if (console.letterReply("S)INE C)OSINE <S>") == "C") entry.waveKind = WaveKind::Cosine;
}

}  // namespace wavesynth
