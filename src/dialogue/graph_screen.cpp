#include "dialogue/graph_screen.hpp"

#include <string>

#include "dialogue/console.hpp"
#include "plot/graph.hpp"
#include "plot/number_format.hpp"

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
        // The number as printItem(x) prints it, formatted once for both rows.
        const std::string label = formatNumber(x) + ' ';
        surface.locateCursor(1, at);
        console.printItem(label, Ending::EndOfLine);
        surface.locateCursor(DisplaySurface::graphicsRows, at);
        console.printItem(label, Ending::None);
    }
}

}  // namespace

void drawGraph(Console& console, RunState& state) {
    startGraph(console.surface(), state);
    printSampleLabels(console, state.parameters.recordCount);
    drawGraphLines(console.surface(), state);
}

}  // namespace wavesynth
