/*
 * Prints the wave table in pairs by stepping through the odd row numbers; one helper prints each
 * row, and the ending on its last item places what follows.
 */
#include "dialogue/wave_listing.hpp"

#include "dialogue/console.hpp"

namespace wavesynth {

namespace {

void printEntry(Console& console, const WaveTable& table, Single row, Ending ending) {
    const WaveEntry& entry = table.row(rowNumber(row));
    console.printItem("#");
    console.printItem(row);
    console.printItem("= ");
    console.printItem(entry.harmonicNumber);
    console.printItem(" ");
    console.printItem(entry.amplitude);
    console.printItem(" ");
    console.printItem(entry.phase);
    console.printItem(" ");
    console.printItem(kindText(entry.waveKind), ending);
}

}  // namespace

void listWaveTable(Console& console, const RunState& state) {
    const Single lastRow = state.parameters.waveCount;
    // With waveCount 3 the lines hold rows 1 and 2, then 3 and 4; with 0 nothing is printed.
    for (Single i = 1; i <= lastRow; i = nextCount(i, 2)) {
        printEntry(console, state.table, i, Ending::NextZone);
        printEntry(console, state.table, nextCount(i), Ending::EndOfLine);
    }
}

}  // namespace wavesynth
