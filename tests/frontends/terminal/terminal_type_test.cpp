// Which terminal types the program refuses to run in: those that cannot
// place the cursor, which would show the screen's sequences as text.
#include "frontends/terminal/terminal_type.hpp"

#include <gtest/gtest.h>

namespace wavesynth {
namespace {

TEST(TerminalType, RefusesOnlyTypesThatCannotPlaceTheCursor) {
    EXPECT_TRUE(terminalTypeRefusal(std::nullopt));
    EXPECT_TRUE(terminalTypeRefusal(""));
    EXPECT_TRUE(terminalTypeRefusal("dumb"));
    for (const char* type : {"xterm-256color", "linux", "screen", "vt100"})
        EXPECT_FALSE(terminalTypeRefusal(type)) << type;
    // A type terminfo does not know is taken to be like the others.
    EXPECT_FALSE(terminalTypeRefusal("a-terminal-terminfo-does-not-know"));
}

// One erase blackens the screen only where the terminal erases in the
// colours set; another has its margins written blank by blank.
TEST(TerminalType, WhatTheTerminalDoesItselfAndWhatNot) {
    for (const char* type : {"xterm", "xterm-256color", "xterm-kitty", "linux"})
        EXPECT_TRUE(erasesInColour(type)) << type;
    for (const char* type : {"screen", "vt100", "", "a-terminal-terminfo-does-not-know"})
        EXPECT_FALSE(erasesInColour(type)) << type;
    EXPECT_TRUE(ownCursorUnseen("mlterm"));
    EXPECT_FALSE(ownCursorUnseen("xterm-256color"));
}

}  // namespace
}  // namespace wavesynth
