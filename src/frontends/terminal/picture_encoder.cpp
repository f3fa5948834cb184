#include "frontends/terminal/picture_encoder.hpp"

#include <dlfcn.h>
#include <glib.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "frontends/terminal/terminal_frame.hpp"
#include "plot/display_surface.hpp"

namespace wavesynth {

namespace {

constexpr int sourceCellWidth = DisplaySurface::cellWidth;
constexpr int sourceCellHeight = DisplaySurface::cellHeight;

// Once changed rectangles cover this share of the picture (in tenths), one
// picture of it all costs less than they do.
constexpr int wholeShareTenths = 6;
// The graphics protocol's images kept over the whole one before one whole
// image replaces them.
constexpr int mostImages = 64;
// The ids of the program's images, away from the small ones others take.
constexpr std::uint32_t firstImageId = 0x5753'0000;
// The graphics protocol's layer of the images: under the text, where the
// terminal draws its cursor over them, and over the cells' black background.
constexpr long underText = -1'000'000'000;
// The graphics protocol's largest chunk of base64 data in one command.
constexpr std::size_t chunkSize = 4096;

void appendNumber(std::string& out, long value) { out += std::to_string(value); }

// The picture's pixel under each pixel of a rectangle of cells scaled to
// the cell size: each cell's own pixels, nearest-neighbour.
struct ScaledRect {
    int width = 0, height = 0;
    std::vector<int> sourceX, sourceY;
};

ScaledRect scale(int column, int row, int columns, int rows, CellSize cell) {
    ScaledRect s;
    s.width = columns * cell.width;
    s.height = rows * cell.height;
    s.sourceX.resize(static_cast<std::size_t>(s.width));
    s.sourceY.resize(static_cast<std::size_t>(s.height));
    for (int x = 0; x < s.width; ++x) {
        s.sourceX[static_cast<std::size_t>(x)] = (column + x / cell.width) * sourceCellWidth +
                                                 (x % cell.width) * sourceCellWidth / cell.width;
    }
    for (int y = 0; y < s.height; ++y) {
        s.sourceY[static_cast<std::size_t>(y)] = (row + y / cell.height) * sourceCellHeight +
                                                 (y % cell.height) * sourceCellHeight / cell.height;
    }
    return s;
}

// A colour level as sixel takes it: a whole percent.
int percent(std::uint8_t level) { return (level * 100 + 127) / 255; }

// Sixel data of one colour along a band: the character of each column's
// six bits, with runs as "!count".
void appendSixelRun(std::string& out, char sixel, int count) {
    if (count > 3) {
        out += '!';
        appendNumber(out, count);
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

bool cellDiffers(const IndexedImage& a, const IndexedImage& b, int column, int row) {
    for (int y = 0; y < sourceCellHeight; ++y) {
        const auto at = static_cast<std::size_t>((row * sourceCellHeight + y) * a.width +
                                                 column * sourceCellWidth);
        if (std::memcmp(a.pixels.data() + at, b.pixels.data() + at, sourceCellWidth) != 0)
            return true;
    }
    return false;
}

// The libraries of the pixel pictures, GLib (its base64) and ISA-L (its
// deflate), are loaded at the first picture: most sessions draw none, and
// loading them at the start would delay the first prompt.
template <typename Function>
Function* pictureFunction(const char* library, const char* name) {
    void* handle = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
    return handle ? reinterpret_cast<Function*>(::dlsym(handle, name)) : nullptr;
}

struct GlibFunctions {
    decltype(&g_base64_encode) encode =
        pictureFunction<decltype(g_base64_encode)>("libglib-2.0.so.0", "g_base64_encode");
    decltype(&g_free) free = pictureFunction<decltype(g_free)>("libglib-2.0.so.0", "g_free");
};

struct IsalFunctions {
    decltype(&isal_deflate_init) init =
        pictureFunction<decltype(isal_deflate_init)>("libisal.so.2", "isal_deflate_init");
    decltype(&isal_deflate) deflate =
        pictureFunction<decltype(isal_deflate)>("libisal.so.2", "isal_deflate");
};

std::string base64(const std::vector<std::uint8_t>& bytes) {
    static const GlibFunctions glib;
    if (!glib.encode || !glib.free) throw std::runtime_error("GLib cannot be loaded for a picture");
    const std::unique_ptr<gchar, decltype(&g_free)> text(glib.encode(bytes.data(), bytes.size()),
                                                         glib.free);
    return text.get();
}

// The zlib stream of an image fed to it row by row, kept as it is made:
// the rows themselves are never all held at once. ISA-L's first level, as
// the dump's picture is deflated: the 600 x 10 graph's whole screen in 1.3
// ms where zlib's fastest level, runs only, took 3.4 (50 kB instead of 38).
class RowDeflater {
public:
    RowDeflater() : stream_(std::make_unique<isal_zstream>()), levelBuffer_(ISAL_DEF_LVL1_DEFAULT) {
        static const IsalFunctions isal;
        deflate_ = isal.deflate;
        if (!isal.init || !deflate_) {
            ok_ = false;
            return;
        }
        isal.init(stream_.get());
        stream_->level = 1;
        stream_->level_buf = levelBuffer_.data();
        stream_->level_buf_size = static_cast<std::uint32_t>(levelBuffer_.size());
        stream_->gzip_flag = IGZIP_ZLIB;
    }

    void add(const std::vector<std::uint8_t>& row) { run(row.data(), row.size(), false); }
    // The whole stream; empty where the compressor failed.
    std::vector<std::uint8_t> finish() {
        run(nullptr, 0, true);
        return ok_ ? std::move(out_) : std::vector<std::uint8_t>{};
    }

private:
    void run(const std::uint8_t* data, std::size_t size, bool last) {
        if (!ok_) return;
        stream_->next_in = const_cast<std::uint8_t*>(data);
        stream_->avail_in = static_cast<std::uint32_t>(size);
        stream_->end_of_stream = last ? 1 : 0;
        std::array<std::uint8_t, 16384> buffer;
        do {
            stream_->next_out = buffer.data();
            stream_->avail_out = static_cast<std::uint32_t>(buffer.size());
            if (deflate_(stream_.get()) != COMP_OK) {
                ok_ = false;
                return;
            }
            out_.insert(out_.end(), buffer.data(), stream_->next_out);
        } while (stream_->avail_out == 0 || stream_->avail_in > 0 ||
                 (last && stream_->internal_state.state != ZSTATE_END));
    }

    decltype(&isal_deflate) deflate_ = nullptr;
    std::unique_ptr<isal_zstream> stream_;
    std::vector<std::uint8_t> levelBuffer_;
    bool ok_ = true;
    std::vector<std::uint8_t> out_;
};

}  // namespace

PictureEncoder::PictureEncoder(PictureProtocol protocol, CellSize cell)
    : protocol_(protocol), cell_(cell), nextId_(firstImageId) {}

void PictureEncoder::setCellSize(CellSize cell) {
    if (cell == cell_) return;
    cell_ = cell;
    showing_ = false;
}

std::vector<PictureEncoder::CellRect> PictureEncoder::changedRects(const IndexedImage& picture,
                                                                   bool everything) const {
    const int columns = picture.width / sourceCellWidth;
    const int rows = picture.height / sourceCellHeight;
    const CellRect whole{0, 0, columns, rows};
    if (everything) return {whole};
    // Consecutive rows with changes make one rectangle, as wide as their
    // changes reach.
    std::vector<CellRect> rects;
    int changedCells = 0;
    for (int row = 0; row < rows; ++row) {
        int first = columns, last = -1;
        for (int column = 0; column < columns; ++column) {
            if (!cellDiffers(shown_, picture, column, row)) continue;
            first = std::min(first, column);
            last = column;
        }
        if (last < 0) continue;
        if (!rects.empty() && rects.back().row + rects.back().rows == row) {
            CellRect& r = rects.back();
            const int left = std::min(r.column, first);
            const int right = std::max(r.column + r.columns - 1, last);
            r.column = left;
            r.columns = right - left + 1;
            ++r.rows;
        } else {
            rects.push_back({first, row, last - first + 1, 1});
        }
    }
    for (const CellRect& r : rects) changedCells += r.columns * r.rows;
    if (changedCells * 10 >= columns * rows * wholeShareTenths) return {whole};
    return rects;
}

void PictureEncoder::paint(std::string& out, const IndexedImage& picture, int row, int column) {
    const bool samePlace = showing_ && row == row_ && column == column_ &&
                           shown_.width == picture.width && shown_.height == picture.height;
    std::vector<CellRect> rects = changedRects(picture, !samePlace);
    const int columns = picture.width / sourceCellWidth;
    const int rows = picture.height / sourceCellHeight;
    const bool whole = rects.size() == 1 && rects[0].columns == columns && rects[0].rows == rows;
    if (protocol_ == PictureProtocol::Kitty &&
        (whole || images_ + static_cast<int>(rects.size()) > mostImages)) {
        // One whole image in place of all those shown.
        remove(out);
        rects = {{0, 0, columns, rows}};
    }
    for (const CellRect& rect : rects) {
        appendMove(out, row + rect.row, column + rect.column);
        if (protocol_ == PictureProtocol::Sixel) {
            appendSixel(out, picture, rect);
        } else {
            appendImage(out, picture, rect);
        }
    }
    shown_ = picture;
    row_ = row;
    column_ = column;
    showing_ = true;
}

void PictureEncoder::remove(std::string& out) {
    if (protocol_ == PictureProtocol::Kitty && images_ > 0) {
        // Every image on the screen is the program's: it has the alternate
        // screen to itself.
        out += "\x1b_Ga=d,d=A,q=2\x1b\\";
    }
    images_ = 0;
    showing_ = false;
}

void PictureEncoder::appendSixel(std::string& out, const IndexedImage& picture,
                                 const CellRect& rect) const {
    const CellSize cell = cell_.known() ? cell_ : CellSize{sourceCellWidth, sourceCellHeight};
    const ScaledRect s = scale(rect.column, rect.row, rect.columns, rect.rows, cell);
    const auto pixel = [&](int x, int y) {
        return picture.pixels[static_cast<std::size_t>(s.sourceY[static_cast<std::size_t>(y)] *
                                                           picture.width +
                                                       s.sourceX[static_cast<std::size_t>(x)])] &
               15U;
    };
    // Pixels not painted keep what was there (P2 = 1); square pixels.
    out += "\x1bP0;1;0q\"1;1;";
    appendNumber(out, s.width);
    out += ';';
    appendNumber(out, s.height);
    std::array<bool, 16> used{};
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) used[pixel(x, y)] = true;
    }
    for (std::size_t c = 0; c < used.size(); ++c) {
        if (!used[c]) continue;
        const Rgb rgb = standardPalette[c];
        out += '#';
        appendNumber(out, static_cast<long>(c));
        out += ";2;";
        appendNumber(out, percent(rgb.red));
        out += ';';
        appendNumber(out, percent(rgb.green));
        out += ';';
        appendNumber(out, percent(rgb.blue));
    }
    std::vector<std::uint8_t> band(static_cast<std::size_t>(s.width) * 6);
    std::vector<char> line(static_cast<std::size_t>(s.width));
    for (int top = 0; top < s.height; top += 6) {
        const int lines = std::min(6, s.height - top);
        std::array<bool, 16> present{};
        for (int k = 0; k < lines; ++k) {
            for (int x = 0; x < s.width; ++x) {
                const auto c = static_cast<std::uint8_t>(pixel(x, top + k));
                band[static_cast<std::size_t>(k * s.width + x)] = c;
                present[c] = true;
            }
        }
        bool first = true;
        for (std::size_t c = 0; c < present.size(); ++c) {
            if (!present[c]) continue;
            if (!first) out += '$';  // back to the band's start for the next colour
            first = false;
            out += '#';
            appendNumber(out, static_cast<long>(c));
            for (int x = 0; x < s.width; ++x) {
                int bits = 0;
                for (int k = 0; k < lines; ++k) {
                    if (band[static_cast<std::size_t>(k * s.width + x)] == c) bits |= 1 << k;
                }
                line[static_cast<std::size_t>(x)] = static_cast<char>('?' + bits);
            }
            // Blanks at the band's end need not be sent.
            int end = s.width;
            while (end > 0 && line[static_cast<std::size_t>(end - 1)] == '?') --end;
            for (int x = 0; x < end;) {
                const char sixel = line[static_cast<std::size_t>(x)];
                int count = 1;
                while (x + count < end && line[static_cast<std::size_t>(x + count)] == sixel)
                    ++count;
                appendSixelRun(out, sixel, count);
                x += count;
            }
        }
        if (top + 6 < s.height) out += '-';
    }
    out += "\x1b\\";
}

void PictureEncoder::appendImage(std::string& out, const IndexedImage& picture,
                                 const CellRect& rect) {
    // Where the cell size is not known, the picture's own pixels, which the
    // terminal scales to the rectangle's cells.
    const CellSize cell = cell_.known() ? cell_ : CellSize{sourceCellWidth, sourceCellHeight};
    const ScaledRect s = scale(rect.column, rect.row, rect.columns, rect.rows, cell);
    // Row by row: a scaled row is made once and fed as often as it repeats.
    RowDeflater deflater;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(s.width) * 3);
    int rowOf = -1;
    for (int y = 0; y < s.height; ++y) {
        const int sourceY = s.sourceY[static_cast<std::size_t>(y)];
        if (sourceY != rowOf) {
            const auto line = static_cast<std::size_t>(sourceY * picture.width);
            std::size_t at = 0;
            for (int x = 0; x < s.width; ++x) {
                const auto sourceX =
                    static_cast<std::size_t>(s.sourceX[static_cast<std::size_t>(x)]);
                const Rgb c = standardPalette[picture.pixels[line + sourceX] & 15U];
                rgb[at++] = c.red;
                rgb[at++] = c.green;
                rgb[at++] = c.blue;
            }
            rowOf = sourceY;
        }
        deflater.add(rgb);
    }
    const std::string data = base64(deflater.finish());
    // Each image over the ones before it and under the text (and so under
    // the terminal's cursor); the cursor stays where it is.
    std::string keys = "a=T,f=24,o=z,q=2,C=1,s=" + std::to_string(s.width) +
                       ",v=" + std::to_string(s.height) + ",i=" + std::to_string(nextId_++) +
                       ",z=" + std::to_string(underText + images_);
    if (!cell_.known())
        keys += ",c=" + std::to_string(rect.columns) + ",r=" + std::to_string(rect.rows);
    ++images_;
    for (std::size_t offset = 0; offset < data.size() || offset == 0; offset += chunkSize) {
        const bool more = offset + chunkSize < data.size();
        out += "\x1b_G";
        if (offset == 0) {
            out += keys;
            out += ',';
        }
        out += more ? "m=1;" : "m=0;";
        out.append(data, offset, chunkSize);
        out += "\x1b\\";
    }
}

}  // namespace wavesynth
