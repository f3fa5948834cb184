#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogue/host.hpp"
#include "frontends/terminal/graphics_cells.hpp"
#include "frontends/terminal/picture_encoder.hpp"
#include "frontends/terminal/picture_protocol.hpp"
#include "frontends/terminal/terminal_frame.hpp"
#include "plot/display_surface.hpp"
#include "plot/screen_picture.hpp"

namespace wavesynth {

// The display surface laid out on the terminal: the 80 x 25 text screen or
// the 80 x 30 graphics screen in the middle of it, on black to the
// terminal's edges, or, when the terminal is smaller than 80 x 6, a
// one-line request to enlarge it. A terminal with fewer rows than the
// screen shows the screen through a view that follows the cursor's row and
// the rows last written, with a mark in the last column of its first or
// last row where rows with something on them are hidden above or below.
//
// The graphics screen shows as block symbols, or, where the terminal shows
// pixels, as one picture of the screen's own pixels. A sixel picture never
// reaches the terminal's last row, since some terminals scroll the whole
// screen when one does (xterm 379): there the row shows as symbols.
//
// Remembers what the terminal shows, so that each update sends only what
// changed.
class TerminalScreen {
public:
    TerminalScreen(ColourDepth depth, bool cursorShapes, int columns, int rows);

    // The terminal's new size; the next update draws everything anew.
    void resize(int columns, int rows);
    // How the graphics screen is shown from now on; the cell size matters
    // to pictures only.
    void usePictures(PictureProtocol protocol, CellSize cell);
    void setCellSize(CellSize cell);
    // The terminal erases in the background colour set (most do): a
    // cleared screen is then black at once, whatever its size.
    void setErasesInColour(bool erases) { erasesInColour_ = erases; }
    // The terminal's own cursor cannot be relied on to show on the screen's
    // black: the program draws the cursor itself, and the terminal's stays
    // hidden.
    void setDrawsCursor(bool draws) { drawsCursor_ = draws; }
    PictureProtocol pictures() const { return protocol_; }
    // The fewest of the graph's rows a view has shown, when a terminal too
    // short for the graphics screen cut one; 0 when none was cut.
    int graphCutToRows() const { return graphCutToRows_; }
    // True when the terminal is large enough to show either screen (all of
    // it, or through the view): 80 columns and fewestRows rows.
    bool fits() const;
    // The bytes that bring the terminal up to date; empty when it is.
    std::string update(const DisplaySurface& surface, CursorShape cursor);
    // What the terminal is to show in its cells for the surface; the view
    // moves on as in an update.
    TerminalFrame compose(const DisplaySurface& surface, CursorShape cursor);

    // The fewest rows that show what belongs together: under the graph the
    // listing of ten waves and the menu prompt take rows 25 to 30, and the
    // menu's replies name the listed rows; every other prompt and its
    // answers take fewer (a fault's report four).
    static constexpr int fewestRows = 6;

private:
    struct Layout {
        bool fits = false;
        int left = 0, top = 0;  // the terminal's cell of the first row shown
        int firstRow = 0;       // the screen's first row shown, from 0
        int rows = 0;           // the screen's rows shown
        int pictureRows = 0;    // of those, from the first, the rows in a picture
        bool hiddenAbove = false, hiddenBelow = false;
    };

    // A mark of rows hidden above or below the view, in the last column of
    // a row of the view (from 0): the PC's arrow, dark on light grey.
    struct HiddenMark {
        int viewRow = 0;
        std::uint8_t code = 0;
    };
    // The marks the view shows; one where the cursor stands is not shown.
    static std::vector<HiddenMark> hiddenMarks(const Layout& layout, CursorShape cursor,
                                               TextCursor at);

    IndexedImage imageToLayOut(const DisplaySurface& surface) const;
    Layout layOut(const DisplaySurface& surface, const IndexedImage& image);
    TerminalFrame compose(const DisplaySurface& surface, CursorShape cursor, const Layout& layout);
    IndexedImage picture(const IndexedImage& image, const Layout& layout, CursorShape cursor,
                         TextCursor at) const;

    ColourDepth depth_;
    bool cursorShapes_;
    bool erasesInColour_ = false;
    bool drawsCursor_ = false;
    int columns_;
    int rows_;
    GraphicsCells graphics_;
    PictureProtocol protocol_ = PictureProtocol::Symbols;
    std::unique_ptr<PictureEncoder> encoder_;
    TerminalFrame shown_;
    bool redraw_ = true;
    std::uint64_t shownVersion_ = 0;
    CursorShape shownCursor_ = CursorShape::Hidden;
    // The view's first row, and the screen as it was last laid out, to find
    // the rows written since.
    int viewTop_ = 0;
    IndexedImage laidOut_;
    int graphCutToRows_ = 0;
};

}  // namespace wavesynth
