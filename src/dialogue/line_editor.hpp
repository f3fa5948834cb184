#pragma once

// The reply line being typed: its text, the edit position and the insert
// flag, and what every editing key does to them. Showing the line on the
// screen is the console's work; this is the pure model of the keys.

#include <cstddef>
#include <string>

#include "pc/key.hpp"

namespace wavesynth {

class LineEditor {
public:
    static constexpr std::size_t maxLength = 255;

    enum class Outcome {
        Edited,   // the key was taken (the text may or may not have changed)
        Refused,  // the key is refused with the console bell; nothing changed
        Ignored,  // the key does nothing, without the bell
        Enter,    // the reply is complete
        Break,    // Ctrl+C or Ctrl+Break: the program stops
    };

    Outcome apply(Key key);

    const std::string& text() const { return text_; }
    std::size_t position() const { return position_; }
    bool insertMode() const { return insert_; }

private:
    Outcome type(std::string_view characters);
    Outcome applyCharacter(std::uint8_t code);
    Outcome applyExtended(std::uint8_t code);
    void wordLeft();
    void wordRight();

    std::string text_;
    std::size_t position_ = 0;
    bool insert_ = false;
};

}  // namespace wavesynth
