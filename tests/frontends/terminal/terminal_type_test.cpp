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

}  // namespace
}  // namespace wavesynth
