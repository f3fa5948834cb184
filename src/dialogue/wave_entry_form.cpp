/*
 * Runs the dialogue that fills one wave table row, in an order that matters: the automatic
 * amplitude is worked out from the harmonic number answered first.
 */
#include "dialogue/wave_entry_form.hpp"

#include "dialogue/console.hpp"
#include "model/entry_conversions.hpp"

namespace wavesynth {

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
        entry.amplitude = autoAmplitude(entry.harmonicNumber);
    }
    // Both branches come through here, so a typed amplitude is cut to three decimals just as an
    // automatic one is.
    entry.amplitude = cutToThreeDecimals(entry.amplitude);

    entry.waveKind = WaveKind::Sine;
    if (console.letterReply("S)INE C)OSINE <S>") == "C") entry.waveKind = WaveKind::Cosine;
}

}  // namespace wavesynth
