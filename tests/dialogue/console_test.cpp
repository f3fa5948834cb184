/*
 * Runs a console on an in-memory display surface with a scripted host in place of the keyboard and
 * speaker, then reads back the screen text, the cursor and the recorded events. The output tests
 * share one console per test and place the cursor by hand before printing. The reply tests make a
 * new host and console for each script but keep the surface, so a later reply starts where the
 * earlier one left the cursor. A script that runs out of keys ends a wait with RunAborted.
 */
#include "dialogue/console.hpp"

#include <gtest/gtest.h>

#include "frontends/headless/script_host.hpp"
#include "plot/screen_picture.hpp"
#include "support/fault.hpp"
#include "support/screen_rows.hpp"
#include "support/session.hpp"

namespace wavesynth {
namespace {

using testing::keys;

class ConsoleTest : public ::testing::Test {
protected:
    explicit ConsoleTest(std::vector<Key> typed = {}) : host_(std::move(typed)) {}

    void graphics() { surface_.setGraphicsMode(); }
    void at(int row, int column) { surface_.moveCursor({row, column}); }
    TextCursor cursor() const { return surface_.cursor(); }
    std::string rowText(int row) const { return testing::trimmedRow(surface_, row); }

    DisplaySurface surface_;
    ScriptHost host_;
    // Must stay below the surface and the host: members are constructed in the order of their
    // declaration, and the console is built from those two and goes on writing to them.
    Console console_{surface_, host_};
};

TEST_F(ConsoleTest, PrintsAHeaderLine) {
    console_.printItem("WAVE");
    // A number brings its own blanks, one in the place of the sign and one after it, which is why
    // the header needs none in its texts.
    console_.printItem(1.0F);
    console_.printItem("..................", Ending::EndOfLine);
    EXPECT_EQ(rowText(1), "WAVE 1 ..................");
    EXPECT_EQ(cursor(), (TextCursor{2, 1}));
}

TEST_F(ConsoleTest, FitsAnItemOrStartsItOnTheNextRow) {
    // Column 81 means that the row is full and the wrap is still to come. An item is measured
    // against 81 minus the column: 78 leaves 3 places, 77 leaves 4. An item that does not fit
    // moves as a whole instead of being split.
    const struct {
        int column;
        std::string_view text;
        TextCursor after;
    } cases[] = {
        {78, " 20 ", {6, 5}},   // 4 characters do not fit in 3: next row, columns 1-4
        {77, " 20 ", {5, 81}},  // fit exactly, leaving the wrap pending
        {1, std::string_view(""), {5, 1}},
        {81, "", {5, 81}},  // an empty string always fits
        {81, "x", {6, 2}},
    };
    for (const auto& c : cases) {
        at(5, c.column);
        console_.printItem(c.text);
        EXPECT_EQ(cursor(), c.after) << "from column " << c.column << " '" << c.text << "'";
    }
    at(1, 1);
    console_.printItem(std::string(100, 'a'));  // longer than a row: wraps
    // 80 characters fill row 1 and 20 go to row 2, so the cursor stands on column 21.
    EXPECT_EQ(cursor(), (TextCursor{2, 21}));
}

TEST_F(ConsoleTest, MovesToTheNextPrintZone) {
    // Zones are 14 columns wide and start at 1, 15, 29, 43 and 57. A cursor already at the start
    // of a zone still moves on, so 15 goes to 29. From 57 onwards the next zone would start at 71
    // and not fit in 80 columns, so the move goes to the next row.
    const struct {
        int column;
        TextCursor after;
    } cases[] = {{20, {3, 29}}, {1, {3, 15}}, {15, {3, 29}}, {56, {3, 57}},
                 {57, {4, 1}},  {60, {4, 1}}, {81, {4, 1}}};
    for (const auto& c : cases) {
        at(3, c.column);
        console_.printItem("", Ending::NextZone);
        EXPECT_EQ(cursor(), c.after) << "from column " << c.column;
    }
}

TEST_F(ConsoleTest, LineEndsScrollOnlyFromTheLastTwoRows) {
    graphics();
    surface_.locateCursor(1, 1);
    console_.printItem("top");
    at(28, 1);
    // Row 28 still has a row to go to, so this line end just moves down. The next one starts on
    // row 29, where it scrolls and leaves the cursor in its row.
    console_.endLine();
    EXPECT_EQ(cursor(), (TextCursor{29, 1}));
    EXPECT_EQ(rowText(1), "top");
    console_.endLine();
    EXPECT_EQ(cursor(), (TextCursor{29, 1}));
    EXPECT_EQ(rowText(1), "");

    // 80 characters on row 30, then a line end: one scroll, not two.
    at(2, 1);
    console_.printItem("second");
    at(30, 1);
    console_.printItem(std::string(80, 'b'));
    // The full row leaves the wrap pending instead of scrolling at once. The line end then takes
    // the place of that wrap.
    EXPECT_EQ(cursor(), (TextCursor{30, 81}));
    console_.endLine();
    EXPECT_EQ(cursor(), (TextCursor{29, 1}));
    EXPECT_EQ(rowText(1), "second");
    // Row 30 lies outside the rows that scroll: "second" went from row 2 to row 1 while this text
    // kept its place.
    EXPECT_EQ(rowText(30), std::string(80, 'b'));
}

TEST_F(ConsoleTest, TextScreenScrollsRowsOneTo24) {
    at(1, 1);
    console_.printItem("gone");
    at(25, 1);
    console_.printItem("stays");
    at(24, 1);
    console_.endLine();
    EXPECT_EQ(cursor(), (TextCursor{24, 1}));
    EXPECT_EQ(rowText(1), "");
    EXPECT_EQ(rowText(25), "stays");
}

TEST_F(ConsoleTest, BeepStartsATone) {
    console_.beep(2048, 0.5F);
    EXPECT_EQ(testing::eventsJson(host_.events()),
              R"([{"type":"tone","frequency":2048,"ticks":0.5}])");
    // A negative length is a fault here, although toneSeconds by itself turns one into zero.
    EXPECT_FAULT(console_.beep(2048, -1), FaultKind::IllegalFunctionCall);
}

TEST(Spaces, GivesBlanksAndRefusesANegativeCount) {
    EXPECT_EQ(spaces(0), "");
    EXPECT_EQ(spaces(3), "   ");
    EXPECT_FAULT(spaces(-1), FaultKind::IllegalFunctionCall);
}

struct ReplyCase {
    const char* script;
    std::string reply;
};

class ReplyTest : public ::testing::Test {
protected:
    // The console is built after its host because it takes a reference to it. The surface is kept,
    // so what earlier replies wrote stays on the screen.
    std::string read(std::string_view script, std::string_view prompt = "") {
        host_ = std::make_unique<ScriptHost>(keys(script));
        console_ = std::make_unique<Console>(surface_, *host_);
        return console_->readReply(prompt);
    }
    DisplaySurface surface_;
    std::unique_ptr<ScriptHost> host_;
    std::unique_ptr<Console> console_;
};

TEST_F(ReplyTest, RedoFromStartAsksAgain) {
    // An unquoted comma makes two values where one is wanted, so the reply is rejected and the
    // prompt printed again. The second Enter then gives an empty reply, which is accepted.
    EXPECT_EQ(read("1,2\n\n", "HOW MANY RECS (600 Max.) <120>"), "");
    const std::string text = screenText(surface_);
    // A row of the screen text is 80 characters and a line break, so this is the first four rows.
    EXPECT_EQ(text.substr(0, 81 * 4),
              "HOW MANY RECS (600 Max.) <120>1,2" + std::string(47, ' ') + "\n" +
                  std::string(80, ' ') + "\n" + "Redo from start" + std::string(65, ' ') + "\n" +
                  "HOW MANY RECS (600 Max.) <120>" + std::string(50, ' ') + "\n");
    EXPECT_EQ(surface_.cursor(), (TextCursor{5, 1}));
}

TEST_F(ReplyTest, NumericAndLetterReplies) {
    // A reply whose value is zero gives the default, be it empty, a word, a typed 0 or 1E-50,
    // which is too small for a Single. Quotes keep "1,2" together as one reply, and its number
    // ends at the comma.
    const struct {
        const char* script;
        Single value;
    } numeric[] = {{"\n", 120},      {"0\n", 120},    {"abc\n", 120},   {"-0\n", 120},
                   {"1E-50\n", 120}, {"0.5\n", 0.5F}, {"\"1,2\"\n", 1}, {"-7\n", -7}};
    for (const auto& c : numeric) {
        host_ = std::make_unique<ScriptHost>(keys(c.script));
        Console console(surface_, *host_);
        EXPECT_EQ(console.numericReply("P", 120.0F), c.value) << c.script;
    }
    // 1E39 is above the largest Single, about 3.4E38, and that is a fault rather than a reason to
    // use the default.
    host_ = std::make_unique<ScriptHost>(keys("1E39\n"));
    Console overflowing(surface_, *host_);
    EXPECT_FAULT(overflowing.numericReply("P", 120.0F), FaultKind::Overflow);

    // Case, outer blanks and quotes do not matter, but the whole reply has to be the letter: "cos"
    // and "C." are no match.
    const struct {
        const char* script;
        bool matches;
    } letters[] = {{"c\n", true},    {"C\n", true},   {" c\n", true}, {"\"c\"\n", true},
                   {"cos\n", false}, {"C.\n", false}, {"\n", false},  {"\u00e9\n", false}};
    for (const auto& c : letters) {
        host_ = std::make_unique<ScriptHost>(keys(c.script));
        Console console(surface_, *host_);
        EXPECT_EQ(console.letterReply("P") == "C", c.matches) << c.script;
    }
}

TEST(WaitKey, EndsOnCharactersAndNamedKeysAndKeepsTheSecondByte) {
    DisplaySurface surface;
    // PgDn and Shift alone do not end a wait; F1 ends it and leaves its
    // second byte (59) for the next wait, which then ends at once.
    ScriptHost host(keys("{PgDn}{Shift}{F1}x{Ctrl+C}{Up}{Ctrl+Break}\n"));
    Console console(surface, host);
    EXPECT_EQ(console.waitKey(), 0);
    EXPECT_EQ(console.waitKey(), 59);
    EXPECT_EQ(console.waitKey(), 'x');
    EXPECT_EQ(console.waitKey(), 3);
    // The arrow is an extended key as well: a 0 first, then 72 from the following wait.
    EXPECT_EQ(console.waitKey(), 0);
    EXPECT_EQ(console.waitKey(), 72);
    // Ctrl+Break gives 0 and then a second byte that is 0 too, so it takes two waits before
    // Enter's 13 arrives.
    EXPECT_EQ(console.waitKey(), 0);
    EXPECT_EQ(console.waitKey(), 0);
    EXPECT_EQ(console.waitKey(), 13);
    EXPECT_THROW(console.waitKey(), RunAborted);
}

}  // namespace
}  // namespace wavesynth
