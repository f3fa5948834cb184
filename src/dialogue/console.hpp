#pragma once

// How the program talks to the user: printing strings and numbers at the text
// cursor with wrap, print zones and scrolling; prompts and the reply line;
// numeric and letter replies; the key wait.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dialogue/host.hpp"
#include "dialogue/reply.hpp"
#include "model/numbers.hpp"
#include "plot/display_surface.hpp"
#include "plot/number_format.hpp"

namespace wavesynth {

// What follows a printed item.
enum class Ending { None, NextZone, EndOfLine };

// Ctrl+C or Ctrl+Break while a reply was typed: the program ends at once,
// with exit status 0. Not a fault, so it has a type of its own.
struct BreakRequest {};

// A string of n blanks; a negative count is the fault Illegal function call.
std::string spaces(int count);

class Console {
public:
    Console(DisplaySurface& surface, Host& host) : surface_(surface), host_(host) {}

    DisplaySurface& surface() { return surface_; }
    Host& host() { return host_; }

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

    // Writes the prompt as it stands, takes one reply line and gives its one
    // field; a reply that is not accepted is answered with "Redo from start"
    // and asked again.
    std::string readReply(std::string_view prompt);
    // The reply's value stored as a single; 0 gives the default when there is
    // one.
    Single numericReply(std::string_view prompt, std::optional<Single> defaultValue = {});
    // The reply with a to z upper-cased.
    std::string letterReply(std::string_view prompt);

    // Waits for one key press and gives its character; a key without one
    // gives 0 and keeps the second byte of its code for the next wait.
    std::uint8_t waitKey();
    // The keys typed ahead and a kept second byte are forgotten.
    void discardTypeAhead();

    // Starts a tone; a negative duration is refused.
    void beep(int frequencyHz, Single durationTicks);

    // How often a line end has scrolled the text area so far.
    int scrollCount() const { return scrollCount_; }

private:
    std::string editReplyLine();

    DisplaySurface& surface_;
    Host& host_;
    std::optional<std::uint8_t> keptCode_;
    int scrollCount_ = 0;
};

}  // namespace wavesynth
