#include "frontends/terminal/terminal_frame.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "dialogue/cursor_look.hpp"
#include "pc/charset.hpp"

namespace wavesynth {

namespace {

// The levels of each channel in the palette's 6 x 6 x 6 colour cube.
constexpr std::array<int, 6> cubeLevels = {0, 95, 135, 175, 215, 255};

int nearestCubeLevel(int value) {
    int best = 0;
    for (int i = 1; i < 6; ++i) {
        if (std::abs(cubeLevels[static_cast<std::size_t>(i)] - value) <
            std::abs(cubeLevels[static_cast<std::size_t>(best)] - value)) {
            best = i;
        }
    }
    return best;
}

int squaredDistance(Rgb a, int r, int g, int b) {
    const int dr = a.red - r, dg = a.green - g, db = a.blue - b;
    return dr * dr + dg * dg + db * db;
}

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF;
}

void appendNumber(std::string& out, unsigned value) {
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%u", value);
    out.append(digits, static_cast<std::size_t>(length));
}

void appendColour(std::string& out, bool foreground, std::uint32_t colour, ColourDepth depth) {
    if (colour == defaultColour) {
        out += foreground ? "39" : "49";
        return;
    }
    out += foreground ? "38;" : "48;";
    if (depth == ColourDepth::Palette256) {
        out += "5;";
        appendNumber(out, colour & 0xFF);
        return;
    }
    out += "2;";
    appendNumber(out, (colour >> 16) & 0xFF);
    out += ';';
    appendNumber(out, (colour >> 8) & 0xFF);
    out += ';';
    appendNumber(out, colour & 0xFF);
}

void appendVisibleCursor(std::string& out, const TerminalCursor& cursor, bool shapes) {
    appendMove(out, cursor.row, cursor.column);
    // The terminal's nearest to the cursor's look, blinking: an underline
    // for the lines at the cell's foot, a block for its lower half.
    const bool underline = cursorRows(cursor.shape).count <= DisplaySurface::cellHeight / 4;
    if (shapes) out += underline ? "\x1b[3 q" : "\x1b[1 q";
    out += "\x1b[?25h";
}

// A cell's glyph as it is sent: a cell under a picture as a blank, a
// control character as U+FFFD.
void appendGlyph(std::string& out, char32_t glyph) {
    appendUtf8(out, glyph == underPicture ? U' ' : isControl(glyph) ? U'\uFFFD' : glyph);
}

// The fewest bytes a move takes ("\x1b[1;1H").
constexpr int shortestMove = 6;

// True when the cells from..to-1 of the row may be written over as they
// are: in those colours, and none under a picture (which a character
// written there would wipe).
bool sameColours(const TerminalFrame& frame, int row, int from, int to, std::uint32_t foreground,
                 std::uint32_t background) {
    for (int c = from; c < to; ++c) {
        const TerminalCell& cell = frame.at(row, c);
        if (cell.foreground != foreground || cell.background != background ||
            cell.glyph == underPicture)
            return false;
    }
    return true;
}

}  // namespace

void appendMove(std::string& out, int row, int column) {
    out += "\x1b[";
    appendNumber(out, static_cast<unsigned>(row + 1));
    out += ';';
    appendNumber(out, static_cast<unsigned>(column + 1));
    out += 'H';
}

std::uint8_t nearestPaletteEntry(Rgb colour) {
    const int r = nearestCubeLevel(colour.red), g = nearestCubeLevel(colour.green),
              b = nearestCubeLevel(colour.blue);
    const int cubeDistance = squaredDistance(colour, cubeLevels[static_cast<std::size_t>(r)],
                                             cubeLevels[static_cast<std::size_t>(g)],
                                             cubeLevels[static_cast<std::size_t>(b)]);
    // The grey ramp 232-255 runs from 8 to 238 in steps of 10.
    const int mean = (colour.red + colour.green + colour.blue) / 3;
    const int step = std::min(23, std::max(0, (mean - 3) / 10));
    const int grey = 8 + 10 * step;
    if (squaredDistance(colour, grey, grey, grey) < cubeDistance) {
        return static_cast<std::uint8_t>(232 + step);
    }
    return static_cast<std::uint8_t>(16 + 36 * r + 6 * g + b);
}

std::uint32_t terminalColour(Rgb colour, ColourDepth depth) {
    if (depth == ColourDepth::Palette256) return nearestPaletteEntry(colour);
    return (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) | colour.blue;
}

