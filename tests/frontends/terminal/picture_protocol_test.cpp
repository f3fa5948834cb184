// How the graphics screen is shown: what is asked of which terminal, and
// what its answers (or the environment) choose.
#include "frontends/terminal/picture_protocol.hpp"

#include <gtest/gtest.h>

namespace wavesynth {
namespace {

TerminalAnswers answersTo(std::string_view bytes) {
    TerminalKeyDecoder decoder;
    decoder.feed(bytes);
    decoder.timeOut();
    while (decoder.next()) {}
    TerminalAnswers answers;
    while (const auto reply = decoder.nextReply()) answers.take(*reply);
    return answers;
}

TEST(TerminalPictures, WhatIsAskedOfWhichTerminal) {
    const auto all = PictureQuestions{.any = true, .graphics = true};
    const auto noGraphicsQuery = PictureQuestions{.any = true, .graphics = false};
    const struct {
        std::optional<PictureProtocol> requested;
        std::string_view term;
        bool multiplexer;
        PictureQuestions asked;
    } cases[] = {
        {std::nullopt, "xterm-256color", false, all},
        {std::nullopt, "linux", false, {}},  // it would print the query
        {std::nullopt, "tmux-256color", false, noGraphicsQuery},
        {std::nullopt, "screen", false, noGraphicsQuery},
        {std::nullopt, "xterm-256color", true, noGraphicsQuery},  // $TMUX set
        {PictureProtocol::Symbols, "xterm-256color", false, {}},
        {PictureProtocol::Sixel, "xterm-256color", false, noGraphicsQuery},
        {PictureProtocol::Sixel, "linux", false, noGraphicsQuery},
    };
    for (const auto& c : cases) {
        const PictureQuestions asked = pictureQuestions(c.requested, c.term, c.multiplexer);
        EXPECT_EQ(asked.any, c.asked.any) << c.term;
        EXPECT_EQ(asked.graphics, c.asked.graphics) << c.term;
    }
    EXPECT_EQ(questionBytes({}), "");
    EXPECT_EQ(questionBytes(noGraphicsQuery), "\x1b[16t\x1b[c");
}

TEST(TerminalPictures, TheAnswersChoose) {
    const CellSize cell{8, 16};
    // xterm as a VT340 (attribute 4: sixel), which gives its size in pixels.
    const TerminalAnswers sixel = answersTo("\x1b[?63;1;2;4;6;9;15;16;22;28c");
    EXPECT_TRUE(sixel.sixel);
    EXPECT_EQ(choosePictures(std::nullopt, sixel, cell), PictureProtocol::Sixel);
    EXPECT_EQ(choosePictures(std::nullopt, sixel, {}), PictureProtocol::Symbols);  // no cell size
    // An xterm without sixel, tmux.
    for (const auto* reply : {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", "\x1b[?1;2c"})
        EXPECT_EQ(choosePictures(std::nullopt, answersTo(reply), cell), PictureProtocol::Symbols);
    // The graphics protocol wins over sixel; one that refused does not count.
    EXPECT_EQ(choosePictures(std::nullopt, answersTo("\x1b_Gi=31;OK\x1b\\\x1b[?62;4c"), {}),
              PictureProtocol::Kitty);
    EXPECT_EQ(choosePictures(std::nullopt, answersTo("\x1b_Gi=31;EINVAL\x1b\\\x1b[?62;c"), cell),
              PictureProtocol::Symbols);
    // No answer at all, and what the environment asks for.
    EXPECT_EQ(choosePictures(std::nullopt, {}, cell), PictureProtocol::Symbols);
    EXPECT_EQ(choosePictures(PictureProtocol::Sixel, {}, {}), PictureProtocol::Sixel);
    EXPECT_EQ(choosePictures(PictureProtocol::Symbols, sixel, cell), PictureProtocol::Symbols);
    EXPECT_EQ(requestedPictures("kitty"), PictureProtocol::Kitty);
    EXPECT_EQ(requestedPictures("pixels"), std::nullopt);
    EXPECT_EQ(requestedPictures(std::nullopt), std::nullopt);
}

TEST(TerminalPictures, TheCellSize) {
    EXPECT_EQ(answersTo("\x1b[6;16;8t").cell, (CellSize{8, 16}));
    EXPECT_EQ(answersTo("\x1b[6;32;16t").cell, (CellSize{16, 32}));
    // Figures no terminal gives for its cell: refused, and with them the
    // pictures, even where the terminal has them.
    for (const std::string_view absurd :
         {"\x1b[6;0;8t", "\x1b[6;16;0t", "\x1b[6;-16;-8t", "\x1b[6;1-6;8t", "\x1b[6;016;8t",
          "\x1b[6;16;08t", "\x1b[6;;8t", "\x1b[6;16t", "\x1b[6;16;8;1t", "\x1b[6;4000;8t",
          "\x1b[6;16;99999999t", "\x1b[6;16 ;8t"}) {
        const std::string bytes = "\x1b_Gi=31;OK\x1b\\" + std::string(absurd) + "\x1b[?62;4c";
        const TerminalAnswers answers = answersTo(bytes);
        EXPECT_EQ(answers.cell, CellSize{}) << absurd.substr(1);
        EXPECT_TRUE(answers.cellRefused) << absurd.substr(1);
        EXPECT_EQ(choosePictures(std::nullopt, answers, CellSize{8, 16}), PictureProtocol::Symbols)
            << absurd.substr(1);
    }
    // xterm's text area with its border of 2 pixels a side.
    EXPECT_EQ(cellOfArea(644, 484, 80, 30), (CellSize{8, 16}));
    EXPECT_EQ(cellOfArea(0, 0, 80, 24), CellSize{});
    EXPECT_EQ(cellOfArea(80000, 480, 80, 30), CellSize{});
}

}  // namespace
}  // namespace wavesynth
