/*
 * Applies one key at a time to a reply line held as text, edit position and insert flag. apply
 * sorts the key by kind, and several extended keys are handed on to applyCharacter as the control
 * code with the same effect. Text enters through type, which holds the line to maxLength. The
 * position stays between 0 and the text's length, and the subtraction in type depends on that.
 */
#include "dialogue/line_editor.hpp"

namespace wavesynth {

namespace {

// Words for Ctrl+Left and Ctrl+Right are runs of ASCII letters and digits.
bool isWordCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

LineEditor::Outcome LineEditor::apply(Key key) {
    switch (key.kind) {
    case Key::Kind::Character: return applyCharacter(key.code);
    case Key::Kind::ExtendedCode: return applyExtended(key.code);
    case Key::Kind::Break: return Outcome::Break;
    case Key::Kind::NoCode: return Outcome::Ignored;
    }
    return Outcome::Ignored;
}

// Writes characters at the edit position, inserted or overwriting; a text
// that would grow beyond maxLength is refused whole.
LineEditor::Outcome LineEditor::type(std::string_view characters) {
    // Only characters from the position to the end can be overwritten. On a full line of 255,
    // typing at position 254 replaces one, and 255 + 1 - 1 still fits; at position 255 nothing is
    // replaced and 256 is refused.
    const std::size_t overwritten =
        insert_ ? 0 : std::min(characters.size(), text_.size() - position_);
    if (text_.size() + characters.size() - overwritten > maxLength) return Outcome::Refused;
    text_.replace(position_, overwritten, characters);
    position_ += characters.size();
    return Outcome::Edited;
}

LineEditor::Outcome LineEditor::applyCharacter(std::uint8_t code) {
    if (typesAsCharacter(code)) {
        const char c = static_cast<char>(code);
        return type(std::string_view(&c, 1));
    }
    switch (code) {
    case ctrl::carriageReturn: insert_ = false; return Outcome::Enter;
    case ctrl::c: insert_ = false; return Outcome::Break;
    case ctrl::backspace:
        if (position_ > 0) {
            text_.erase(--position_, 1);
        } else if (!text_.empty()) {
            // At the start of the line there is nothing to the left, so the first character goes
            // and the position stays 0.
            text_.erase(0, 1);
        }
        return Outcome::Edited;
    // Blanks up to the next multiple of 8: 5 from position 3, 8 from position 8. While overwriting
    // they replace the text they pass over.
    case ctrl::tab: return type(std::string(8 - position_ % 8, ' '));
    case ctrl::escape:
    case ctrl::u:
        text_.clear();
        position_ = 0;
        insert_ = false;
        return Outcome::Edited;
    case ctrl::e:
        text_.erase(position_);
        insert_ = false;
        return Outcome::Edited;
    case ctrl::k:
        position_ = 0;
        insert_ = false;
        return Outcome::Edited;
    case ctrl::n:
        position_ = text_.size();
        insert_ = false;
        return Outcome::Edited;
    case ctrl::b:
        wordLeft();
        insert_ = false;
        return Outcome::Edited;
    case ctrl::f:
        wordRight();
        insert_ = false;
        return Outcome::Edited;
    case ctrl::r: insert_ = !insert_; return Outcome::Edited;
    case ctrl::enter: insert_ = false; return Outcome::Ignored;
    case ctrl::t: return Outcome::Ignored;
    case ctrl::g:
    case ctrl::l: return Outcome::Refused;
    default: return Outcome::Ignored;  // none comes here: every other code is typed
    }
}

LineEditor::Outcome LineEditor::applyExtended(std::uint8_t code) {
    switch (code) {
    case scan::left:
        if (position_ > 0) --position_;
        insert_ = false;
        return Outcome::Edited;
    case scan::right:
        if (position_ == text_.size()) {
            // Moving right past the end lengthens the line by a blank, and type advances the
            // position itself. A refusal returns before the insert flag is cleared, so a refused
            // key changes nothing.
            if (type(" ") == Outcome::Refused) return Outcome::Refused;
        } else {
            ++position_;
        }
        insert_ = false;
        return Outcome::Edited;
    case scan::ctrlLeft: return applyCharacter(ctrl::b);
    case scan::ctrlRight: return applyCharacter(ctrl::f);
    case scan::home: return applyCharacter(ctrl::k);
    case scan::end: return applyCharacter(ctrl::n);
    case scan::ctrlEnd: return applyCharacter(ctrl::e);
    case scan::insert: return applyCharacter(ctrl::r);
    case scan::del:
        if (position_ < text_.size()) text_.erase(position_, 1);
        return Outcome::Edited;
    case scan::up:
    case scan::down:
    case scan::ctrlHome:
    case scan::ctrlPageDown: return Outcome::Refused;
    default:
        if (scan::isAltLetter(code)) return Outcome::Refused;
        if (scan::isFunctionKey(code) && !scan::isPlainFunctionKey(code)) return Outcome::Refused;
        return Outcome::Ignored;
    }
}

// Skips separators first and then the word, to land on its first character: in "AB CD" from 5 to
// 3, then to 0.
void LineEditor::wordLeft() {
    while (position_ > 0 && !isWordCharacter(text_[position_ - 1])) --position_;
    while (position_ > 0 && isWordCharacter(text_[position_ - 1])) --position_;
}

// The opposite order stops at the start of the next word or at the end of the text: in "AB CD"
// from 0 to 3, then to 5.
void LineEditor::wordRight() {
    while (position_ < text_.size() && isWordCharacter(text_[position_])) ++position_;
    while (position_ < text_.size() && !isWordCharacter(text_[position_])) ++position_;
}

}  // namespace wavesynth
