// The menu's commands, as whole headless sessions.

#include "dialogue/menu.hpp"

#include <gtest/gtest.h>

#include "model/synthesis.hpp"
#include "support/session.hpp"

namespace wavesynth {
namespace {

using testing::enters;
using testing::menuPrompt;
using testing::runSession;

// Start-up with the defaults (three rows), a key at "Hit any key".
const std::string defaults = enters(15) + " ";
// Start-up with four default rows.
const std::string fourRows = "\n4\n" + enters(17) + " ";

TEST(Menu, DeleteMovesTheRowsUp) {
    // Row 2 is deleted, and the rows below it move up with their amplitudes, so the third harmonic
    // keeps its .577.
    auto s = runSession(fourRows + "d\n2\n ");
    const RunState& st = s->state;
    EXPECT_EQ(st.parameters.waveCount, 3);
    EXPECT_EQ(st.table.row(2).harmonicNumber, 3);
    EXPECT_EQ(st.table.row(3).harmonicNumber, 4);
    EXPECT_EQ(st.table.row(4).harmonicNumber, 4);  // the old last row stays
    EXPECT_EQ(s->row(25), "# 1 =  1   1   0  S         # 2 =  3   .577   0  S");
    // The listing prints rows in pairs. With three rows left, the second line still shows row 4
    // and what the deletion left there.
    EXPECT_EQ(s->row(26), "# 3 =  4   .5   0  S        # 4 =  4   .5   0  S");

    // A row number below 1 or above the count of four leaves the table alone. An empty reply and a
    // word count as zero.
    for (const char* refused : {"0", "-1", "5", "", "abc", "0.99"}) {
        auto r = runSession(fourRows + "d\n" + refused + "\n ");
        EXPECT_EQ(r->state.parameters.waveCount, 4) << refused;
    }
}

TEST(Menu, DeletingTheOnlyRowThenAddingEntersRowOne) {
    auto s = runSession("\n1\n" + enters(5) + " d\n1\n ");
    EXPECT_EQ(s->state.parameters.waveCount, 0);
    EXPECT_EQ(s->state.samples[60], 500);  // the flat wave
    EXPECT_EQ(s->row(25), menuPrompt);     // no listing
    // With no rows left, the added one becomes row 1. Its harmonic is typed as 5 and the three
    // empty replies take the defaults.
    auto a = runSession("\n1\n" + enters(5) + " d\n1\n a\n5\n\n\n\n ");
    EXPECT_EQ(a->state.parameters.waveCount, 1);
    EXPECT_EQ(a->state.table.row(1).harmonicNumber, 5);
}

TEST(Menu, ModifyEntersARowAgain) {
    auto s = runSession(defaults + "m\n2.5\n");
    EXPECT_EQ(s->row(29), "HARMONIC # < 2.5 >");
    auto t = runSession(defaults + "m\n2.5\n\n\n\n\n ");
    EXPECT_EQ(t->state.table.row(2).harmonicNumber, 2.5F);
    EXPECT_EQ(t->state.parameters.currentWave, 2.5F);
    for (const char* refused : {"0", "0.5", "4", "-1"}) {
        auto r = runSession(defaults + "m\n" + refused + "\n ");
        EXPECT_EQ(r->tones(), 2) << refused;  // straight back to the graph
        EXPECT_EQ(r->state.table.row(2).harmonicNumber, 2) << refused;
    }
    auto last = runSession(defaults + "m\n3\n7\n\n\n\n ");
    EXPECT_EQ(last->state.table.row(3).harmonicNumber, 7);
    // Any number above 0 is taken: 0.7 enters row 1 again.
    auto fraction = runSession(defaults + "m\n0.7\n5\n\n\n\n ");
    EXPECT_EQ(fraction->state.table.row(1).harmonicNumber, 5);
    EXPECT_EQ(fraction->state.parameters.currentWave, 0.7F);
}

TEST(Menu, RecordsAreTakenFromOneTo600) {
    for (const char* kept : {"0", "-1", "", "601", "1E39", "1E-50"}) {
        auto r = runSession(defaults + "r\n" + kept + "\n ");
        EXPECT_EQ(r->state.parameters.recordCount, 120) << kept;
        // Sample 121 lies just past the 120 records, so a zero here shows that no longer wave was
        // computed.
        EXPECT_EQ(r->state.samples[121], 0) << kept;
    }
    auto r = runSession(defaults + "r\n60\n ");
    EXPECT_EQ(r->state.parameters.recordCount, 60);
    SampleBuffer fresh;
    // A fresh computation from the session's final state must give the same samples. It shows that
    // the new record count was applied to the wave and not merely stored.
    synthesizeSamples(r->state.parameters, r->state.table, fresh);
    for (int i = 1; i <= 60; ++i) EXPECT_EQ(r->state.samples[i], fresh[i]) << i;
}

TEST(Menu, AddStopsAtTenRows) {
    auto s = runSession("\n10\n" + enters(41) + " a\n ");
    EXPECT_EQ(s->state.parameters.waveCount, 10);
    EXPECT_EQ(s->tones(), 2);
    // With a count of -1 the start-up asks for no rows, and adding leaves the count as it is. The
    // script supplies no replies for a row, so the second tone shows that none was asked for.
    auto negative = runSession("\n-1\n\n a\n ");
    EXPECT_EQ(negative->state.parameters.waveCount, -1);
    EXPECT_EQ(negative->tones(), 2);
}

TEST(Menu, CyclesAndRecordsKeepTheStoredPhases) {
    auto s = runSession("\n1\n\n\n90\n\n\n c\n2\n r\n600\n ");
    EXPECT_EQ(s->state.parameters.cycleCount, 2);
    EXPECT_EQ(s->state.parameters.recordCount, 600);
    EXPECT_EQ(s->state.table.row(1).phase, 47.12385177612305F);
    // No reply leaves 0 cycles, which the phases are divided by.
    for (const char* zero : {"", "0", "-0", "abc"}) {
        auto c = runSession(defaults + "c\n" + zero + "\n ");
        EXPECT_EQ(c->state.parameters.cycleCount, 1) << zero;
    }
}

TEST(Menu, LinesStoresTheTraceChoice) {
    // The reply is kept whole and in capitals, whatever it says. Even an unknown word or an empty
    // reply is stored and followed by a redraw.
    const struct {
        const char* reply;
        const char* choice;
    } cases[] = {{"h", "H"}, {"c", "C"}, {"", ""}, {"all", "ALL"}};
    for (const auto& c : cases) {
        auto s = runSession(defaults + "l\n" + c.reply + "\n ");
        EXPECT_EQ(s->state.traceChoice, c.choice) << c.reply;
        EXPECT_EQ(s->tones(), 2);
    }
}

TEST(Menu, TenRowsScrollTheGraphUnderTheListing) {
    auto s = runSession("\n10\n" + enters(41) + " ");
    // Five lines of pairs starting at row 25 end on row 29, where the last line end scrolls once.
    // That puts the first pair on row 24 and the menu on row 29.
    EXPECT_EQ(s->row(24), "# 1 =  1   1   0  S         # 2 =  2   .707   0  S");
    EXPECT_EQ(s->row(28), "# 9 =  9   .333   0  S      # 10 =  10   .316   0  S");
    EXPECT_EQ(s->row(29), menuPrompt);
    EXPECT_EQ(s->row(1), "");  // the top labels scrolled away
    // The menu reply's line end scrolls once more: the prompt moves to 28.
    auto r = runSession("\n10\n" + enters(41) + " r\n");
    EXPECT_EQ(r->row(28), menuPrompt + std::string("r"));
    EXPECT_EQ(r->row(29), "NUMBER OF RECORDS <600 Max.>");

    // The graph moves with the text: the middle line drawn at pixel row 242
    // stands at 226 after one scroll and at 210 after two.
    const auto lightRedIn = [](const testing::Session& session, int y) {
        int n = 0;
        for (int x = 1; x <= 638; ++x) n += session.surface.pixel(x, y) == colour::lightRed;
        return n;
    };
    EXPECT_GT(lightRedIn(*s, 226), 300);
    EXPECT_LT(lightRedIn(*s, 242), 100);
    EXPECT_GT(lightRedIn(*r, 210), 300);
    EXPECT_LT(lightRedIn(*r, 226), 100);
}

}  // namespace
}  // namespace wavesynth
