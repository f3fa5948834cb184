#include "frontends/terminal/graphics_cells.hpp"

#include <chafa.h>

#include <algorithm>
#include <cstring>

#include "plot/screen_picture.hpp"
#include "pc/charset.hpp"
#include "frontends/terminal/terminal_picture.hpp"

namespace wavesynth {

namespace {

constexpr int columns = DisplaySurface::columns;
constexpr int rows = DisplaySurface::graphicsRows;
// libchafa matches its symbols against 8 x 8 pixels a cell; each reduced
// block becomes 4 x 2 of them, so the picture needs no scaling.
constexpr int chafaCell = 8;
constexpr int imageWidth = columns * chafaCell;
constexpr int imageHeight = rows * chafaCell;
constexpr int blockPixelsAcross = chafaCell / cellBlocksAcross;
constexpr int blockPixelsDown = chafaCell / cellBlocksDown;

bool sameCellPixels(const std::vector<std::uint8_t>& before, const DisplaySurface& surface, int row,
                    int column) {
    if (before.empty()) return false;
    for (int y = 0; y < DisplaySurface::cellHeight; ++y) {
        const auto offset = static_cast<std::size_t>((row * DisplaySurface::cellHeight + y) *
                                                         DisplaySurface::width +
                                                     column * DisplaySurface::cellWidth);
        if (std::memcmp(before.data() + offset, surface.raster().data() + offset,
                        DisplaySurface::cellWidth) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

struct GraphicsCells::Chafa {
    struct Unref {
        void operator()(ChafaCanvas* c) const { chafa_canvas_unref(c); }
    };
    std::unique_ptr<ChafaCanvas, Unref> canvas;
};

GraphicsCells::GraphicsCells(ColourDepth depth)
    : depth_(depth),
      chafa_(std::make_unique<Chafa>()),
      cells_(static_cast<std::size_t>(columns * rows)),
      isCharacter_(static_cast<std::size_t>(columns * rows), false),
      image_(static_cast<std::size_t>(imageWidth * imageHeight * 3)) {
    ChafaSymbolMap* symbols = chafa_symbol_map_new();
    // Block elements, quadrants and halves: every terminal font has them
    // (sextants and braille are missing from many).
    chafa_symbol_map_add_by_tags(
        symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                              CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_QUAD |
                                              CHAFA_SYMBOL_TAG_HALF));
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, columns, rows);
    chafa_canvas_config_set_symbol_map(config, symbols);
    chafa_canvas_config_set_canvas_mode(config, depth == ColourDepth::Direct
                                                    ? CHAFA_CANVAS_MODE_TRUECOLOR
                                                    : CHAFA_CANVAS_MODE_INDEXED_240);
    // The picture is already reduced to the colours it must keep: no
    // contrast boost, no dither, the best match for every cell.
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_work_factor(config, 1.0F);
    chafa_->canvas.reset(chafa_canvas_new(config));
    chafa_canvas_config_unref(config);
    chafa_symbol_map_unref(symbols);
}

GraphicsCells::~GraphicsCells() = default;

void GraphicsCells::update(const DisplaySurface& surface) {
    const TerminalCell blank{U' ', terminalColour(standardPalette[colour::black], depth_),
                             terminalColour(standardPalette[colour::black], depth_)};
    bool picturesChanged = false;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (sameCellPixels(raster_, surface, row, column)) continue;
            const auto i = static_cast<std::size_t>(row * columns + column);
            const auto code = cellCharacter(surface, row + 1, column + 1);
            if (code && *code != ' ') {
                cells_[i] = {unicodeOf(*code),
                             terminalColour(standardPalette[colour::white], depth_),
                             blank.background};
                isCharacter_[i] = true;
            } else {
                cells_[i] = blank;
                isCharacter_[i] = false;
                picturesChanged = true;
            }
        }
    }
    if (picturesChanged) drawPictures(surface);
    raster_.assign(surface.raster().begin(), surface.raster().end());
}

void GraphicsCells::drawPictures(const DisplaySurface& surface) {
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const CellBlocks blocks = cellBlocks(surface, row + 1, column + 1);
            for (int y = 0; y < chafaCell; ++y) {
                for (int x = 0; x < chafaCell; ++x) {
                    const auto block = static_cast<std::size_t>(
                        (y / blockPixelsDown) * cellBlocksAcross + x / blockPixelsAcross);
                    const Rgb rgb = standardPalette[blocks[block]];
                    const auto at = static_cast<std::size_t>(
                        ((row * chafaCell + y) * imageWidth + column * chafaCell + x) * 3);
                    image_[at] = rgb.red;
                    image_[at + 1] = rgb.green;
                    image_[at + 2] = rgb.blue;
                }
            }
        }
    }
    ChafaCanvas* canvas = chafa_->canvas.get();
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, image_.data(), imageWidth, imageHeight,
                                 imageWidth * 3);
    // libchafa gives a cell the mean colours under and beside its symbol: a
    // block finer than the symbols comes out dimmer, as a thinner line looks.
    // Raw colours are 0xRRGGBB in full colour, palette entries otherwise; an
    // unset (transparent) one shows as black.
    const std::uint32_t black = terminalColour(standardPalette[colour::black], depth_);
    const auto colourOf = [&](gint raw) {
        if (raw < 0) return black;
        const auto value = static_cast<std::uint32_t>(raw);
        return depth_ == ColourDepth::Direct ? value & 0xFFFFFF
                                             : std::min<std::uint32_t>(value, 255);
    };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const auto i = static_cast<std::size_t>(row * columns + column);
            if (isCharacter_[i]) continue;
            gint foreground = -1, background = -1;
            chafa_canvas_get_raw_colors_at(canvas, column, row, &foreground, &background);
            const gunichar c = chafa_canvas_get_char_at(canvas, column, row);
            cells_[i] = {static_cast<char32_t>(c), colourOf(foreground), colourOf(background)};
        }
    }
}

}  // namespace wavesynth
