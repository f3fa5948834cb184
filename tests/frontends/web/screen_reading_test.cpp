// What a screen reader is told of the screen, step by step: the screen's
// rows and the cursor at each wait, and what the live region says then.

#include "frontends/web/screen_reading.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wavesynth {
namespace {

using Rows = std::vector<std::string>;
using Said = std::vector<std::string>;

Rows textScreen(std::initializer_list<std::string> top) {
    Rows rows(top);
    rows.resize(DisplaySurface::textRows);
    return rows;
}

struct Step {
    Rows rows;
    TextCursor cursor;
    bool replyTyped;
    Said said;
};

void play(const std::vector<Step>& steps) {
    ScreenReading reading;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        EXPECT_EQ(reading.update(step.rows, step.cursor, step.replyTyped), step.said)
            << "step " << i + 1;
    }
}

TEST(ScreenReading, SaysThePromptThenTheReplyAsItIsTyped) {
    const std::string recs = "HOW MANY RECS (600 Max.) <120>";
    play({
        {textScreen({recs}), {1, 31}, true, {recs}},
        {textScreen({recs + "2"}), {1, 32}, true, {"2"}},
        {textScreen({recs + "24"}), {1, 33}, true, {"4"}},
        {textScreen({recs + "24"}), {1, 32}, true, {"4"}},     // Left: the character reached
        {textScreen({recs + "2"}), {1, 32}, true, {"2"}},      // Del: the reply as it stands
        {textScreen({recs + "2"}), {1, 33}, true, {"space"}},  // rows come without trailing blanks
        {textScreen({recs + "2"}), {1, 32}, true, {"blank"}},  // Left, onto the blank
        {textScreen({recs}), {1, 31}, true, {"blank"}},        // Esc: the reply is empty
        {textScreen({recs + "240"}), {1, 34}, true, {"240"}},  // typed ahead, read at once
        {textScreen({recs + "240", "HOW MANY WAVE LENGTHS <3>"}),
         {2, 26},
         true,
         {"HOW MANY WAVE LENGTHS <3>"}},
        {textScreen({recs + "240", "HOW MANY WAVE LENGTHS <3>"}), {2, 27}, true, {"space"}},
    });
}

TEST(ScreenReading, SaysOnlyTheLinesWritten) {
    Rows full;
    for (int i = 1; i <= DisplaySurface::textRows; ++i) full.push_back("LINE " + std::to_string(i));
    full.back() = "LAST <1>";
    Rows scrolled(full.begin() + 1, full.end());
    scrolled.back() = "LAST <1>5";
    scrolled.push_back("NEXT <2>");
    Rows graph(DisplaySurface::graphicsRows);
    graph[0] = graph[28] = "  20  40";
    graph[23] = "\uFFFD";  // a white trace over a cell: no character
    graph[24] = "Hit any key";
    Rows listed = graph;
    listed[24] = "# 1 =  1   1   0  S";
    listed[26] = "A)dd Q)UIT <redraw>";
    play({
        {full, {25, 9}, true, Said(full.begin(), full.end())},
        // A reply typed ahead and its line end scroll the text up a row.
        {scrolled, {25, 9}, true, {"5", "NEXT <2>"}},
        // The graph: a screen of its own, the row written last said last.
        {graph, {26, 1}, false, {"  20  40", "  20  40", "Hit any key"}},
        {graph, {26, 1}, false, {}},
        {listed, {27, 20}, true, {"# 1 =  1   1   0  S", "A)dd Q)UIT <redraw>"}},
    });
}

TEST(ScreenReading, RowsDropTheirTrailingBlanks) {
    EXPECT_EQ(screenRows("AB  \n\n C\n"), (Rows{"AB", "", " C"}));
}

}  // namespace
}  // namespace wavesynth
