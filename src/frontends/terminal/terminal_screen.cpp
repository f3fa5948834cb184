#include "frontends/terminal/terminal_screen.hpp"

#include <algorithm>

#include "pc/charset.hpp"

namespace wavesynth {

TerminalScreen::TerminalScreen(ColourDepth depth, bool cursorShapes, int columns, int rows)
    : depth_(depth),
      cursorShapes_(cursorShapes),
      columns_(columns),
      rows_(rows),
      graphics_(depth) {}

void TerminalScreen::resize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    redraw_ = true;
}

bool TerminalScreen::fits(const DisplaySurface& surface) const {
    return columns_ >= DisplaySurface::columns && rows_ >= surface.rows();
}

std::string TerminalScreen::update(const DisplaySurface& surface, CursorShape cursor) {
    std::string out;
    if (!redraw_ && surface.version() == shownVersion_ && cursor == shownCursor_) return out;
    TerminalFrame wanted = compose(surface, cursor);
    if (redraw_) {
        // A cleared screen is what a frame of blank cells shows.
        out += "\x1b[0m\x1b[?25l\x1b[2J";
        shown_ = TerminalFrame(columns_, rows_);
        redraw_ = false;
    }
    appendFrameChanges(out, shown_, wanted, depth_, cursorShapes_);
    shown_ = std::move(wanted);
    shownVersion_ = surface.version();
    shownCursor_ = cursor;
    return out;
}

TerminalFrame TerminalScreen::compose(const DisplaySurface& surface, CursorShape cursor) {
    TerminalFrame frame(columns_, rows_);
    const int rows = surface.rows();
    if (!fits(surface)) {
        // The sizes first, so that a narrow terminal still shows them.
        const std::string request = "Please enlarge the terminal to " +
                                    std::to_string(DisplaySurface::columns) + " x " +
                                    std::to_string(rows) + " (it is " + std::to_string(columns_) +
                                    " x " + std::to_string(rows_) + ")";
        frame.write(0, 0, std::u32string(request.begin(), request.end()), defaultColour,
                    defaultColour);
        return frame;
    }
    const int left = (columns_ - DisplaySurface::columns) / 2;
    const int top = (rows_ - rows) / 2;
    if (surface.mode() == ScreenMode::Text) {
        const std::uint32_t grey = terminalColour(standardPalette[colour::lightGrey], depth_);
        const std::uint32_t black = terminalColour(standardPalette[colour::black], depth_);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < DisplaySurface::columns; ++column) {
                frame.at(top + row, left + column) = {
                    unicodeOf(surface.textCell(row + 1, column + 1)), grey, black};
            }
        }
    } else {
        graphics_.update(surface);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < DisplaySurface::columns; ++column) {
                frame.at(top + row, left + column) = graphics_.at(row, column);
            }
        }
    }
    if (cursor != CursorShape::Hidden) {
        // Column 81 (a wrap pending) shows in column 80.
        const TextCursor at = surface.cursor();
        frame.cursor = {cursor, top + at.row - 1,
                        left + std::min(at.column, DisplaySurface::columns) - 1};
    }
    return frame;
}

}  // namespace wavesynth
