#pragma once

// How every frontend shows the typing cursor, so that it looks the same in
// the window, the terminal and the page: a block of pixel rows at the foot
// of its 8 x 16 cell, in the ink of the screen it stands on, shown and
// hidden in turn.

#include <chrono>
#include <optional>

#include "dialogue/cursor_shape.hpp"
#include "plot/display_surface.hpp"

namespace wavesynth {

// The cursor's pixel rows in its cell, from its top: two lines at the foot
// while typing overwrites, the lower half while it inserts; none hidden.
struct CursorRows {
    int first = DisplaySurface::cellHeight;
    int count = 0;
    friend constexpr bool operator==(const CursorRows&, const CursorRows&) = default;
};
CursorRows cursorRows(CursorShape shape);

// Light grey on the text screen, white over the graph.
int cursorInk(ScreenMode mode);

// The cell the cursor shows in: where it stands, but for a pending wrap
// (column 81), which shows it on the last column.
TextCursor cursorCell(TextCursor at);

// Shown and hidden in turn at this pace, about as a PC's display blinks it.
inline constexpr std::chrono::milliseconds cursorBlinkInterval{250};

// A rectangle of the screen's pixels.
struct PixelArea {
    int x = 0, y = 0, width = 0, height = 0;
    friend constexpr bool operator==(const PixelArea&, const PixelArea&) = default;
};

// The cursor as it is drawn over the screen's picture: the cell it is in,
// the part of the cell it covers and its ink.
struct CursorBlock {
    PixelArea cell;
    PixelArea block;
    int ink = 0;  // a colour of the palette
    friend constexpr bool operator==(const CursorBlock&, const CursorBlock&) = default;
};
// Nothing while it is hidden or off the screen's rows.
std::optional<CursorBlock> cursorBlock(const DisplaySurface& surface, CursorShape shape);

}  // namespace wavesynth
