#include "dialogue/console.hpp"

#include <vector>

#include "dialogue/line_editor.hpp"
#include "pc/charset.hpp"

namespace wavesynth {

namespace {

// The keys without a character that end a key wait.
bool endsKeyWait(std::uint8_t code) {
    switch (code) {
    case scan::up:
    case scan::down:
    case scan::left:
    case scan::right:
    case scan::home:
    case scan::end:
    case scan::insert:
    case scan::del:
    case scan::ctrlHome:
    case scan::ctrlEnd:
    case scan::ctrlPageDown:
    case scan::ctrlLeft:
    case scan::ctrlRight: return true;
    default: return scan::isFunctionKey(code) || scan::isAltLetter(code);
    }
}

}  // namespace

namespace {

// The cells a reply line occupies on the screen. Cell i holds character i of
// the reply; the cells are laid out by the ordinary writing rule (wrap after
// column 80, scrolling at the bottom) the first time the reply grows that
// long, and stay where they are while the reply shrinks and grows again, so
// that an edit rewrites only the cells that changed and a shortened reply
// leaves blanks behind it.
class ReplyView {
public:
    ReplyView(Console& console, DisplaySurface& surface)
        : console_(console), surface_(surface), start_(surface.cursor()) {}

    void show(const std::string& text) {
        while (cells_.size() < text.size())
            layOutCell(static_cast<std::uint8_t>(text[cells_.size()]));
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            const char wanted = i < text.size() ? text[i] : ' ';
            if (shown_[i] == wanted) continue;
            shown_[i] = wanted;
            if (cells_[i].row < 1) continue;  // scrolled off the top
            surface_.moveCursor(cells_[i]);
            surface_.putCharacter(static_cast<std::uint8_t>(wanted));
        }
    }

    // Where the cursor stands for an edit position: on the character there,
    // or just behind the last character (column 81 when that is in column 80).
    TextCursor cursorAt(std::size_t position, std::size_t length) const {
        if (position < length) return cells_[position];
        if (length == 0) return start_;
        const TextCursor last = cells_[length - 1];
        return {last.row, last.column + 1};
    }

private:
    void layOutCell(std::uint8_t code) {
        surface_.moveCursor(
            cells_.empty() ? start_ : TextCursor{cells_.back().row, cells_.back().column + 1});
        const int scrollsBefore = console_.scrollCount();
        console_.writeCharacter(code);
        for (int s = scrollsBefore; s < console_.scrollCount(); ++s) followScroll();
        const TextCursor after = surface_.cursor();
        cells_.push_back({after.row, after.column - 1});
        shown_.push_back(static_cast<char>(code));
    }

    // The scrolling area moved up one row under the cells laid out so far.
    void followScroll() {
        const int lastScrolling = surface_.rows() - 1;
        const auto up = [lastScrolling](TextCursor& c) {
            if (c.row <= lastScrolling) --c.row;
        };
        up(start_);
        for (TextCursor& c : cells_) up(c);
    }

    Console& console_;
    DisplaySurface& surface_;
    TextCursor start_;
    std::vector<TextCursor> cells_;
    std::string shown_;
};

}  // namespace

std::string Console::editReplyLine() {
    LineEditor editor;
    ReplyView view(*this, surface());
    for (;;) {
        const Key key =
            host_.nextKey(editor.insertMode() ? CursorShape::Insert : CursorShape::Overwrite);
        switch (editor.apply(key)) {
        case LineEditor::Outcome::Refused: host_.ringBell(); break;
        case LineEditor::Outcome::Ignored: break;
        case LineEditor::Outcome::Edited:
            view.show(editor.text());
            surface().moveCursor(view.cursorAt(editor.position(), editor.text().size()));
            break;
        case LineEditor::Outcome::Enter:
            // The line ends below the reply's last row, wherever the edit
            // position was, so that nothing after it overwrites the reply.
            surface().moveCursor(view.cursorAt(editor.text().size(), editor.text().size()));
            endLine();
            return editor.text();
        case LineEditor::Outcome::Break:
            discardTypeAhead();
            writeText("*Break*");
            host_.breakPressed();
            throw BreakRequest{};
        }
    }
}

std::string Console::readReply(std::string_view prompt) {
    for (;;) {
        writeText(prompt);
        const std::string reply = editReplyLine();
        if (auto field = splitReplyField(reply)) return *field;
        endLine();
        writeText("Redo from start");
        endLine();
    }
}

Single Console::numericReply(std::string_view prompt, std::optional<Single> defaultValue) {
    const Single value = toSingle(static_cast<Extended>(replyValue(readReply(prompt))));
    if (defaultValue && value == 0) return *defaultValue;
    return value;
}

std::string Console::letterReply(std::string_view prompt) {
    std::string reply = readReply(prompt);
    for (char& c : reply) c = upperCase(c);
    return reply;
}

std::uint8_t Console::waitKey() {
    if (keptCode_) {
        const std::uint8_t code = *keptCode_;
        keptCode_.reset();
        return code;
    }
    for (;;) {
        const Key key = host_.nextKey(CursorShape::Hidden);
        switch (key.kind) {
        case Key::Kind::Character: return key.code;
        case Key::Kind::Break:
            // Ctrl+Break arrives as the two-byte code 0, 0.
            keptCode_ = 0;
            return 0;
        case Key::Kind::ExtendedCode:
            if (!endsKeyWait(key.code)) break;
            keptCode_ = key.code;
            return 0;
        case Key::Kind::NoCode: break;
        }
    }
}

void Console::discardTypeAhead() {
    host_.discardTypeAhead();
    keptCode_.reset();
}

void Console::beep(int frequencyHz, Single durationTicks) {
    if (durationTicks < 0) raiseFault(FaultKind::IllegalFunctionCall);
    host_.startTone(frequencyHz, static_cast<double>(durationTicks));
}

}  // namespace wavesynth
