// Pictures in terminals that show pixels: what the encoder sends, read back
// as a terminal reads it, must show the screen's own pixels, and a change
// must send only the cells that changed.
#include "frontends/terminal/picture_encoder.hpp"

#include <glib.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/terminal/picture_protocol.hpp"
#include "frontends/terminal/terminal_keys.hpp"
#include "frontends/terminal/terminal_screen.hpp"
#include "plot/font.hpp"
#include "support/session.hpp"

namespace wavesynth {
namespace {

using testing::enters;
using testing::runSession;

// What a terminal shows: a colour index for every pixel of its cells (-1
// where nothing was drawn).
struct Canvas {
    Canvas(int columns, int rows, CellSize size)
        : cell(size),
          width(columns * size.width),
          height(rows * size.height),
          pixels(static_cast<std::size_t>(width * height), -1) {}
    void set(int x, int y, int colourIndex) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            ADD_FAILURE() << "a pixel beyond the terminal at " << x << ", " << y;
            return;
        }
        pixels[static_cast<std::size_t>(y * width + x)] = colourIndex;
    }
    CellSize cell;
    int width, height;
    std::vector<int> pixels;
};

// The picture scaled to the cells as the terminal should show it, at
// (row, column): each cell's own pixels, nearest-neighbour.
Canvas expected(const IndexedImage& picture, int columns, int rows, CellSize cell, int row,
                int column) {
    Canvas canvas(columns, rows, cell);
    for (int y = 0; y < picture.height / 16 * cell.height; ++y) {
        for (int x = 0; x < picture.width / 8 * cell.width; ++x) {
            const int sx = x / cell.width * 8 + x % cell.width * 8 / cell.width;
            const int sy = y / cell.height * 16 + y % cell.height * 16 / cell.height;
            canvas.set(column * cell.width + x, row * cell.height + y,
                       picture.pixels[static_cast<std::size_t>(sy * picture.width + sx)]);
        }
    }
    return canvas;
}

int paletteIndexOf(int red, int green, int blue) {
    for (int c = 0; c < 16; ++c) {
        const Rgb rgb = standardPalette[static_cast<std::size_t>(c)];
        if (rgb.red == red && rgb.green == green && rgb.blue == blue) return c;
    }
    ADD_FAILURE() << "a colour not in the palette: " << red << ", " << green << ", " << blue;
    return -1;
}

// Reads "CSI row ; column H" at the front; the cell it moves to.
bool readMove(std::string_view& rest, int& row, int& column) {
    if (!rest.starts_with("\x1b[")) return false;
    const std::size_t end = rest.find_first_not_of("0123456789;", 2);
    if (end == std::string_view::npos || rest[end] != 'H') return false;
    const std::string numbers(rest.substr(2, end - 2));
    row = std::atoi(numbers.c_str()) - 1;
    column = std::atoi(numbers.c_str() + numbers.find(';') + 1) - 1;
    rest.remove_prefix(end + 1);
    return true;
}

std::vector<int> numbersIn(std::string_view text) {
    std::vector<int> numbers{0};
    for (const char c : text) {
        if (c == ';')
            numbers.push_back(0);
        else
            numbers.back() = numbers.back() * 10 + (c - '0');
    }
    return numbers;
}

