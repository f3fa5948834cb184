#include "frontends/terminal/terminal_screen.hpp"

#include <algorithm>

#include "dialogue/cursor_look.hpp"
#include "frontends/terminal/terminal_view.hpp"
#include "pc/charset.hpp"
#include "plot/font.hpp"

namespace wavesynth {

namespace {

constexpr int screenColumns = DisplaySurface::columns;
constexpr int cellWidth = DisplaySurface::cellWidth;
constexpr int cellHeight = DisplaySurface::cellHeight;

// The marks of rows hidden above and below the view.
constexpr std::uint8_t markAbove = 30;  // ▲
constexpr std::uint8_t markBelow = 31;  // ▼

// The cursor white, as the window draws it, whatever colour the terminal's
// theme gives it: a theme's dark cursor (xterm's black, as Debian starts
// it) would not show on the screen's black.
constexpr std::string_view whiteCursor = "\x1b]12;#ffffff\x07";

// The row counts from 0 in character rows, so it covers cellHeight pixel lines of the image, which
// lie one after another in pixels.
bool rowIsBlank(const IndexedImage& image, int row) {
    const auto begin =
        image.pixels.begin() + static_cast<std::ptrdiff_t>(row) * cellHeight * image.width;
    return std::all_of(begin, begin + cellHeight * image.width,
                       [](std::uint8_t c) { return c == colour::black; });
}

// The end is not included. An empty range has no ink, so a view at the screen's top never reports
// rows hidden above it.
bool anyRowWithInk(const IndexedImage& image, int first, int end) {
    for (int row = first; row < end; ++row) {
        if (!rowIsBlank(image, row)) return true;
    }
    return false;
}

// The rows that differ between two pictures of the screen; all of them
// where the two are not of the same screen.
std::optional<RowSpan> rowsWritten(const IndexedImage& before, const IndexedImage& after) {
    const int rows = after.height / cellHeight;
    // Besides a switch between screens of different height, this keeps the comparison below from
    // reading past the end of a smaller earlier picture.
    if (before.width != after.width || before.height != after.height) return RowSpan{0, rows - 1};
    std::optional<RowSpan> span;
    const auto rowBytes = static_cast<std::ptrdiff_t>(cellHeight * after.width);
    for (int row = 0; row < rows; ++row) {
        if (std::equal(before.pixels.begin() + row * rowBytes,
                       before.pixels.begin() + (row + 1) * rowBytes,
                       after.pixels.begin() + row * rowBytes))
            continue;
        // The first row stays and the last moves on, so the span also takes in unchanged rows
        // between: with rows 3 and 7 written it is 3 to 7. With no row changed it stays empty.
        if (!span) span = RowSpan{row, row};
        span->last = row;
    }
    return span;
}

}  // namespace

TerminalScreen::TerminalScreen(ColourDepth depth, bool cursorShapes, int columns, int rows)
    : depth_(depth),
      cursorShapes_(cursorShapes),
      columns_(columns),
      rows_(rows),
      graphics_(depth) {}

// The view's position is kept; the next layout fits it to the new number of rows.
void TerminalScreen::resize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    redraw_ = true;
}

// The encoder exists only while the protocol is not Symbols. The other methods test the pointer to
// learn whether pictures are in use, so the two must change together.
void TerminalScreen::usePictures(PictureProtocol protocol, CellSize cell) {
    protocol_ = protocol;
    encoder_.reset();
    if (protocol != PictureProtocol::Symbols)
        encoder_ = std::make_unique<PictureEncoder>(protocol, cell);
    redraw_ = true;
}

void TerminalScreen::setCellSize(CellSize cell) {
    // Without an encoder the size is dropped, since usePictures brings its own. An unchanged size
    // must not cost a full redraw.
    if (!encoder_ || encoder_->cellSize() == cell) return;
    // A picture of the old size may reach past the new one: all anew.
    encoder_->setCellSize(cell);
    redraw_ = true;
}

// The screen's picture is read only for a view shorter than the screen (the
// rows written, those with ink outside the view) and for pixel pictures:
// with neither, nothing reads it, and it is not made (a frame of the
// terminal's text then costs no picture of 640 x 480 pixels).
IndexedImage TerminalScreen::imageToLayOut(const DisplaySurface& surface) const {
    if (rows_ >= surface.rows() && !encoder_) return {};
    return screenImage(surface);
}

bool TerminalScreen::fits() const { return columns_ >= screenColumns && rows_ >= fewestRows; }

