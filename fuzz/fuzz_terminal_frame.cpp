// The terminal's frame writer on any two frames. Its bytes, played on a
// model terminal that shows the first frame, must leave it showing the
// second: every cell's character and colours, the cursor where it belongs,
// shown or hidden, in its shape. They hold only the sequences it means to
// send (cursor moves, colours, showing and hiding the cursor, its shape),
// every other byte is part of a valid UTF-8 character that is no control
// character, nothing is drawn while the cursor shows, and no character is
// written before the cursor's place and the colours are set.
//
// Input: the size, the colour depth, the cursors, then each cell of the first
// frame and of the second (kept as it was, or made anew).

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "finding.hpp"
#include "frontends/terminal/terminal_frame.hpp"
#include "pc/charset.hpp"

namespace {

using namespace wavesynth;
using wavesynth::fuzz::finding;

char32_t glyph(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: return static_cast<char32_t>(input.ConsumeIntegralInRange(0x20, 0x7E));
    case 1: return unicodeOf(input.ConsumeIntegral<std::uint8_t>());
    case 2: return static_cast<char32_t>(input.ConsumeIntegralInRange(0x2580, 0x259F));
    default: return input.ConsumeIntegral<char32_t>();  // controls, surrogates, beyond U+10FFFF
    }
}

std::uint32_t colour(FuzzedDataProvider& input, ColourDepth depth) {
    if (input.ConsumeBool()) return defaultColour;
    if (depth == ColourDepth::Palette256)
        return input.ConsumeIntegralInRange<std::uint32_t>(16, 255);
    return input.ConsumeIntegralInRange<std::uint32_t>(0, 0xFFFFFF);
}

TerminalCell cell(FuzzedDataProvider& input, ColourDepth depth) {
    const char32_t g = glyph(input);
    const std::uint32_t foreground = colour(input, depth);
    return {g, foreground, colour(input, depth)};
}

TerminalCursor cursor(FuzzedDataProvider& input, int columns, int rows) {
    const auto shape = static_cast<CursorShape>(input.ConsumeIntegralInRange(0, 2));
    const int row = input.ConsumeIntegralInRange(0, rows - 1);
    return {shape, row, input.ConsumeIntegralInRange(0, columns - 1)};
}

// What a cell shows: a control character goes out as U+FFFD, a cell under
// a picture as a blank.
TerminalCell shown(TerminalCell c) {
    if (c.glyph == underPicture) {
        c.glyph = U' ';
        return c;
    }
    const bool control = c.glyph < 0x20 || (c.glyph >= 0x7F && c.glyph < 0xA0) ||
                         (c.glyph >= 0xD800 && c.glyph < 0xE000) || c.glyph > 0x10FFFF;
    if (control) c.glyph = U'\uFFFD';
    return c;
}

// A terminal that takes only what the writer may send, and finds
// everything else.
class ModelTerminal {
public:
    ModelTerminal(const TerminalFrame& frame, ColourDepth depth, bool shapes)
        : columns_(frame.columns()), rows_(frame.rows()), depth_(depth), shapes_(shapes) {
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < columns_; ++c) cells_.push_back(shown(frame.at(r, c)));
        // The last frame left the cursor at its place, if it showed it.
        visible_ = frame.cursor.shape != CursorShape::Hidden;
        if (visible_) {
            row_ = frame.cursor.row;
            column_ = frame.cursor.column;
            shape_ = frame.cursor.shape;
        }
    }

    void play(std::string_view bytes) {
        bytes_ = bytes;
        while (!bytes_.empty()) {
            if (bytes_[0] == '\x1b') {
                sequence();
            } else {
                character();
            }
        }
    }

    void expect(const TerminalFrame& frame) const {
        for (int r = 0; r < rows_; ++r) {
            for (int c = 0; c < columns_; ++c) {
                if (!(cells_[index(r, c)] == shown(frame.at(r, c))))
                    finding("a cell shows other than the frame");
            }
        }
        const bool wantedVisible = frame.cursor.shape != CursorShape::Hidden;
        if (visible_ != wantedVisible) finding("the cursor shown or hidden other than the frame");
        if (!wantedVisible) return;
        if (row_ != frame.cursor.row || column_ != frame.cursor.column)
            finding("the cursor left away from its place");
        if (shapes_ && shape_ != frame.cursor.shape) finding("the cursor left in another shape");
    }