// A sixel terminal: images at the cursor's cell, pixels left alone where no
// bit is set (the encoder asks for that), colours in percent.
void showSixels(Canvas& canvas, std::string_view out) {
    int row = 0, column = 0;
    while (!out.empty()) {
        if (readMove(out, row, column)) continue;
        if (!out.starts_with("\x1bP")) {
            out.remove_prefix(1);
            continue;
        }
        const std::size_t end = out.find("\x1b\\");
        ASSERT_NE(end, std::string_view::npos);
        std::string_view data = out.substr(2, end - 2);
        out.remove_prefix(end + 2);
        ASSERT_TRUE(data.starts_with("0;1;0q\"1;1;")) << "transparent, square pixels";
        data.remove_prefix(data.find('q') + 1);
        std::map<int, int> registers;  // register to palette index
        int current = 0, x = 0, y = 0;
        const int left = column * canvas.cell.width, top = row * canvas.cell.height;
        int declaredWidth = 0, declaredHeight = 0;
        for (std::size_t at = 0; at < data.size();) {
            const char c = data[at];
            const std::size_t next = data.find_first_not_of("0123456789;", at + 1);
            const std::string_view numbers =
                data.substr(at + 1, (next == std::string_view::npos ? data.size() : next) - at - 1);
            if (c == '"') {
                const auto n = numbersIn(numbers);
                declaredWidth = n[2];
                declaredHeight = n[3];
                at = next;
            } else if (c == '#') {
                const auto n = numbersIn(numbers);
                if (n.size() == 5) {
                    EXPECT_EQ(n[1], 2);  // RGB in percent
                    // The percent nearest each level of the palette.
                    const auto level = [](int percent) {
                        for (const int l : {0, 85, 170, 255}) {
                            if ((l * 100 + 127) / 255 == percent) return l;
                        }
                        return -1;
                    };
                    registers[n[0]] = paletteIndexOf(level(n[2]), level(n[3]), level(n[4]));
                } else {
                    current = registers.at(n[0]);
                }
                at = next;
            } else if (c == '$') {
                x = 0;
                ++at;
            } else if (c == '-') {
                x = 0;
                y += 6;
                ++at;
            } else {
                int count = 1;
                if (c == '!') {
                    count = numbersIn(numbers)[0];
                    at = next;
                }
                const int bits = data[at] - '?';
                ASSERT_GE(bits, 0);
                for (int i = 0; i < count; ++i, ++x) {
                    for (int k = 0; k < 6; ++k) {
                        if ((bits & (1 << k)) == 0) continue;
                        EXPECT_LT(x, declaredWidth);
                        EXPECT_LT(y + k, declaredHeight) << "a pixel below the image's cells";
                        canvas.set(left + x, top + y + k, current);
                    }
                }
                ++at;
            }
        }
    }
}

// A terminal with the graphics protocol: each image at the cursor's cell,
// over those before it, each deletion clearing them all.
struct ImageCommand {
    std::map<std::string, std::string> keys;
    std::string data;
};

std::vector<std::uint8_t> inflated(const std::string& base64, std::size_t size) {
    gsize length = 0;
    guchar* decoded = g_base64_decode(base64.c_str(), &length);
    std::vector<std::uint8_t> out(size);
    uLongf outSize = static_cast<uLongf>(size);
    EXPECT_EQ(uncompress(out.data(), &outSize, decoded, static_cast<uLong>(length)), Z_OK);
    EXPECT_EQ(outSize, size);
    g_free(decoded);
    return out;
}

struct ImageTerminal {
    struct Placed {
        int row, column, width, height;
        std::vector<int> pixels;
    };
    std::vector<Placed> images;
    int commands = 0;
    int firstZ = 0;  // the layer of the first image over none