std::string TerminalScreen::update(const DisplaySurface& surface, CursorShape cursor) {
    std::string out;
    if (!redraw_ && surface.version() == shownVersion_ && cursor == shownCursor_) return out;
    const IndexedImage image = imageToLayOut(surface);
    const Layout layout = layOut(surface, image);
    const TerminalFrame wanted = compose(surface, cursor, layout);
    if (redraw_) {
        if (encoder_) encoder_->remove(out);
        // The cursor would flicker across the screen while it is drawn.
        out += "\x1b[0m\x1b[?25l";
        if (cursorShapes_) out += whiteCursor;
        // A cleared screen is what a frame of margin cells shows.
        shown_ = appendClear(out, columns_, rows_, wanted.margin(), wanted.area(), depth_,
                             erasesInColour_);
        redraw_ = false;
    }
    std::string pictures;
    if (encoder_) {
        if (layout.pictureRows > 0) {
            encoder_->paint(pictures, picture(image, layout, cursor, surface.cursor()), layout.top,
                            layout.left);
        } else {
            encoder_->remove(pictures);
        }
    }
    appendFrameChanges(out, shown_, wanted, depth_, cursorShapes_, pictures);
    shown_ = wanted;
    shownVersion_ = surface.version();
    shownCursor_ = cursor;
    return out;
}

TerminalFrame TerminalScreen::compose(const DisplaySurface& surface, CursorShape cursor) {
    return compose(surface, cursor, layOut(surface, imageToLayOut(surface)));
}

std::vector<TerminalScreen::HiddenMark> TerminalScreen::hiddenMarks(const Layout& layout,
                                                                    CursorShape cursor,
                                                                    TextCursor at) {
    std::vector<HiddenMark> marks;
    if (layout.hiddenAbove) marks.push_back({0, markAbove});
    if (layout.hiddenBelow) marks.push_back({layout.rows - 1, markBelow});
    const bool inLastColumn = cursorCell(at).column == screenColumns;
    // The cursor's row counts from 1, the view's from 0. With firstRow 4 and 6 rows shown, a
    // cursor in row 10 and the last column gives 9 == 4 + 5, and the lower mark is left out.
    std::erase_if(marks, [&](const HiddenMark& mark) {
        return cursor != CursorShape::Hidden && inLastColumn &&
               at.row - 1 == layout.firstRow + mark.viewRow;
    });
    return marks;
}

TerminalScreen::Layout TerminalScreen::layOut(const DisplaySurface& surface,
                                              const IndexedImage& image) {
    Layout layout;
    layout.fits = fits();
    if (!layout.fits) return layout;
    const int screenRows = surface.rows();
    layout.rows = std::min(screenRows, rows_);
    layout.left = (columns_ - screenColumns) / 2;
    layout.top = (rows_ - layout.rows) / 2;
    if (layout.rows < screenRows) {
        viewTop_ = followView(viewTop_, screenRows, layout.rows, surface.cursor().row - 1,
                              rowsWritten(laidOut_, image));
        laidOut_ = image;
        if (surface.mode() == ScreenMode::Graphics &&
            (graphCutToRows_ == 0 || layout.rows < graphCutToRows_))
            graphCutToRows_ = layout.rows;
    } else {
        viewTop_ = 0;
        laidOut_ = {};
    }
    layout.firstRow = viewTop_;
    layout.hiddenAbove = anyRowWithInk(image, 0, layout.firstRow);
    layout.hiddenBelow = anyRowWithInk(image, layout.firstRow + layout.rows, screenRows);
    if (surface.mode() == ScreenMode::Graphics && encoder_) {
        layout.pictureRows = layout.rows;
        if (protocol_ == PictureProtocol::Sixel && layout.top + layout.rows == rows_)
            --layout.pictureRows;
    }
    return layout;
}

