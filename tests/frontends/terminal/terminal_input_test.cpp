// The terminal's input as the host takes it: the answers awaited until they
// come, then Esc as quick as ever.
#include "frontends/terminal/terminal_input.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "support/key_text.hpp"

namespace wavesynth {
namespace {

using std::chrono::milliseconds;
using testing::ch;

TEST(TerminalInput, AnswersAreAwaitedUntilTheyCome) {
    TerminalInput input;
    TerminalInput::Time at{};
    input.askedAttributes();
    EXPECT_TRUE(input.awaiting());
    // xterm's answers, a byte at a time, long after the window for them.
    for (const char c : std::string_view("\x1b[6;17;9t\x1b[?64;1;2;4;6;9;15;16;17;18;21;22;28c")) {
        at += milliseconds(60);
        input.take(std::string_view(&c, 1), at);
        EXPECT_FALSE(input.hasKey());
    }
    EXPECT_FALSE(input.awaiting());
    EXPECT_TRUE(input.answers().attributes);
    EXPECT_TRUE(input.answers().sixel);
    EXPECT_EQ(input.answers().cell, (CellSize{9, 17}));
    EXPECT_TRUE(input.takeNewCellSize());
    EXPECT_FALSE(input.takeNewCellSize());

    // Nothing awaited: Esc alone is the Esc key after 50 ms.
    input.take("\x1b", at);
    EXPECT_EQ(input.deadline(), at + milliseconds(50));
    input.timePassed(at + milliseconds(50));
    ASSERT_TRUE(input.hasKey());
    EXPECT_EQ(input.nextKey(), ch(27));

    // The cell's size asked again after a resize, and answered.
    input.askedCellSize();
    EXPECT_TRUE(input.awaiting());
    input.take("a\x1b[6;20;10t", at);
    EXPECT_FALSE(input.awaiting());
    EXPECT_TRUE(input.takeNewCellSize());
    EXPECT_EQ(input.answers().cell, (CellSize{10, 20}));
    EXPECT_EQ(input.nextKey(), ch('a'));

    input.take("bc\x1b[1", at);
    input.discardKeys();
    input.take("A", at);
    EXPECT_EQ(input.nextKey(), ch('A'));
    EXPECT_FALSE(input.hasKey());
}

}  // namespace
}  // namespace wavesynth
