/*
 * Places text through the surface's cursor, the position all the calls share. Items are fitted to
 * the row, then written character by character, and a line end moves down or scrolls and counts
 * it.
 */
#include "plot/text_screen.hpp"

#include "plot/number_format.hpp"

namespace wavesynth {

std::string spaces(int count) {
    if (count < 0) raiseFault(FaultKind::IllegalFunctionCall);
    return std::string(static_cast<std::size_t>(count), ' ');
}

void TextScreen::writeCharacter(std::uint8_t code) {
    // Column 81 is a wrap still pending, so a row filled exactly and then ended leaves no blank
    // row.
    if (surface_.cursor().column > DisplaySurface::columns) endLine();
    surface_.putCharacter(code);
    const TextCursor at = surface_.cursor();
    surface_.moveCursor({at.row, at.column + 1});
}

void TextScreen::writeText(std::string_view text) {
    for (const char c : text) writeCharacter(static_cast<std::uint8_t>(c));
}

void TextScreen::endLine() {
    const int lastRow = surface_.rows();
    int row = surface_.cursor().row;
    if (row == lastRow) row = lastRow - 1;
    if (row == lastRow - 1) {
        surface_.scrollTextArea();
        ++scrollCount_;
    } else {
        ++row;
    }
    surface_.moveCursor({row, 1});
}

void TextScreen::printItem(std::string_view text, Ending ending) {
    const int column = surface_.cursor().column;
    const int left = DisplaySurface::columns + 1 - column;  // the columns from the cursor on
    // At column 1 even an item longer than a row stays, as a line end there would only leave the
    // row blank.
    if (static_cast<int>(text.size()) > left && column != 1) endLine();
    writeText(text);
    switch (ending) {
    case Ending::None: break;
    case Ending::EndOfLine: endLine(); break;
    case Ending::NextZone: {
        // The next zone, where a whole zone is left behind it.
        const int at = surface_.cursor().column;
        // From column 56 one blank reaches 57; from 57 the 14 blanks and a zone need 28 columns
        // where 24 are left, so the line ends.
        const int blanks = zoneWidth - (at - 1) % zoneWidth;
        if (blanks + zoneWidth <= DisplaySurface::columns + 1 - at) {
            writeText(spaces(blanks));
        } else if (at != 1) {
            endLine();
        }
        break;
    }
    }
}

void TextScreen::printItem(Single value, Ending ending) {
    printItem(formatNumber(value) + ' ', ending);
}

}  // namespace wavesynth