    void read(std::string_view out) {
        int row = 0, column = 0;
        std::optional<ImageCommand> pending;
        while (!out.empty()) {
            if (readMove(out, row, column)) continue;
            if (!out.starts_with("\x1b_G")) {
                out.remove_prefix(1);
                continue;
            }
            const std::size_t end = out.find("\x1b\\");
            ASSERT_NE(end, std::string_view::npos);
            const std::string_view command = out.substr(3, end - 3);
            out.remove_prefix(end + 2);
            ++commands;
            const std::size_t semicolon = command.find(';');
            ImageCommand part;
            for (std::string_view keys = command.substr(0, semicolon); !keys.empty();) {
                const std::size_t comma = std::min(keys.find(','), keys.size());
                const std::string_view pair = keys.substr(0, comma);
                part.keys[std::string(pair.substr(0, pair.find('=')))] =
                    std::string(pair.substr(pair.find('=') + 1));
                keys.remove_prefix(std::min(comma + 1, keys.size()));
            }
            if (semicolon != std::string_view::npos) part.data = command.substr(semicolon + 1);
            if (pending) {
                pending->data += part.data;
                pending->keys["m"] = part.keys["m"];
            } else {
                pending = part;
            }
            if (pending->keys["m"] == "1") continue;
            const ImageCommand whole = *pending;
            pending.reset();
            auto keys = whole.keys;
            if (images.empty() && keys["z"] != "") firstZ = std::stoi(keys["z"]);
            ASSERT_EQ(keys["q"], "2") << "the terminal must not answer";
            if (keys["a"] == "d") {
                EXPECT_EQ(keys["d"], "A");
                images.clear();
                continue;
            }
            ASSERT_EQ(keys["a"], "T");
            EXPECT_EQ(keys["f"], "24");
            EXPECT_EQ(keys["o"], "z");
            EXPECT_EQ(keys["C"], "1") << "the cursor must stay";
            // Each over the last, under the text (where the terminal's
            // cursor is drawn), over the cells' backgrounds.
            const int z = std::stoi(keys["z"]);
            EXPECT_EQ(z - firstZ, static_cast<int>(images.size())) << "each over the last";
            EXPECT_LT(z, 0) << "under the text";
            EXPECT_GE(z, -(1 << 30)) << "over the cells' backgrounds";
            Placed placed{row, column, std::stoi(keys["s"]), std::stoi(keys["v"]), {}};
            const auto rgb =
                inflated(whole.data, static_cast<std::size_t>(placed.width * placed.height * 3));
            for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
                placed.pixels.push_back(paletteIndexOf(rgb[i], rgb[i + 1], rgb[i + 2]));
            images.push_back(std::move(placed));
        }
        EXPECT_FALSE(pending.has_value()) << "an image's chunks broken off";
    }

    void show(Canvas& canvas) const {
        for (const Placed& image : images) {
            for (int y = 0; y < image.height; ++y) {
                for (int x = 0; x < image.width; ++x) {
                    canvas.set(image.column * canvas.cell.width + x,
                               image.row * canvas.cell.height + y,
                               image.pixels[static_cast<std::size_t>(y * image.width + x)]);
                }
            }
        }
    }
};

void expectSame(const Canvas& got, const Canvas& want) {
    ASSERT_EQ(got.pixels.size(), want.pixels.size());
    int differ = 0;
    for (std::size_t i = 0; i < got.pixels.size(); ++i) differ += got.pixels[i] != want.pixels[i];
    EXPECT_EQ(differ, 0) << "pixels differ";
}

// The screen at "Hit any key" after the first graph, then with the wave
// table and the menu under it, then with a reply being typed.
const std::vector<std::string> scripts = {enters(15), enters(15) + " ", enters(15) + " a"};

IndexedImage screenOf(const std::string& script) {
    return screenImage(runSession(script)->surface);
}

TEST(PictureEncoder, SixelShowsTheScreensPixelsAndSendsOnlyWhatChanged) {
    // 8 x 16 cells, whole factors of them, and a cell that is neither.
    for (const CellSize cell : {CellSize{8, 16}, CellSize{16, 32}, CellSize{9, 18}}) {
        SCOPED_TRACE("cell " + std::to_string(cell.width) + " x " + std::to_string(cell.height));
        PictureEncoder encoder(PictureProtocol::Sixel, cell);
        Canvas canvas(90, 31, cell);
        std::vector<std::size_t> sizes;
        for (const std::string& script : scripts) {
            const IndexedImage picture = screenOf(script);
            std::string out;
            encoder.paint(out, picture, 1, 5);
            showSixels(canvas, out);
            expectSame(canvas, expected(picture, 90, 31, cell, 1, 5));
            sizes.push_back(out.size());
        }
        // The wave table is a few rows; a typed letter is one cell.
        EXPECT_LT(sizes[1] * 3, sizes[0]);
        EXPECT_LT(sizes[2] * 100, sizes[0]);
        std::string unchanged;
        encoder.paint(unchanged, screenOf(scripts.back()), 1, 5);
        EXPECT_EQ(unchanged, "");
    }
}

