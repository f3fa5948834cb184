#pragma once

// What a terminal shows, cell by cell, and the bytes that change one such
// picture into another: cursor moves, colours and characters. Nothing here
// writes to a terminal.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/cursor_shape.hpp"
#include "plot/display_surface.hpp"

namespace wavesynth {

// How colours are given to the terminal: 24-bit colour, or the 256-colour
// palette (of which only the fixed entries 16-255 are used: 0-15 differ with
// every terminal's theme).
enum class ColourDepth { Direct, Palette256 };

// A colour as the terminal takes it: 0xRRGGBB in Direct, a palette index in
// Palette256; defaultColour is the terminal's own foreground or background.
inline constexpr std::uint32_t defaultColour = 0xFFFFFFFF;

// The palette entry (16-255) nearest to the colour.
std::uint8_t nearestPaletteEntry(Rgb colour);
std::uint32_t terminalColour(Rgb colour, ColourDepth depth);

// The glyph of a cell that a picture covers: the cell is cleared once, and
// then left to the picture drawn over it.
inline constexpr char32_t underPicture = 0xFFFFFFFF;

struct TerminalCell {
    char32_t glyph = U' ';
    std::uint32_t foreground = defaultColour;
    std::uint32_t background = defaultColour;
    friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

// Where the typing cursor is (rows and columns from 0) and how it looks.
struct TerminalCursor {
    CursorShape shape = CursorShape::Hidden;
    int row = 0;
    int column = 0;
    friend bool operator==(const TerminalCursor&, const TerminalCursor&) = default;
};

// A rectangle of a terminal's cells, rows and columns from 0.
struct CellArea {
    int top = 0, left = 0, rows = 0, columns = 0;
    bool holds(int row, int column) const {
        return row >= top && row < top + rows && column >= left && column < left + columns;
    }
    friend bool operator==(const CellArea&, const CellArea&) = default;
};

// A terminal's cells: those of one area kept one by one, every other the
// same margin cell, so that a frame costs what is drawn in it, whatever the
// terminal's size.
class TerminalFrame {
public:
    TerminalFrame() = default;
    // Every cell kept, each a blank in the terminal's colours.
    TerminalFrame(int columns, int rows)
        : TerminalFrame(columns, rows, {}, {0, 0, rows, columns}) {}
    // The cells of the area kept (the part of it inside the terminal), each
    // starting as the margin.
    TerminalFrame(int columns, int rows, TerminalCell margin, CellArea area);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    const TerminalCell& margin() const { return margin_; }
    const CellArea& area() const { return area_; }
    // A cell in the area.
    TerminalCell& at(int row, int column) { return cells_[index(row, column)]; }
    // Any cell of the terminal.
    const TerminalCell& at(int row, int column) const {
        return area_.holds(row, column) ? cells_[index(row, column)] : margin_;
    }
    // Writes text from a cell on, cut at the area's edges.
    void write(int row, int column, std::u32string_view text, std::uint32_t foreground,
               std::uint32_t background);

    TerminalCursor cursor;

private:
    std::size_t index(int row, int column) const {
        return static_cast<std::size_t>(row - area_.top) * static_cast<std::size_t>(area_.columns) +
               static_cast<std::size_t>(column - area_.left);
    }

    int columns_ = 0;
    int rows_ = 0;
    TerminalCell margin_;
    CellArea area_;
    std::vector<TerminalCell> cells_;
};

// Appends the move of the terminal's cursor to a cell (row and column from
// 0).
void appendMove(std::string& out, int row, int column);

// Appends what clears the terminal to the margin cell: the screen erased in
// the margin's colours, where the terminal erases in the colours set
// (erasesInColour), and a frame of the terminal's size that shows what the
// terminal then shows, keeping the cells of the area.
TerminalFrame appendClear(std::string& out, int columns, int rows, TerminalCell margin,
                          CellArea area, ColourDepth depth, bool erasesInColour);

// Appends what turns the terminal from showing `shown` into showing
// `wanted` (both of the same size): the cells that differ (only those of
// the two areas where their margins are the same), then the
// pictures (bytes drawing over the cells, written as they are), then the
// cursor. Only cursor moves, colours and printable characters are written
// for the cells: a glyph that is a control character is sent as U+FFFD, a
// cell under a picture as a blank. The cursor's shape is set only where the
// terminal takes that sequence (the Linux console prints it).
void appendFrameChanges(std::string& out, const TerminalFrame& shown, const TerminalFrame& wanted,
                        ColourDepth depth, bool cursorShapes = true,
                        std::string_view pictures = {});

}  // namespace wavesynth
