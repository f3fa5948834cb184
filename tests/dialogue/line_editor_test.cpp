/*
 * Tests the editing of a reply, first in the editor alone and then on a screen. In the first part
 * a script of keys goes straight to a LineEditor, and the text, position, insert mode and refused
 * keys it leaves are compared. In the second a Console reads the same kind of script from a
 * ScriptHost and draws on a surface, where blanking, wrapping and scrolling can be seen. Two last
 * tests run whole sessions, for Break and for the bell.
 */
#include "dialogue/line_editor.hpp"

#include <gtest/gtest.h>

#include "dialogue/console.hpp"
#include "frontends/headless/script_host.hpp"
#include "support/screen_rows.hpp"
#include "support/session.hpp"

namespace wavesynth {
namespace {

struct Edited {
    std::string text;
    std::size_t position = 0;
    bool insert = false;
    int bells = 0;
    bool entered = false;
    bool broke = false;
};

// Applies the whole script and does not stop at Enter or Break, so keys after them would still
// edit the line. The editor only reports a refused key; counting those reports stands in for the
// bell.
Edited edit(std::string_view script) {
    LineEditor editor;
    Edited result;
    for (const Key key : testing::keys(script)) {
        switch (editor.apply(key)) {
        case LineEditor::Outcome::Refused: ++result.bells; break;
        case LineEditor::Outcome::Enter: result.entered = true; break;
        case LineEditor::Outcome::Break: result.broke = true; break;
        default: break;
        }
    }
    result.text = editor.text();
    result.position = editor.position();
    result.insert = editor.insertMode();
    return result;
}

TEST(LineEditor, EveryKeyOfTheTable) {
    // Positions count from 0. A key that does nothing is either refused, which counts a bell, or
    // ignored in silence, as F1 and PgUp are. The insert column shows which keys end insert mode:
    // Home, Ctrl+Right, Ctrl+End, Ctrl+Enter and Esc do, while Tab, Del, Backspace and refused
    // keys leave it on. Tab goes to the next multiple of 8.
    const struct {
        const char* script;
        const char* text;
        std::size_t position;
        bool insert;
        int bells;
    } cases[] = {
        {"123{Home}X", "X23", 1, false, 0},
        {"123{Home}{Ins}X", "X123", 1, true, 0},
        {"123{Ins}{Home}X", "X23", 1, false, 0},  // Home ends insert mode
        {"123{Ctrl+K}{Ctrl+R}X", "X123", 1, true, 0},
        {"123{Home}{Backspace}", "23", 0, false, 0},  // at 0: the character at the position
        {"123{Backspace}", "12", 2, false, 0},
        {"123{Left}{Backspace}", "13", 1, false, 0},
        {"{Backspace}", "", 0, false, 0},
        {"123{Ctrl+H}", "12", 2, false, 0},
        {"123{Left}{Del}", "12", 2, false, 0},
        {"123{Del}", "123", 3, false, 0},
        {"123{Home}{Left}", "123", 0, false, 0},
        {"AB{Right}", "AB ", 3, false, 0},
        {"AB{Left}{Left}{Right}", "AB", 1, false, 0},
        {"123{Tab}", "123     ", 8, false, 0},  // 5 blanks at position 3
        {"{Tab}", "        ", 8, false, 0},
        {"12345678{Home}{Ins}{Tab}", "        12345678", 8, true, 0},
        {"abcdef{Home}{Tab}", "        ", 8, false, 0},  // overwriting
        {"12{Up}{Down}", "12", 2, false, 2},
        {"12{Ctrl+Home}{Ctrl+L}{Ctrl+PgDn}{Ctrl+G}{Alt+X}{Shift+F1}{Ctrl+F12}{Alt+F3}", "12", 2,
         false, 8},
        {"12{Ins}{Up}", "12", 2, true, 1},  // a refused key leaves insert mode on
        {"12{F1}{F12}{PgUp}{PgDn}{Ctrl+T}{Shift+Tab}{Shift}{Alt+1}", "12", 2, false, 0},
        {"12{Ins}{Ctrl+T}{Tab}{Del}{Backspace}", "12     ", 7, true, 0},
        {"12{Ins}{Ctrl+Enter}", "12", 2, false, 0},
        {"one two{Ctrl+Left}", "one two", 4, false, 0},
        {"one two{Ctrl+Left}{Ctrl+Left}", "one two", 0, false, 0},
        {"one, two!!{Ctrl+B}", "one, two!!", 5, false, 0},
        {"one, two{Home}{Ctrl+Right}", "one, two", 5, false, 0},
        {"one, two{Home}{Ctrl+F}{Ctrl+F}", "one, two", 8, false, 0},
        {"abc{Ins}{Home}{Ctrl+Right}", "abc", 3, false, 0},
        {"abcdef{Left}{Left}{Left}{Ctrl+End}", "abc", 3, false, 0},
        {"abcdef{Home}{Ins}{Ctrl+End}", "", 0, false, 0},  // Ctrl+End ends insert mode
        {"abcdef{Left}{Left}{Ctrl+E}", "abcd", 4, false, 0},
        {"abc{Left}{End}", "abc", 3, false, 0},
        {"abc{Home}{Ctrl+N}", "abc", 3, false, 0},
        {"abc{Ins}{Esc}", "", 0, false, 0},
        {"abc{Ctrl+U}x", "x", 1, false, 0},
        {"{Ctrl+A}{Ctrl+D}{Ctrl+O}{Ctrl+P}{Ctrl+Q}{Ctrl+S}{Ctrl+V}{Ctrl+Z}",
         "\x01\x04\x0f\x10\x11\x13\x16\x1a", 8, false, 0},
        {"{Chr 200}\u00e9", "\xc8\x82", 2, false, 0},
    };
    for (const auto& c : cases) {
        const Edited e = edit(c.script);
        EXPECT_EQ(e.text, c.text) << c.script;
        EXPECT_EQ(e.position, c.position) << c.script;
        EXPECT_EQ(e.insert, c.insert) << c.script;
        EXPECT_EQ(e.bells, c.bells) << c.script;
    }
}

TEST(LineEditor, HoldsAtMost255Characters) {
    Edited e = edit("{a*256}");
    EXPECT_EQ(e.text, std::string(255, 'a'));
    EXPECT_EQ(e.bells, 1);
    // A Tab that does not fit is refused as a whole; the five blanks that would fit are not
    // entered.
    e = edit("{a*250}{Tab}");  // 6 blanks would make 256
    EXPECT_EQ(e.text.size(), 250U);
    EXPECT_EQ(e.bells, 1);
    // At the end of the text Right adds a blank, so a full line refuses it.
    e = edit("{a*255}{Right}");
    EXPECT_EQ(e.text.size(), 255U);
    EXPECT_EQ(e.bells, 1);
    e = edit("{a*255}{Home}b");  // overwriting keeps the length
    EXPECT_EQ(e.text, "b" + std::string(254, 'a'));
    EXPECT_EQ(e.bells, 0);
    e = edit("{a*255}{Home}{Ins}b");
    EXPECT_EQ(e.bells, 1);
    EXPECT_TRUE(e.insert);
}

TEST(LineEditor, EnterAndBreakEndTheLine) {
    EXPECT_TRUE(edit("ab\n").entered);
    EXPECT_TRUE(edit("ab{Ctrl+M}").entered);
    EXPECT_TRUE(edit("ab{Ctrl+C}").broke);
    EXPECT_TRUE(edit("ab{Ctrl+Break}").broke);
    // Break also ends insert mode.
    EXPECT_FALSE(edit("ab{Ins}{Ctrl+C}").insert);
}

// What the screen shows while a reply is edited.
class ReplyScreen : public ::testing::Test {
protected:
    // Each call makes a new host and console on the same surface, so what earlier calls drew stays
    // on the screen and one test can use several rows. If RunAborted is thrown, reply_ keeps its
    // former value and the screen can still be examined.
    void type(std::string_view script, TextCursor from = {1, 1}) {
        host_ = std::make_unique<ScriptHost>(testing::keys(script));
        console_ = std::make_unique<Console>(surface_, *host_);
        surface_.moveCursor(from);
        try {
            reply_ = console_->readReply("");
        } catch (const RunAborted&) {}
    }
    std::string row(int number) const { return testing::screenRow(surface_, number); }
    // Rows are compared over all 80 columns, so characters left behind after the reply would show.
    static std::string padded(std::string text) {
        text.resize(80, ' ');
        return text;
    }
    DisplaySurface surface_;
    std::unique_ptr<ScriptHost> host_;
    std::unique_ptr<Console> console_;
    std::string reply_;
};

TEST_F(ReplyScreen, RemovedCharactersAreBlanked) {
    // Three steps left lead to position 3. Backspace takes the c and Del the d, which leaves
    // position 2 and so column 3.
    type("abcdef{Left}{Left}{Left}{Backspace}{Del}");
    EXPECT_EQ(row(1), padded("abef"));
    EXPECT_EQ(surface_.cursor(), (TextCursor{1, 3}));
    type("xyz{Esc}", {2, 5});
    EXPECT_EQ(row(2), padded(""));
    // Esc brings the cursor back to the column where the reply began, not to column 1.
    EXPECT_EQ(surface_.cursor(), (TextCursor{2, 5}));
}

TEST_F(ReplyScreen, ALongReplyWrapsAndShrinksBack) {
    // From column 71: ten characters fill the row, the eleventh starts row 2.
    type("{x*10}", {1, 71});
    // Column 81 is a pending wrap: the cursor stays on row 1 until another character comes.
    EXPECT_EQ(surface_.cursor(), (TextCursor{1, 81}));
    type("{x*10}yz", {1, 71});
    EXPECT_EQ(row(2), padded("yz"));
    EXPECT_EQ(surface_.cursor(), (TextCursor{2, 3}));
    // Backspace in the middle pulls the second row back across the edge.
    type("{x*9}abc{Left}{Left}{Left}{Left}{Backspace}", {3, 71});
    EXPECT_EQ(row(3).substr(70), "xxxxxxxxab");
    EXPECT_EQ(row(4), padded("c"));
    EXPECT_EQ(surface_.cursor(), (TextCursor{3, 78}));
    // Enter in the middle of a two-row reply ends the line under its last row.
    type("{x*15}{Home}\n", {5, 71});
    EXPECT_EQ(surface_.cursor(), (TextCursor{7, 1}));
    EXPECT_EQ(reply_, std::string(15, 'x'));
}

TEST_F(ReplyScreen, AReplyPastTheBottomScrolls) {
    surface_.moveCursor({1, 1});
    // The T marks the top row; finding row 1 blank later shows that it scrolled away.
    surface_.putCharacter('T');
    type("{q*85}\n", {24, 1});
    // The 81st character scrolls once, the line end after the reply again.
    EXPECT_EQ(row(1), padded(""));
    // The full row was typed on row 24 and moved up once with each of the two scrolls.
    EXPECT_EQ(row(22), padded(std::string(80, 'q')));
    EXPECT_EQ(row(23), padded("qqqqq"));
    EXPECT_EQ(row(24), padded(""));
    EXPECT_EQ(surface_.cursor(), (TextCursor{24, 1}));
}

TEST_F(ReplyScreen, BreakWritesItsWordAndDiscardsTheTypeAhead) {
    auto s =
        testing::runSession("60{Home}{Ins}1\nabc{Left}{Left}{Del}{Backspace}2\n{Tab}7{Ctrl+C}\n");
    ASSERT_TRUE(s->exited());
    EXPECT_EQ(*s->outcome.exitStatus, 0);
    EXPECT_EQ(s->row(3), "CYCLES <1>        7*Break*");
    // The line end after Ctrl+C is the one key left unread.
    EXPECT_EQ(s->outcome.keysLeft, 1U);
    EXPECT_EQ(testing::eventsJson(s->outcome.events), R"([{"type":"break"}])");
    EXPECT_EQ(s->state.parameters.recordCount, 160);
    EXPECT_EQ(s->state.parameters.waveCount, 2);
}

TEST_F(ReplyScreen, RefusedKeysRingTheBell) {
    auto s = testing::runSession("{Up}{a*256}");
    // One bell is for Up, the other for the 256th character.
    EXPECT_EQ(s->outcome.events.count(RunEvent::Type::Bell), 2U);
}

}  // namespace
}  // namespace wavesynth
