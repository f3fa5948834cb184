#include "plot/graph.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "dialogue/console.hpp"
#include "frontends/headless/script_host.hpp"
#include "model/synthesis.hpp"
#include "plot/screen_picture.hpp"
#include "support/fault.hpp"
#include "support/numbers.hpp"
#include "support/screen_rows.hpp"
#include "support/session.hpp"

namespace wavesynth {
namespace {

// One drawing of a state with the given records and rows, as the main loop
// makes it after the start-up dialogue.
class GraphTest : public ::testing::Test {
protected:
    void draw(Single records, std::vector<WaveEntry> rows = {}, std::string traceChoice = "") {
        state_ = RunState{};
        state_.parameters = {records, toSingle(rows.size()), 1, 0};
        for (std::size_t i = 0; i < rows.size(); ++i)
            state_.table.row(static_cast<int>(i + 1)) = rows[i];
        state_.traceChoice = std::move(traceChoice);
        synthesizeSamples(state_.parameters, state_.table, state_.samples);
        drawGraph(console_, state_);
    }

    std::string row(int number) const { return testing::screenRow(surface_, number); }

    // The x of every pixel in a pixel row with the colour.
    std::vector<int> columnsOf(int y, int colourIndex) const {
        std::vector<int> xs;
        for (int x = 0; x < DisplaySurface::width; ++x)
            if (surface_.pixel(x, y) == colourIndex) xs.push_back(x);
        return xs;
    }

    int count(int colourIndex) const {
        int n = 0;
        for (const auto p : surface_.raster()) n += p == colourIndex;
        return n;
    }

