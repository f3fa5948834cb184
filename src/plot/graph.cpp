#include "plot/graph.hpp"

#include <array>
#include <span>
#include <string>

#include "model/auto_range.hpp"
#include "model/synthesis.hpp"
#include "plot/display_surface.hpp"
#include "plot/number_format.hpp"
#include "plot/text_screen.hpp"

namespace wavesynth {

namespace {

// The vertical extent of the plot in world units. A flat wave (every sample
// the same) has a range of no height, which no window can show; its bounds
// are widened by one unit each way, in double precision so that they stay
// apart for any 32-bit value, and the flat trace runs across the middle.
struct VerticalWindow {
    double top;  // the window's bounds
    double bottom;
    double gridTop;  // the grid lines' ends
    double gridBottom;
    std::int32_t height;  // the distance the trace's thickness is measured by
};

VerticalWindow verticalWindow(PlotRange range) {
    const auto high = static_cast<double>(range.high);
    const auto low = static_cast<double>(range.low);
    if (range.high == range.low) return {high + 1, low - 1, high + 1, low - 1, 2};
    const std::int64_t height = std::int64_t{range.high} - range.low;
    if (height < INT32_MIN || height > INT32_MAX) raiseFault(FaultKind::Overflow);
    // The window takes the bounds as singles; the grid lines take them as
    // the integers they are.
    return {static_cast<double>(toSingle(range.high)), static_cast<double>(toSingle(range.low)),
            high, low, static_cast<std::int32_t>(height)};
}

// Where each sample stands, the same for the complex wave and every row's
// trace: the angle of the fundamental at sample I and the x of the segment
// that ends there (in the world and on the raster), worked out once per
// drawing.
struct SamplePoint {
    Single angle;
    std::int64_t x1;  // the x of sample I - 1
    std::int64_t x2;  // the x of sample I
};
struct SamplePoints {
    std::array<SamplePoint, maxRecords + 1> at;  // 1 to count
    int count = 0;
};

void computeSamplePoints(const DisplaySurface& surface, const RunState& state,
                         SamplePoints& points) {
    const Single angleStep = sampleStep(state.parameters);
    const Extended xScale = extend(state.xScale);
    points.count = 0;
    for (Single i = 1; i <= state.parameters.recordCount; i = nextCount(i)) {
        const Single x2 = toSingle(extend(i) * xScale + 1);
        const Single x1 = toSingle(extend(x2) - xScale);
        points.at[static_cast<std::size_t>(++points.count)] = {
            toSingle(extend(i) * extend(angleStep)), surface.pixelX(static_cast<double>(x1)),
            surface.pixelX(static_cast<double>(x2))};
    }
}

// Where a trace's y lands on the raster.
std::int64_t pixelY(const DisplaySurface& surface, Single y) {
    return surface.pixelY(static_cast<double>(y));
}

void drawGrid(DisplaySurface& surface, const RunState& state, Single step, VerticalWindow window) {
    const Single last = toSingle(extend(state.parameters.recordCount) + 1);
    for (Single x = 0; x <= last; x = nextCount(x, step)) {
        const auto at = static_cast<double>(toSingle(extend(x) * extend(state.xScale)));
        surface.drawLine({at, window.gridTop}, {at, window.gridBottom}, colour::green,
                         style::dotted);
    }
}

void drawComplexWave(DisplaySurface& surface, const RunState& state, VerticalWindow window,
                     const SamplePoints& points) {
    const Single offset = toSingle(static_cast<Extended>(window.height) / 200);
    const int traceColour = state.traceChoice == "H" ? colour::black : colour::lightRed;
    const auto above = [offset](Single y) { return toSingle(extend(y) + extend(offset)); };
    const auto below = [offset](Single y) { return toSingle(extend(y) - extend(offset)); };
    // Each segment's end is the next one's start: the three lines' ends at
    // sample I - 1, each computed where the segment that ends there was.
    std::int64_t middle1 = 0;
    std::int64_t above1 = 0;
    std::int64_t below1 = 0;
    for (int i = 2; i <= points.count; ++i) {
        const SamplePoint& p = points.at[static_cast<std::size_t>(i)];
        const Single y1 = state.samples[i - 1];
        const Single y2 = state.samples[i];
        if (i == 2) middle1 = pixelY(surface, y1);
        const std::int64_t middle2 = pixelY(surface, y2);
        surface.drawPixelLine({p.x1, middle1}, {p.x2, middle2}, traceColour);
        if (i == 2) above1 = pixelY(surface, above(y1));
        const std::int64_t above2 = pixelY(surface, above(y2));
        surface.drawPixelLine({p.x1, above1}, {p.x2, above2}, traceColour);
        if (i == 2) below1 = pixelY(surface, below(y1));
        const std::int64_t below2 = pixelY(surface, below(y2));
        surface.drawPixelLine({p.x1, below1}, {p.x2, below2}, traceColour);
        middle1 = middle2;
        above1 = above2;
        below1 = below2;
    }
}

// Every component as a dashed trace of its own colour, over everything drawn
// before it: the values the synthesis kept, or computed from the table where
// the row's inputs are not those it kept them for.
void drawHarmonicTraces(DisplaySurface& surface, const RunState& state,
                        const SamplePoints& points) {
    const Single step = sampleStep(state.parameters);
    const Single lastRow = state.parameters.waveCount;
    const auto count = static_cast<std::size_t>(points.count);
    std::array<Single, maxRecords> angles;
    for (std::size_t k = 0; k < count; ++k) angles[k] = points.at[k + 1].angle;
    std::array<Extended, maxRecords> computed;
    std::array<std::int64_t, maxRecords + 1> ys;  // 1 to count: each sample's pixel row
    for (Single j = 1; j <= lastRow; j = nextCount(j)) {
        const int row = rowNumber(j);
        const WaveEntry& entry = state.table.row(row);
        // A row never filled has no value and draws no trace.
        if (entry.waveKind == WaveKind::Unset) continue;
        const int traceColour = state.traceChoice == "C" ? colour::black : 12 - row;
        const RowValues values =
            state.componentValues.rowValues(row, entry, step, state.parameters.recordCount, count,
                                            std::span(angles).first(count), computed);

        // The points come first, in a loop of their own (the quicker way),
        // up to the first that would fault; that one and any after it are
        // taken where their segments are drawn, so that a fault comes after
        // the segments before it, as it always does.
        std::size_t reached = 0;
        while (reached < values.faultAt) {
            Single u;
            Single height;
            if (!storesAsSingle(values.values[reached], u) ||
                !storesAsSingle(extend(u) * 100 + 500, height))
                break;
            ys[++reached] = pixelY(surface, roundDown(height));
        }

        for (std::size_t i = 1; i <= count; ++i) {
            const SamplePoint& p = points.at[i];
            if (i > reached) {
                if (i - 1 == values.faultAt) raiseFault(FaultKind::IllegalFunctionCall);
                const Single u = toSingle(values.values[i - 1]);
                ys[i] = pixelY(surface, roundDown(toSingle(extend(u) * 100 + 500)));
            }
            if (i > 1)
                surface.drawPixelLine({p.x1, ys[i - 1]}, {p.x2, ys[i]}, traceColour, style::dashed);
        }
    }
}

}  // namespace

Single labelStep(Single recordCount) {
    if (recordCount < 51) return 5;
    if (recordCount < 101) return 10;
    return 20;
}

namespace {

// The graph's place on the screen: the view port, the screen within a
// border of one pixel; the middle line across a first window of 1 to 100
// each way; the traces in a window whose x runs over the width of the
// samples from 2 on (sample I at I times the x scale, plus 1).
constexpr int viewLeft = 1;
constexpr int viewTop = 1;
constexpr int viewRight = DisplaySurface::width - 2;
constexpr int viewBottom = DisplaySurface::height - 2;
constexpr int middleWindowSize = 100;
constexpr int middleLine = middleWindowSize / 2;
constexpr int samplesWidth = 600;
constexpr int tracesLeft = 2;
// The sample labels: the label rows are cleared over their first columns,
// and a label stands at the column of its sample across the columns it
// spreads over.
constexpr int labelRowsCleared = 73;
constexpr int labelColumns = 76;

// Starts a drawing: the auto-range, the cleared graphics screen, the view
// port and the middle line; sets the state's x scale.
void startGraph(DisplaySurface& surface, RunState& state) {
    state.range = computeAutoRange(state.parameters, state.samples);

    surface.clearScreen();
    surface.setGraphicsMode();
    surface.setViewPort(viewLeft, viewTop, viewRight, viewBottom);
    surface.setWorldWindow(1, middleWindowSize, middleWindowSize, 1);
    surface.drawLine({1, middleLine}, {middleWindowSize, middleLine}, colour::lightRed);

    const Single recordCount = state.parameters.recordCount;
    // No run reaches it: the start-up and R never store 0 records, and the
    // synthesis before any drawing faults on them first.
    if (recordCount == 0) raiseFault(FaultKind::DivisionByZero);
    state.xScale = toSingle(samplesWidth / extend(recordCount));
}

// The sample numbers every label step along the top and bottom rows, each
// where the sample stands across the label columns, printed as the program
// prints its text; the lines are drawn over them.
void printSampleLabels(TextScreen& text, Single recordCount) {
    DisplaySurface& surface = text.surface();
    surface.locateCursor(1, 1);
    text.printItem(spaces(labelRowsCleared));
    surface.locateCursor(DisplaySurface::graphicsRows, 1);
    text.printItem(spaces(labelRowsCleared));

    const Single step = labelStep(recordCount);
    const Single last = toSingle(extend(recordCount) + 1);
    for (Single x = step; x <= last; x = nextCount(x, step)) {
        const Extended column = roundDown(labelColumns * extend(x) / extend(recordCount));
        // A label whose column lies beyond the row is left out.
        if (column > DisplaySurface::columns) continue;
        const int at = toInt32(column);
        // The number as printItem(x) prints it, formatted once for both rows.
        const std::string label = formatNumber(x) + ' ';
        surface.locateCursor(1, at);
        text.printItem(label, Ending::EndOfLine);
        surface.locateCursor(DisplaySurface::graphicsRows, at);
        text.printItem(label, Ending::None);
    }
}

// The dotted grid, the thick complex-wave trace and a dashed trace for every
// component.
void drawGraphLines(DisplaySurface& surface, const RunState& state) {
    const VerticalWindow window = verticalWindow(state.range);
    surface.setWorldWindow(tracesLeft, window.top, tracesLeft + samplesWidth - 1, window.bottom);
    drawGrid(surface, state, labelStep(state.parameters.recordCount), window);
    SamplePoints points;
    computeSamplePoints(surface, state, points);
    drawComplexWave(surface, state, window, points);
    drawHarmonicTraces(surface, state, points);
}

}  // namespace

void drawGraph(TextScreen& text, RunState& state) {
    startGraph(text.surface(), state);
    printSampleLabels(text, state.parameters.recordCount);
    drawGraphLines(text.surface(), state);
}

}  // namespace wavesynth
