/*
 * Works out the pixel rectangle a text cursor covers. cursorBlock settles the cell with
 * cursorCell, then takes the band of rows from cursorRows and the ink from cursorInk; nothing is
 * kept between calls.
 */
#include "dialogue/cursor_look.hpp"

#include <algorithm>

namespace wavesynth {

CursorRows cursorRows(CursorShape shape) {
    constexpr int height = DisplaySurface::cellHeight;
    switch (shape) {
    case CursorShape::Overwrite: return {height - 2, 2};
    case CursorShape::Insert: return {height / 2, height / 2};
    case CursorShape::Hidden: break;
    }
    return {};
}

int cursorInk(ScreenMode mode) {
    return mode == ScreenMode::Text ? colour::lightGrey : colour::white;
}

TextCursor cursorCell(TextCursor at) {
    return {at.row, std::clamp(at.column, 1, DisplaySurface::columns)};
}

std::optional<CursorBlock> cursorBlock(const DisplaySurface& surface, CursorShape shape) {
    const TextCursor at = cursorCell(surface.cursor());
    // The row is tested, not clamped as the column is, so a cursor outside the rows shows nothing
    // instead of appearing on a wrong line.
    if (shape == CursorShape::Hidden || at.row < 1 || at.row > surface.rows()) return std::nullopt;
    const PixelArea cell{(at.column - 1) * DisplaySurface::cellWidth,
                         (at.row - 1) * DisplaySurface::cellHeight, DisplaySurface::cellWidth,
                         DisplaySurface::cellHeight};
    const CursorRows rows = cursorRows(shape);
    return CursorBlock{
        cell, {cell.x, cell.y + rows.first, cell.width, rows.count}, cursorInk(surface.mode())};
}

}  // namespace wavesynth
