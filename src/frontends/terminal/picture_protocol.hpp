#pragma once

// Which way the terminal shows the graphics screen (PictureProtocol): found
// by asking the terminal what it has, or chosen by the environment instead.
// Nothing here reads or writes a terminal.

#include <optional>
#include <string>
#include <string_view>

#include "frontends/terminal/picture_encoder.hpp"
#include "frontends/terminal/terminal_keys.hpp"

namespace wavesynth {

// The largest width or height of a cell, in pixels, taken from a terminal:
// beyond it a figure is not a cell's size. A picture of the screen is then
// at most 80 x 256 by 30 x 256 pixels (20480 x 7680, more than any display
// shows) and is made and sent row by row, so its cost stays bounded.
inline constexpr int largestCellSide = 256;

// The cell of a terminal whose text area is that many pixels for that many
// cells (as TIOCGWINSZ gives it; a border around the text area is less
// than a cell); unknown where a figure is 0 or the cell would be absurd.
CellSize cellOfArea(int pixelWidth, int pixelHeight, int columns, int rows);

// The choice WAVESYNTH_GRAPHICS makes: "sixel", "kitty" or "symbols";
// nothing (the terminal is asked) for any other value, or none.
std::optional<PictureProtocol> requestedPictures(std::optional<std::string_view> value);

// What is asked of the terminal, and why only that: the Linux console prints
// what it does not know and shows no pictures, so it is asked nothing; a
// terminal multiplexer (tmux, screen) takes the graphics protocol's question
// as a window title and passes no pictures on, so it is not asked that.
struct PictureQuestions {
    bool any = false;       // the cell size and the device attributes
    bool graphics = false;  // the graphics protocol's question too
};
PictureQuestions pictureQuestions(std::optional<PictureProtocol> requested, std::string_view term,
                                  bool inMultiplexer);

// The bytes of the questions: the graphics protocol's query (id
// graphicsQueryId), the cell size (CSI 16 t), and last the primary device
// attributes (CSI c), which every terminal answers: once its answer is in,
// every answer is.
inline constexpr int graphicsQueryId = 31;
std::string questionBytes(const PictureQuestions& questions);

// What the terminal's replies said.
struct TerminalAnswers {
    bool attributes = false;  // the device attributes came: nothing more will
    bool sixel = false;
    bool graphicsProtocol = false;
    CellSize cell;
    bool cellRefused = false;  // the cell's size came, but absurd
    void take(const TerminalReply& reply);
};

// Pictures in the graphics protocol where the terminal has it, sixel where
// it has that and its cell size is known, block symbols elsewhere and where
// the terminal gave an absurd cell size; what was requested, whatever the
// terminal said.
PictureProtocol choosePictures(std::optional<PictureProtocol> requested,
                               const TerminalAnswers& answers, CellSize cell);

}  // namespace wavesynth
