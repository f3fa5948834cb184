#pragma once

// What a terminal shows, cell by cell, and the bytes that change one such
// picture into another: cursor moves, colours and characters. Nothing here
// writes to a terminal.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/host.hpp"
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

class TerminalFrame {
public:
    TerminalFrame() = default;
    TerminalFrame(int columns, int rows)
        : columns_(columns),
          rows_(rows),
          cells_(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {}

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    TerminalCell& at(int row, int column) { return cells_[index(row, column)]; }
    const TerminalCell& at(int row, int column) const { return cells_[index(row, column)]; }
    // Writes text from a cell on, cut at the right edge.
    void write(int row, int column, std::u32string_view text, std::uint32_t foreground,
               std::uint32_t background);

    TerminalCursor cursor;

private:
    std::size_t index(int row, int column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
               static_cast<std::size_t>(column);
    }

    int columns_ = 0;
    int rows_ = 0;
    std::vector<TerminalCell> cells_;
};

// Appends what turns the terminal from showing `shown` into showing
// `wanted` (both of the same size): the cells that differ, then the
// pictures (bytes drawing over the cells, written as they are), then the
// cursor. Only cursor moves, colours and printable characters are written
// for the cells: a glyph that is a control character is sent as U+FFFD, a
// cell under a picture as a blank. The cursor's shape is set only where the
// terminal takes that sequence (the Linux console prints it).
void appendFrameChanges(std::string& out, const TerminalFrame& shown, const TerminalFrame& wanted,
                        ColourDepth depth, bool cursorShapes = true,
                        std::string_view pictures = {});

}  // namespace wavesynth
