#pragma once

#include <cstdint>
#include <string>

#include "dialogue/host.hpp"
#include "frontends/terminal/graphics_cells.hpp"
#include "frontends/terminal/terminal_frame.hpp"
#include "plot/display_surface.hpp"

namespace wavesynth {

// The display surface laid out on the terminal: the 80 x 25 text screen or
// the 80 x 30 graphics screen in the middle of it, or, when the terminal is
// too small for that, a one-line request to enlarge it. Remembers what the
// terminal shows, so that each update sends only the cells that changed.
class TerminalScreen {
public:
    TerminalScreen(ColourDepth depth, bool cursorShapes, int columns, int rows);

    // The terminal's new size; the next update draws everything anew.
    void resize(int columns, int rows);
    // True when the terminal is large enough for the surface's mode.
    bool fits(const DisplaySurface& surface) const;
    // The bytes that bring the terminal up to date; empty when it is.
    std::string update(const DisplaySurface& surface, CursorShape cursor);
    // What the terminal is to show for the surface.
    TerminalFrame compose(const DisplaySurface& surface, CursorShape cursor);

private:
    ColourDepth depth_;
    bool cursorShapes_;
    int columns_;
    int rows_;
    GraphicsCells graphics_;
    TerminalFrame shown_;
    bool redraw_ = true;
    std::uint64_t shownVersion_ = 0;
    CursorShape shownCursor_ = CursorShape::Hidden;
};

}  // namespace wavesynth
