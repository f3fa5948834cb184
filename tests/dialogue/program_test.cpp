/*
 * Runs the whole program on scripted keys, from the start-up questions through the graph, the key
 * wait and the menu to the exit. Most tests use runSession and end the script where they want to
 * look: the session stops when the next key is missing, and its screen, state and events can be
 * examined there. A host with a late key is used with runProgram directly, to see a fault report
 * through to its exit status.
 */
#include "dialogue/program.hpp"

#include <gtest/gtest.h>

#include <deque>

#include "dialogue/host.hpp"
#include "model/run_state.hpp"
#include "plot/display_surface.hpp"
#include "support/session.hpp"

namespace wavesynth {
namespace {

using testing::enters;
using testing::menuPrompt;
using testing::runSession;

TEST(StartUp, FourteenEmptyRepliesWaitAtTheKindOfRowThree) {
    // Records, waves and cycles take three replies and each row takes four, so the 14th answers
    // row three's amplitudes. Its kind is the question left open.
    auto session = runSession(enters(14));
    ASSERT_FALSE(session->exited());
    const std::string expected[] = {
        "HOW MANY RECS (600 Max.) <120>",
        "HOW MANY WAVE LENGTHS <3>",
        "CYCLES <1>",
        "",
        "WAVE 1 ..................",
        "HARMONIC # < 1 >",
        "PHASE ANGLE <0>",
        "AMPLITUDES A)AUTO M)ANUAL <A>",
        "S)INE C)OSINE <S>",
        "",
        "WAVE 2 ..................",
        "HARMONIC # < 2 >",
        "PHASE ANGLE <0>",
        "AMPLITUDES A)AUTO M)ANUAL <A>",
        "S)INE C)OSINE <S>",
        "",
        "WAVE 3 ..................",
        "HARMONIC # < 3 >",
        "PHASE ANGLE <0>",
        "AMPLITUDES A)AUTO M)ANUAL <A>",
        "S)INE C)OSINE <S>",
    };
    for (int row = 1; row <= 21; ++row) EXPECT_EQ(session->row(row), expected[row - 1]) << row;
    // The prompt is 17 characters long, and the cursor waits right after it.
    EXPECT_EQ(session->surface.cursor(), (TextCursor{21, 18}));
}

TEST(StartUp, EmptyRepliesGiveTheDefaults) {
    auto session = runSession(enters(15));
    const RunState& s = session->state;
    EXPECT_EQ(s.parameters.recordCount, 120);
    EXPECT_EQ(s.parameters.waveCount, 3);
    EXPECT_EQ(s.parameters.cycleCount, 1);
    // Automatic amplitudes equal one over the square root of the harmonic number to three places:
    // 0.707 for 2 and 0.577 for 3.
    const WaveEntry expected[] = {
        {1, 1, 0, WaveKind::Sine}, {2, 0.707F, 0, WaveKind::Sine}, {3, 0.577F, 0, WaveKind::Sine}};
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(s.table.row(row).harmonicNumber, expected[row - 1].harmonicNumber);
        EXPECT_EQ(s.table.row(row).amplitude, expected[row - 1].amplitude);
        EXPECT_EQ(s.table.row(row).phase, 0);
        EXPECT_EQ(s.table.row(row).waveKind, WaveKind::Sine);
    }
    // Row 4 was never entered and has no kind, which is why a listing that includes it prints no
    // letter there.
    EXPECT_EQ(s.table.row(4).waveKind, WaveKind::Unset);
}

TEST(StartUp, CountsWithoutRoomAreAskedAgain) {
    // 601 and 11 are over the limits and the same question comes again on the next row; 600 is
    // still accepted. A negative count of waves is not too large, so -2 is taken and the cycles
    // are asked for next.
    auto session = runSession("601\n600\n11\n-2\n");
    EXPECT_EQ(session->row(1), "HOW MANY RECS (600 Max.) <120>601");
    EXPECT_EQ(session->row(2), "HOW MANY RECS (600 Max.) <120>600");
    EXPECT_EQ(session->row(3), "HOW MANY WAVE LENGTHS <3>11");
    EXPECT_EQ(session->row(4), "HOW MANY WAVE LENGTHS <3>-2");
    EXPECT_EQ(session->state.parameters.recordCount, 600);
    EXPECT_EQ(session->state.parameters.waveCount, -2);
    EXPECT_EQ(session->row(5), "CYCLES <1>");
}

TEST(Faults, ReportEndsTheRunAfterOneKey) {
    auto session = runSession("1E39\nmore keys");
    ASSERT_FALSE(session->exited());
    EXPECT_EQ(session->row(1), "HOW MANY RECS (600 Max.) <120>1E39");
    EXPECT_EQ(session->row(2), "");
    EXPECT_EQ(session->row(3), "Overflow");
    EXPECT_EQ(session->row(4), "Hit any key to return to system");
    EXPECT_EQ(session->surface.cursor(), (TextCursor{4, 32}));
    // The nine characters of "more keys" were dropped by the report before it began to wait, so
    // none of them could answer it.
    EXPECT_EQ(session->outcome.keysLeft, 9U);
    EXPECT_EQ(testing::eventsJson(session->outcome.events),
              R"([{"type":"fault","message":"Overflow"}])");
}

// A keyboard that goes on delivering keys typed after the fault report's
// discard, as a real one does.
class LateKeyHost final : public Host {
public:
    explicit LateKeyHost(std::vector<Key> keys) : keys_(keys.begin(), keys.end()) {}
    // Serves the typed keys first, then the late ones.
    Key nextKey(CursorShape) override {
        if (keys_.empty()) {
            // Once the late key is used up, another request ends the run by an exception, so a
            // program that waits too often fails the test instead of hanging.
            if (lateKeys_ == 0) throw RunAborted{};
            --lateKeys_;
            return Key::character('x');
        }
        const Key key = keys_.front();
        keys_.pop_front();
        return key;
    }
    // Clears what has been typed but not the late key, which arrives after the discard.
    void discardTypeAhead() override { keys_.clear(); }
    void startTone(int, double) override {}
    void ringBell() override {}
    void pause(std::chrono::milliseconds) override {}
    int lateKeys_ = 1;

private:
    std::deque<Key> keys_;
};

TEST(Faults, ExitStatusIsOneAfterTheReport) {
    DisplaySurface surface;
    // Two defaults and then an overflow at the cycles. "ignored" is waiting when the report
    // begins.
    LateKeyHost host(testing::keys("\n\n1E40\nignored"));
    EXPECT_EQ(runProgram(surface, host), 1);
    // The late key ended the report. Had the typed keys survived the discard, one of them would
    // have done so and this count would still be 1.
    EXPECT_EQ(host.lateKeys_, 0);
}

// The main loop's turns: the graph, the key wait, the listing and the menu.

// Start-up with the defaults (three rows), a key at "Hit any key".
const std::string defaults = enters(15) + " ";

TEST(MainLoop, DefaultSessionShowsTheListingAndTheMenu) {
    // Without the final key the session is still at the wait, so the prompt and the graph's single
    // beep can be seen before the listing replaces the prompt.
    auto at = runSession(enters(15));
    EXPECT_EQ(at->row(26), "Hit any key");
    EXPECT_EQ(at->surface.cursor(), (TextCursor{27, 1}));
    // The graph's beep.
    EXPECT_EQ(testing::eventsJson(at->outcome.events),
              R"([{"type":"tone","frequency":2048,"ticks":0.5}])");

    auto s = runSession(defaults);
    EXPECT_EQ(s->row(25), "# 1 =  1   1   0  S         # 2 =  2   .707   0  S");
    // Three rows make two lines, and the fourth place shows the unused row: zeros and no letter
    // for the kind.
    EXPECT_EQ(s->row(26), "# 3 =  3   .577   0  S      # 4 =  0   0   0");
    EXPECT_EQ(s->row(27), menuPrompt);
    EXPECT_EQ(s->surface.cursor(), (TextCursor{27, 60}));
}

TEST(MainLoop, QuitEndsInTextModeAndOtherRepliesRedraw) {
    for (const char* quit : {"q\n", "Q\n", " q \n"}) {
        auto s = runSession(defaults + quit);
        ASSERT_TRUE(s->exited()) << quit;
        EXPECT_EQ(*s->outcome.exitStatus, 0);
        EXPECT_EQ(s->surface.mode(), ScreenMode::Text);
        // The text screen is blank and the cursor is back at its first position.
        EXPECT_EQ(s->row(1), "");
        EXPECT_EQ(s->surface.cursor(), (TextCursor{1, 1}));
    }
    // Quitting needs the single letter as the whole reply. Words that merely begin with it draw
    // the graph again, which the second beep shows.
    for (const char* redraw : {"quit\n", "QQ\n", "\n", "x\n"}) {
        auto s = runSession(defaults + redraw);
        EXPECT_FALSE(s->exited()) << redraw;
        EXPECT_EQ(s->tones(), 2) << redraw;
        EXPECT_EQ(s->surface.mode(), ScreenMode::Graphics);
    }
}

TEST(MainLoop, AnExtendedKeyAtTheWaitEndsTheNextWaitAtOnce) {
    // F1 ends the first wait; the menu reply is typed; the redraw's wait
    // ends at once with F1's second byte, so the menu is asked again.
    auto s = runSession(enters(15) + "{F1}\n");
    // The second beep proves the redraw. The script holds no key for the wait after it, so the
    // menu prompt below must come from the byte left by F1.
    EXPECT_EQ(s->tones(), 2);
    EXPECT_EQ(s->row(27), menuPrompt);
    EXPECT_EQ(s->surface.cursor(), (TextCursor{27, 60}));
    // Ctrl+C and Ctrl+Break are ordinary keys at the wait: no break, and the
    // menu's Q ends the run.
    for (const char* key : {"{Ctrl+C}", "{Ctrl+Break}"}) {
        auto t = runSession(enters(15) + key + "q\n");
        EXPECT_EQ(t->outcome.exitStatus, 0) << key;
        EXPECT_EQ(t->outcome.events.size(), 1U) << key;  // the graph's beep alone
        EXPECT_EQ(t->tones(), 1) << key;
    }
}

TEST(MainLoop, UnusualSessionsDrawWithoutAFault) {
    // Counts at the edges: 0.4 waves, for which no row is asked, then a single record, four
    // records, and a negative number of records with the three default rows.
    for (const char* script : {"\n0.4\n\n ", "1\n1\n\n\n\n\n\n ", "4\n1\n\n\n\n\n\n ",
                               "-5\n\n"
                               "\n"
                               "\n\n\n\n"
                               "\n\n\n\n"
                               "\n\n\n\n"
                               " "}) {
        auto s = runSession(script);
        EXPECT_FALSE(s->exited()) << script;
        // The beep belongs to the graph, so one tone shows that the drawing was reached even with
        // nothing sensible to draw.
        EXPECT_EQ(s->tones(), 1) << script;
        EXPECT_EQ(s->outcome.events.count(RunEvent::Type::Fault), 0U) << script;
    }
}

}  // namespace
}  // namespace wavesynth
