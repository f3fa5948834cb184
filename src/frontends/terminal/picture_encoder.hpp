#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plot/screen_picture.hpp"

namespace wavesynth {

// How the graphics screen shows on a terminal: in block symbols, which
// every terminal can show, or as a picture in one of the two protocols for
// pixels (picture_protocol.hpp finds which one the terminal has).
enum class PictureProtocol { Symbols, Sixel, Kitty };

// A terminal's cell in pixels, which each 8 x 16 cell of the screen is
// scaled to; 0 where it is not known.
struct CellSize {
    int width = 0;
    int height = 0;
    bool known() const { return width > 0 && height > 0; }
    friend bool operator==(const CellSize&, const CellSize&) = default;
};

// A picture of whole cells on a terminal that shows pixels, in sixel or in
// the graphics protocol: the screen's own pixels, each cell scaled to the
// terminal's cell, in the program's colours. It remembers what it showed,
// and sends only the cells that changed since (README.md, "Pictures").
class PictureEncoder {
public:
    explicit PictureEncoder(PictureProtocol protocol, CellSize cell = {});

    CellSize cellSize() const { return cell_; }
    // The cell size changed: the next paint sends everything.
    void setCellSize(CellSize cell);

    // Appends what makes the terminal show the picture (its width and height
    // whole cells of 8 x 16) with its top left corner in the terminal's cell
    // at row and column (from 0). The terminal's cursor is left anywhere.
    void paint(std::string& out, const IndexedImage& picture, int row, int column);
    // Appends what takes the pictures shown off the screen where the
    // terminal keeps them apart from its text (the graphics protocol); a
    // sixel picture goes with the text written over it.
    void remove(std::string& out);

private:
    struct CellRect {
        int column, row, columns, rows;
    };

    std::vector<CellRect> changedRects(const IndexedImage& picture, bool everything) const;
    void appendSixel(std::string& out, const IndexedImage& picture, const CellRect& rect) const;
    void appendImage(std::string& out, const IndexedImage& picture, const CellRect& rect);

    PictureProtocol protocol_;
    CellSize cell_;
    IndexedImage shown_;
    int row_ = 0, column_ = 0;
    bool showing_ = false;
    // The graphics protocol's images on the screen, and the next id.
    int images_ = 0;
    std::uint32_t nextId_;
};

}  // namespace wavesynth