TerminalFrame::TerminalFrame(int columns, int rows, TerminalCell margin, CellArea area)
    : columns_(columns), rows_(rows), margin_(margin) {
    const int top = std::clamp(area.top, 0, rows), left = std::clamp(area.left, 0, columns);
    area_ = {top, left, std::clamp(area.top + area.rows, top, rows) - top,
             std::clamp(area.left + area.columns, left, columns) - left};
    cells_.assign(static_cast<std::size_t>(area_.rows) * static_cast<std::size_t>(area_.columns),
                  margin);
}

void TerminalFrame::write(int row, int column, std::u32string_view text, std::uint32_t foreground,
                          std::uint32_t background) {
    for (const char32_t c : text) {
        if (area_.holds(row, column)) at(row, column) = {c, foreground, background};
        ++column;
    }
}

TerminalFrame appendClear(std::string& out, int columns, int rows, TerminalCell margin,
                          CellArea area, ColourDepth depth, bool erasesInColour) {
    if (!erasesInColour) margin = {};
    out += "\x1b[";
    if (margin.foreground == defaultColour && margin.background == defaultColour) {
        out += '0';
    } else {
        appendColour(out, true, margin.foreground, depth);
        out += ';';
        appendColour(out, false, margin.background, depth);
    }
    out += "m\x1b[2J";
    return TerminalFrame(columns, rows, {U' ', margin.foreground, margin.background}, area);
}

void appendFrameChanges(std::string& out, const TerminalFrame& shown, const TerminalFrame& wanted,
                        ColourDepth depth, bool cursorShapes, std::string_view pictures) {
    bool drawn = false;
    // Where the terminal's cursor stands after the last character written;
    // unknown (-1) at first and after the last column, where a terminal
    // waits to wrap.
    int atRow = -1, atColumn = -1;
    std::uint32_t foreground = 0, background = 0;
    bool coloursKnown = false;
    // Where both margins are the same, only the cells of the two areas can
    // differ.
    CellArea scan{0, 0, wanted.rows(), wanted.columns()};
    if (shown.margin() == wanted.margin()) {
        const CellArea& a = shown.area();
        const CellArea& b = wanted.area();
        const int top = std::min(a.top, b.top), left = std::min(a.left, b.left);
        scan = {top, left, std::max(a.top + a.rows, b.top + b.rows) - top,
                std::max(a.left + a.columns, b.left + b.columns) - left};
        if (a.rows == 0 || a.columns == 0) scan = b;
        if (b.rows == 0 || b.columns == 0) scan = a;
    }
    for (int row = scan.top; row < scan.top + scan.rows; ++row) {
        for (int column = scan.left; column < scan.left + scan.columns; ++column) {
            const TerminalCell& cell = wanted.at(row, column);
            if (cell == shown.at(row, column)) continue;
            if (!drawn) {
                // The cursor would flicker across the screen while it is drawn.
                if (shown.cursor.shape != CursorShape::Hidden) out += "\x1b[?25l";
                drawn = true;
            }
            if (row == atRow && column > atColumn && column - atColumn <= shortestMove &&
                coloursKnown &&
                sameColours(wanted, row, atColumn, column, foreground, background)) {
                // A short gap in the same colours costs less written over
                // than moved across (and the text stays whole).
                for (int c = atColumn; c < column; ++c) appendGlyph(out, wanted.at(row, c).glyph);
            } else if (row != atRow || column != atColumn) {
                appendMove(out, row, column);
            }
            if (!coloursKnown || cell.foreground != foreground || cell.background != background) {
                out += "\x1b[";
                appendColour(out, true, cell.foreground, depth);
                out += ';';
                appendColour(out, false, cell.background, depth);
                out += 'm';
                foreground = cell.foreground;
                background = cell.background;
                coloursKnown = true;
            }
            appendGlyph(out, cell.glyph);
            atRow = row;
            atColumn = column + 1 < wanted.columns() ? column + 1 : -1;
        }
    }
    if (!pictures.empty()) {
        if (!drawn && shown.cursor.shape != CursorShape::Hidden) out += "\x1b[?25l";
        drawn = true;
        out += pictures;
    }
    if (wanted.cursor.shape == CursorShape::Hidden) {
        // Hidden already, or hidden above before the drawing.
        if (!drawn && shown.cursor.shape != CursorShape::Hidden) out += "\x1b[?25l";
        return;
    }
    if (drawn || wanted.cursor != shown.cursor)
        appendVisibleCursor(out, wanted.cursor, cursorShapes);
}

}  // namespace wavesynth