    DisplaySurface surface_;
    ScriptHost host_{{}};
    Console console_{surface_, host_};
    RunState state_;
};

const WaveEntry sine{1, 1, 0, WaveKind::Sine};

// The label row as the labels print it: " X " with its digits one column
// right of the computed column.
std::string labelRow(std::vector<std::pair<int, int>> labels) {
    std::string row(80, ' ');
    for (const auto& [value, column] : labels) {
        const std::string text = std::to_string(value);
        row.replace(static_cast<std::size_t>(column), text.size(), text);
    }
    return row;
}

TEST_F(GraphTest, ScaleAndLabelStep) {
    const struct {
        Single records;
        Single step;
        Single xScale;
    } cases[] = {{50, 5, 12},  {51, 10, 600.0F / 51}, {100, 10, 6}, {101, 20, 600.0F / 101},
                 {120, 20, 5}, {600, 20, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(labelStep(c.records), c.step) << c.records;
        draw(c.records);
        EXPECT_EQ(state_.xScale, c.xScale) << c.records;
    }
}

TEST_F(GraphTest, LabelsStandOnTheTopAndBottomRows) {
    // clang-format off
    const struct {
        Single records;
        std::vector<std::pair<int, int>> labels;  // value, computed column
    } cases[] = {
        {120, {{20, 12}, {40, 25}, {60, 38}, {80, 50}, {100, 63}, {120, 76}}},
        {50, {{5, 7}, {10, 15}, {15, 22}, {20, 30}, {25, 38}, {30, 45}, {35, 53}, {40, 60},
              {45, 68}, {50, 76}}},
        {51, {{10, 14}, {20, 29}, {30, 44}, {40, 59}, {50, 74}}},
        {4, {}},  // 5 = N + 1 would stand in column 95: left out
        {2, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        draw(c.records);
        EXPECT_EQ(row(1), labelRow(c.labels)) << c.records;
        EXPECT_EQ(row(30), labelRow(c.labels)) << c.records;
    }
    draw(120);
    EXPECT_EQ(surface_.cursor(), (TextCursor{30, 81}));
    draw(2);
    EXPECT_EQ(surface_.cursor(), (TextCursor{30, 74}));

    // 30 labels 2.5 columns apart: each overwrites the blank after the last.
    draw(600);
    EXPECT_EQ(row(1).substr(0, 12), "  20 4 60 8 ");
    EXPECT_EQ(row(30).substr(75, 5), " 600 ");
    draw(499);
    EXPECT_EQ(row(30).substr(75, 5), " 500 ");
}

TEST_F(GraphTest, ALastLabelThatDoesNotFitScrollsOnto29) {
    for (const int records : {19, 24, 29, 34}) {
        draw(toSingle(records));
        EXPECT_EQ(row(1), labelRow({{records + 1, 1}})) << records;
        EXPECT_EQ(row(29), labelRow({{records + 1, 1}})) << records;
        EXPECT_EQ(surface_.cursor(), (TextCursor{29, 5})) << records;
    }
}

TEST_F(GraphTest, GridDotsEverySixteenPixelRows) {
    draw(120);
    EXPECT_EQ(columnsOf(1, colour::green), (std::vector<int>{105, 212, 318, 424, 531, 637}));
    for (const int x : {105, 637}) {
        int dots = 0;
        for (int y = 0; y < DisplaySurface::height; ++y)
            if (surface_.pixel(x, y) == colour::green) {
                EXPECT_EQ((y - 1) % 16, 0) << y;
                ++dots;
            }
        EXPECT_EQ(dots, 30) << x;
    }
    draw(600);
    const auto columns = columnsOf(1, colour::green);
    ASSERT_EQ(columns.size(), 30U);
    EXPECT_EQ(columns[0], 20);
    EXPECT_EQ(columns[1], 41);
    EXPECT_EQ(columns[2], 63);
    EXPECT_EQ(columns.back(), 637);
    draw(499);  // X = 500 = N + 1 lands on the plot's right edge
    EXPECT_EQ(columnsOf(1, colour::green).back(), 638);
}

TEST_F(GraphTest, MiddleLineAndComplexTrace) {
    draw(120, {sine});
    // The middle line runs across the plot, columns 1 to 637, but where the
    // dashed trace of row 1 crosses it at sample 60.
    std::vector<int> middle;
    for (int x = 1; x <= 637; ++x)
        if (x != 321) middle.push_back(x);
    EXPECT_EQ(columnsOf(242, colour::lightRed), middle);
    EXPECT_EQ(surface_.pixel(321, 242), 12 - 1);
    // The trace's pixel columns, off the middle line: samples 1 to 120 run
    // from column 5 to column 638.
    std::set<int> xs;
    for (int y = 1; y <= 478; ++y)
        if (y != 242)
            for (const int x : columnsOf(y, colour::lightRed)) xs.insert(x);
    EXPECT_EQ(*xs.begin(), 5);
    EXPECT_EQ(*xs.rbegin(), 638);

    draw(600, {sine});
    xs.clear();
    for (int y = 1; y <= 478; ++y)
        if (y != 242)
            for (const int x : columnsOf(y, colour::lightRed)) xs.insert(x);
    EXPECT_EQ(*xs.begin(), 1);
    EXPECT_EQ(*xs.rbegin(), 638);
}

TEST_F(GraphTest, HarmonicTraceOfTheFourSampleSine) {
    draw(4, {sine});
    EXPECT_EQ(state_.range.high, 620);
    EXPECT_EQ(state_.range.low, 380);
    // (151, 600) is pixel (159, 41), the first pixel of the first dash; the
    // last segment, from pixel (478, 438) up to (638, 241), is mostly
    // vertical: its 198 pixels end in a gap of the pattern.
    EXPECT_EQ(surface_.pixel(159, 41), 11);
    EXPECT_EQ(surface_.pixel(478, 438), 11);
    EXPECT_NE(surface_.pixel(638, 241), 11);
    draw(4, {sine}, "C");
    EXPECT_EQ(surface_.pixel(159, 41), 0);
    EXPECT_EQ(count(11), 0);
    EXPECT_GT(count(colour::lightRed), 638);
}

TEST_F(GraphTest, TraceChoiceHidesOneKind) {
    std::vector<WaveEntry> ten;
    for (int j = 1; j <= 10; ++j) ten.push_back({toSingle(j), 1, 0, WaveKind::Sine});
    draw(600, ten);
    for (int c = 2; c <= 11; ++c) EXPECT_GT(count(c), 0) << c;

    draw(600, ten, "H");
    // Only the middle line is left in light red, where no trace erased it.
    for (int y = 1; y <= 478; ++y) {
        if (y != 242) {
            EXPECT_TRUE(columnsOf(y, colour::lightRed).empty()) << y;
        }
    }
    for (int c = 2; c <= 11; ++c) EXPECT_GT(count(c), 0) << c;

    draw(600, ten, "C");
    for (int c = 3; c <= 11; ++c) EXPECT_EQ(count(c), 0) << c;
    EXPECT_GT(count(colour::lightRed), 638);

    // Only the whole replies H and C hide a kind: any other draws both.
    for (const char* both : {"HX", "CX", "A", "HC"}) {
        draw(600, ten, both);
        for (int c = 2; c <= 11; ++c) EXPECT_GT(count(c), 0) << both << " " << c;
        EXPECT_GT(count(colour::lightRed), 638) << both;
    }
}

TEST_F(GraphTest, FlatWavesDrawAcrossTheMiddle) {
    for (const Single records : {1.0F, 4.0F, 120.0F}) {
        draw(records, {WaveEntry{1, 0, 0, WaveKind::Sine}});
        EXPECT_EQ(state_.range.high, 500);
        EXPECT_EQ(state_.range.low, 500);
    }
    draw(120, {});
    // The trace at 500 in the window 499 to 501.
    EXPECT_EQ(surface_.pixel(320, 239), colour::lightRed);
}

// The traces show the values the synthesis kept where they are a row's
// values, and compute the row again where its inputs changed since: the
// picture is the same as one drawn from no kept values at all.
TEST_F(GraphTest, TracesTakeKeptValuesOnlyForTheSameInputs) {
    const std::vector<WaveEntry> rows = {
        sine, {3, 0.577F, 0.5F, WaveKind::Cosine}, {5, 0.447F, -0.0F, WaveKind::Sine}};
    const auto picture = [&](const std::function<void(RunState&)>& change) {
        draw(120, rows);
        change(state_);
        drawGraph(console_, state_);
        return std::vector<std::uint8_t>(surface_.raster().begin(), surface_.raster().end());
    };
    const auto keep = [](RunState& s) {
        synthesizeSamples(s.parameters, s.table, s.samples, s.componentValues);
    };
    const auto plain = picture([](RunState&) {});
    EXPECT_EQ(picture(keep), plain);

    const std::function<void(RunState&)> changes[] = {
        [](RunState& s) { s.table.row(2).harmonicNumber = 4; },
        [](RunState& s) { s.table.row(3).phase = 0.25F; },
        [](RunState& s) { s.table.row(1).waveKind = WaveKind::Cosine; },
        [](RunState& s) { s.parameters.cycleCount = 2; },
        [](RunState& s) { s.parameters.recordCount = 60; },
    };
    for (std::size_t c = 0; c < std::size(changes); ++c) {
        // The samples stay those of before the change; only the traces
        // follow the table and the counts.
        const auto fresh = picture(changes[c]);
        const auto stale = picture([&](RunState& s) {
            keep(s);
            changes[c](s);
        });
        EXPECT_EQ(stale, fresh) << c;
        EXPECT_NE(fresh, plain) << c;
    }
}

// The drawing's own faults. A sine of amplitude 1E7 has samples that span
// 2e9, which fits; the margins make the window 2.4e9 high, which does not.
TEST(GraphFaults, AWindowTooHighOverflows) {
    auto s = testing::runSession("\n1\n\n\n\nm\n1E7\n\n");
    EXPECT_EQ(testing::eventsJson(s->outcome.events), R"([{"type":"fault","message":"Overflow"}])");
    EXPECT_GT(std::int64_t{s->state.range.high} - s->state.range.low, INT32_MAX);
}

TEST_F(GraphTest, FaultsOfAStateNoSessionMakes) {
    // No records: the start-up and R never store 0, and the synthesis faults
    // on it first; the drawing's own guard holds all the same.
    state_ = RunState{};
    EXPECT_FAULT(drawGraph(console_, state_), FaultKind::DivisionByZero);
    // A row changed since its synthesis, to an angle beyond 2^31: its trace
    // computes its values anew and meets the fault the synthesis would have.
    draw(4, {sine});
    state_.table.row(1).harmonicNumber = 5e8F;
    EXPECT_FAULT(drawGraph(console_, state_), FaultKind::IllegalFunctionCall);
}

}  // namespace
}  // namespace wavesynth