TerminalFrame TerminalScreen::compose(const DisplaySurface& surface, CursorShape cursor,
                                      const Layout& layout) {
    if (!layout.fits) {
        // The sizes first, so that a narrow terminal still shows them.
        const std::string request = std::to_string(screenColumns) + " x " +
                                    std::to_string(fewestRows) + " needed, " +
                                    std::to_string(columns_) + " x " + std::to_string(rows_) +
                                    " here: please enlarge the terminal";
        TerminalFrame frame(columns_, rows_, {}, {0, 0, 1, static_cast<int>(request.size())});
        // The request is plain ASCII, so widening each byte to a char32_t gives the right
        // character.
        frame.write(0, 0, std::u32string(request.begin(), request.end()), defaultColour,
                    defaultColour);
        return frame;
    }
    const std::uint32_t black = terminalColour(standardPalette[colour::black], depth_);
    const std::uint32_t grey = terminalColour(standardPalette[colour::lightGrey], depth_);
    // Black to the terminal's edges, as the window shows it, whatever the
    // terminal's own background; only the screen's cells are kept.
    TerminalFrame frame(columns_, rows_, {U' ', grey, black},
                        {layout.top, layout.left, layout.rows, screenColumns});
    const bool text = surface.mode() == ScreenMode::Text;
    // The block symbols are worked out only if some row needs them; a picture over the whole view
    // does without.
    if (!text && layout.pictureRows < layout.rows) graphics_.update(surface);
    for (int i = 0; i < layout.rows; ++i) {
        const int row = layout.firstRow + i;
        for (int column = 0; column < screenColumns; ++column) {
            TerminalCell& cell = frame.at(layout.top + i, layout.left + column);
            if (text) {
                cell = {unicodeOf(surface.textCell(row + 1, column + 1)), grey, black};
            } else if (i < layout.pictureRows) {
                // The same cell whatever the graph holds, so a change in the pixels alone makes no
                // difference between two frames.
                cell = {underPicture, black, black};
            } else {
                cell = graphics_.at(row, column);
            }
        }
    }
    const TextCursor at = surface.cursor();
    const int cursorColumn = cursorCell(at).column - 1;
    // After the screen's cells, since a mark replaces the one in its row's last column.
    for (const HiddenMark& mark : hiddenMarks(layout, cursor, at)) {
        if (mark.viewRow < layout.pictureRows) continue;  // the picture has it
        frame.at(layout.top + mark.viewRow, layout.left + screenColumns - 1) = {
            unicodeOf(mark.code), black, grey};
    }
    if (cursor != CursorShape::Hidden) {
        // Counted from 0 within the view. The cell written below relies on the view having
        // followed the cursor's row.
        const int viewRow = at.row - 1 - layout.firstRow;
        if (!drawsCursor_) {
            frame.cursor = {cursor, layout.top + viewRow, layout.left + cursorColumn};
        } else if (viewRow >= layout.pictureRows) {
            // In the cell, as the window draws it: the block symbol of the
            // cursor's rows at the cell's foot (in eighths of the cell); a
            // character there shows reversed. In a picture the picture has
            // it.
            const std::uint32_t ink = terminalColour(
                standardPalette[static_cast<std::size_t>(cursorInk(surface.mode()))], depth_);
            TerminalCell& cell = frame.at(layout.top + viewRow, layout.left + cursorColumn);
            if (cell.glyph == U' ' || cell.glyph == underPicture) {
                const int eighths = cursorRows(cursor).count * 8 / cellHeight;
                // U+2581 to U+2588 fill one to eight eighths from the foot, so a cursor of half
                // the cell gives 4 and U+2584. The count must come to at least one eighth: 0 would
                // give U+2580, the upper half block.
                cell = {U'\u2580' + static_cast<char32_t>(eighths), ink, black};
            } else {
                cell = {cell.glyph, black, ink};
            }
        }
    }
    return frame;
}

IndexedImage TerminalScreen::picture(const IndexedImage& image, const Layout& layout,
                                     CursorShape cursor, TextCursor at) const {
    IndexedImage picture;
    picture.width = image.width;
    picture.height = layout.pictureRows * cellHeight;
    // Skips the rows hidden above the view, so the lines of the picture count from the view's
    // first row.
    const auto begin = image.pixels.begin() +
                       static_cast<std::ptrdiff_t>(layout.firstRow) * cellHeight * image.width;
    picture.pixels.assign(begin, begin + static_cast<std::ptrdiff_t>(picture.height) * image.width);
    for (const HiddenMark& mark : hiddenMarks(layout, cursor, at)) {
        if (mark.viewRow >= layout.pictureRows) continue;  // the cells have it
        // Index of the top left pixel of the mark's cell; paintGlyph gets the picture's width to
        // step from one line to the next.
        const auto cell = static_cast<std::size_t>(mark.viewRow * cellHeight * picture.width +
                                                   (screenColumns - 1) * cellWidth);
        paintGlyph(&picture.pixels[cell], static_cast<std::size_t>(picture.width), mark.code,
                   colour::black, colour::lightGrey);
    }
    if (drawsCursor_ && cursor != CursorShape::Hidden) {
        const int viewRow = at.row - 1 - layout.firstRow;
        // A cursor in the row left to symbols under a sixel picture is drawn by compose instead;
        // filling here would run past the picture's last line.
        if (viewRow >= 0 && viewRow < layout.pictureRows) {
            // As the window draws it over the graph.
            const int column = cursorCell(at).column - 1;
            const CursorRows rows = cursorRows(cursor);
            const auto ink = static_cast<std::uint8_t>(cursorInk(ScreenMode::Graphics));
            // rows.first is the offset from the cell's top line, and the end line is not included.
            for (int y = viewRow * cellHeight + rows.first;
                 y < viewRow * cellHeight + rows.first + rows.count; ++y) {
                const auto line =
                    picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
                std::fill(line + column * cellWidth, line + (column + 1) * cellWidth, ink);
            }
        }
    }
    return picture;
}

}  // namespace wavesynth
