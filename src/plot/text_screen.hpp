#pragma once

// The program's text on the screen: characters at the text cursor with the
// wrap after the last column, items fitted to the rest of the row, the print
// zones, and the scrolling of the text area.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/numbers.hpp"
#include "plot/display_surface.hpp"

namespace wavesynth {

// What follows a printed item.
enum class Ending { None, NextZone, EndOfLine };

// The print zones' width: they start at columns 1, 15, 29, 43 and 57.
inline constexpr int zoneWidth = 14;

// A string of n blanks; a negative count is the fault Illegal function call.
std::string spaces(int count);

class TextScreen {
public:
    explicit TextScreen(DisplaySurface& surface) : surface_(surface) {}

    DisplaySurface& surface() { return surface_; }

    // One character at the cursor; a pending wrap ends the line first.
    void writeCharacter(std::uint8_t code);
    // Characters one by one, with no fitting.
    void writeText(std::string_view text);
    // Column 1 of the next row; on the last row of the scrolling area, or
    // the row below it, the area scrolls and the cursor stays on its last row.
    void endLine();

    // An item that does not fit in the rest of the row starts on the next.
    void printItem(std::string_view text, Ending ending = Ending::None);
    // A number in the number format followed by one blank.
    void printItem(Single value, Ending ending = Ending::None);

    // How often a line end has scrolled the text area so far.
    int scrollCount() const { return scrollCount_; }

private:
    DisplaySurface& surface_;
    int scrollCount_ = 0;
};

}  // namespace wavesynth