private:
    std::size_t index(int row, int column) const {
        return static_cast<std::size_t>(row * columns_ + column);
    }

    // ESC [ then parameters, an optional blank and a final byte.
    void sequence() {
        if (bytes_.size() < 2 || bytes_[1] != '[')
            finding("an escape that starts no control sequence");
        std::size_t at = 2;
        while (at < bytes_.size() && ((bytes_[at] >= '0' && bytes_[at] <= '9') ||
                                      bytes_[at] == ';' || bytes_[at] == '?' || bytes_[at] == ' '))
            ++at;
        if (at == bytes_.size()) finding("a control sequence cut off");
        const std::string parameters(bytes_.substr(2, at - 2));
        const char final = bytes_[at];
        bytes_.remove_prefix(at + 1);
        if (final == 'H') return move(parameters);
        if (final == 'm') return colours(parameters);
        if (final == 'l' && parameters == "?25") {
            visible_ = false;
            return;
        }
        if (final == 'h' && parameters == "?25") {
            visible_ = true;
            return;
        }
        if (final == 'q' && shapes_ && (parameters == "1 " || parameters == "3 ")) {
            shape_ = parameters == "1 " ? CursorShape::Insert : CursorShape::Overwrite;
            return;
        }
        finding("a control sequence the writer does not mean to send");
    }

    static std::vector<int> numbers(const std::string& text) {
        std::vector<int> values{0};
        for (const char c : text) {
            if (c == ';') {
                values.push_back(0);
            } else if (c >= '0' && c <= '9' && values.back() < 100000) {
                values.back() = values.back() * 10 + (c - '0');
            } else {
                finding("a parameter that is no number");
            }
        }
        return values;
    }

    void move(const std::string& parameters) {
        const std::vector<int> at = numbers(parameters);
        if (at.size() != 2 || at[0] < 1 || at[0] > rows_ || at[1] < 1 || at[1] > columns_)
            finding("a cursor move off the frame");
        row_ = at[0] - 1;
        column_ = at[1] - 1;
    }

    // Foreground then background: 39/49 for the terminal's own, 38;5;N/48;5;N
    // in the palette, 38;2;R;G;B/48;2;R;G;B in 24-bit colour.
    void colours(const std::string& parameters) {
        const std::vector<int> values = numbers(parameters);
        std::size_t at = 0;
        const auto take = [&](int own, int given) -> std::uint32_t {
            if (at < values.size() && values[at] == own) {
                ++at;
                return defaultColour;
            }
            if (at >= values.size() || values[at] != given) finding("a colour of another form");
            ++at;
            const int needed = depth_ == ColourDepth::Palette256 ? 2 : 4;
            if (at + static_cast<std::size_t>(needed) > values.size())
                finding("a colour cut short");
            if (values[at] != (depth_ == ColourDepth::Palette256 ? 5 : 2))
                finding("a colour of the other depth");
            std::uint32_t value = 0;
            for (int i = 1; i < needed; ++i) {
                const int part = values[at + static_cast<std::size_t>(i)];
                if (part > 255) finding("a colour part beyond 255");
                value = (value << 8) | static_cast<std::uint32_t>(part);
            }
            at += static_cast<std::size_t>(needed);
            return value;
        };
        foreground_ = take(39, 38);
        background_ = take(49, 48);
        if (at != values.size()) finding("more in a colour sequence than two colours");
    }

    void character() {
        const Utf8Character c = decodeUtf8(bytes_);
        if (!c.valid) finding("bytes that are no UTF-8");
        if (c.value < 0x20 || (c.value >= 0x7F && c.value < 0xA0))
            finding("a control character sent");
        bytes_.remove_prefix(c.length);
        if (row_ < 0) finding("a character written where the cursor's place is not known");
        if (!foreground_ || !background_) finding("a character written before its colours");
        if (visible_) finding("a character drawn while the cursor shows");
        cells_[index(row_, column_)] = {c.value, *foreground_, *background_};
        // After the last column a terminal waits to wrap: the place is not
        // to be relied on.
        if (++column_ == columns_) row_ = column_ = -1;
    }

    int columns_, rows_;
    ColourDepth depth_;
    bool shapes_;
    std::vector<TerminalCell> cells_;
    std::string_view bytes_;
    int row_ = -1, column_ = -1;
    bool visible_ = false;
    std::optional<CursorShape> shape_;
    std::optional<std::uint32_t> foreground_, background_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int columns = input.ConsumeIntegralInRange(1, 24);
    const int rows = input.ConsumeIntegralInRange(1, 8);
    const ColourDepth depth = input.ConsumeBool() ? ColourDepth::Direct : ColourDepth::Palette256;
    const bool shapes = input.ConsumeBool();
    TerminalFrame before(columns, rows), after(columns, rows);
    before.cursor = cursor(input, columns, rows);
    after.cursor = cursor(input, columns, rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            before.at(r, c) = cell(input, depth);
            after.at(r, c) = input.ConsumeBool() ? before.at(r, c) : cell(input, depth);
        }
    }

    std::string bytes;
    appendFrameChanges(bytes, before, after, depth, shapes);
    ModelTerminal terminal(before, depth, shapes);
    terminal.play(bytes);
    terminal.expect(after);
    return 0;
}
