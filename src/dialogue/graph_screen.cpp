#include "dialogue/graph_screen.hpp"

#include "dialogue/console.hpp"
#include "plot/graph.hpp"

namespace wavesynth {

namespace {

// The sample numbers every label step along the top and bottom rows, each
// where the sample stands across the 76 columns.
void printSampleLabels(Console& console, Single recordCount) {
    DisplaySurface& surface = console.surface();
    surface.locateCursor(1, 1);
    console.printItem(spaces(73));
    surface.locateCursor(DisplaySurface::graphicsRows, 1);
    console.printItem(spaces(73));

    const Single step = labelStep(recordCount);
    const Single last = toSingle(extend(recordCount) + 1);
    for (Single x = step; x <= last; x = nextCount(x, step)) {
        const Extended column = roundDown(76 * extend(x) / extend(recordCount));
        // A label whose column lies beyond the row is left out.
        if (column > DisplaySurface::columns) continue;
        const int at = toInt32(column);
        surface.locateCursor(1, at);
        console.printItem(x, Ending::EndOfLine);
        surface.locateCursor(DisplaySurface::graphicsRows, at);
        console.printItem(x, Ending::None);
    }
}

}  // namespace

void drawGraph(Console& console, RunState& state) {
    startGraph(console.surface(), state);
    printSampleLabels(console, state.parameters.recordCount);
    drawGraphLines(console.surface(), state);
}

}  // namespace wavesynth