TEST(PictureEncoder, GraphicsProtocolShowsTheScreensPixelsAndSendsOnlyWhatChanged) {
    for (const CellSize cell : {CellSize{8, 16}, CellSize{10, 20}}) {
        SCOPED_TRACE("cell " + std::to_string(cell.width) + " x " + std::to_string(cell.height));
        PictureEncoder encoder(PictureProtocol::Kitty, cell);
        ImageTerminal terminal;
        std::vector<std::size_t> sizes;
        for (const std::string& script : scripts) {
            const IndexedImage picture = screenOf(script);
            std::string out;
            encoder.paint(out, picture, 0, 0);
            terminal.read(out);
            Canvas canvas(80, 30, cell);
            terminal.show(canvas);
            expectSame(canvas, expected(picture, 80, 30, cell, 0, 0));
            sizes.push_back(out.size());
        }
        EXPECT_EQ(terminal.images.size(), 3U) << "the whole picture, then one image a change";
        EXPECT_LT(sizes[2] * 20, sizes[0]);
    }
    // Once many changes were sent, one whole image replaces them all.
    PictureEncoder encoder(PictureProtocol::Kitty, {8, 16});
    ImageTerminal terminal;
    IndexedImage picture = screenOf(scripts.front());
    for (int change = 0; change < 100; ++change) {
        picture.pixels[static_cast<std::size_t>(change * 8)] ^= 1;  // a cell along the top
        std::string out;
        encoder.paint(out, picture, 0, 0);
        terminal.read(out);
    }
    EXPECT_LE(terminal.images.size(), 65U);
    Canvas canvas(80, 30, {8, 16});
    terminal.show(canvas);
    expectSame(canvas, expected(picture, 80, 30, {8, 16}, 0, 0));
}

// A terminal with the graphics protocol, as it answers the program's
// questions (the answers recorded from one), then the screen the program
// sends it.
TEST(PictureEncoder, AGraphicsProtocolTerminalGetsTheExactScreen) {
    const PictureQuestions questions = pictureQuestions(std::nullopt, "xterm-kitty", false);
    EXPECT_EQ(questionBytes(questions), "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[16t\x1b[c");
    TerminalKeyDecoder decoder;
    decoder.feed("\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[?62;c");
    while (decoder.next()) {}
    TerminalAnswers answers;
    while (const auto reply = decoder.nextReply()) answers.take(*reply);
    EXPECT_TRUE(answers.attributes);
    EXPECT_EQ(answers.cell, (CellSize{8, 16}));
    ASSERT_EQ(choosePictures(std::nullopt, answers, answers.cell), PictureProtocol::Kitty);

    const auto session = runSession(scripts.front());
    TerminalScreen screen(ColourDepth::Direct, true, 100, 40);
    screen.usePictures(PictureProtocol::Kitty, answers.cell);
    ImageTerminal terminal;
    terminal.read(screen.update(session->surface, CursorShape::Hidden));
    ASSERT_EQ(terminal.images.size(), 1U);
    Canvas canvas(100, 40, answers.cell);
    terminal.show(canvas);
    expectSame(canvas, expected(screenImage(session->surface), 100, 40, answers.cell, 5, 10));
}

// Through a view of fewer rows, the mark of the rows hidden above is in the
// picture: the PC's arrow, dark on light grey, in the last cell of the
// view's first row.
TEST(PictureEncoder, AViewsMarkOfHiddenRowsIsInThePicture) {
    const auto session = runSession(scripts.front());
    TerminalScreen screen(ColourDepth::Direct, true, 80, 24);
    screen.usePictures(PictureProtocol::Kitty, {8, 16});
    ImageTerminal terminal;
    terminal.read(screen.update(session->surface, CursorShape::Hidden));
    Canvas canvas(80, 24, {8, 16});
    terminal.show(canvas);
    const Glyph& arrow = pcFont[30];  // ▲
    int differ = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool ink = ((arrow[static_cast<std::size_t>(y)] << x) & 0x80) != 0;
            differ += canvas.pixels[static_cast<std::size_t>(y * canvas.width + 79 * 8 + x)] !=
                      (ink ? colour::black : colour::lightGrey);
        }
    }
    EXPECT_EQ(differ, 0) << "pixels of the mark differ";
}

}  // namespace
}  // namespace wavesynth
