#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wavesynth {

// Why the terminal named by TERM cannot run the program, as a message, or
// nothing when it can. The program places its cursor anywhere on the screen:
// a terminal whose type is not set (TERM unset or empty) or is "dumb"
// cannot; a type the terminfo database knows is asked whether it has cursor
// addressing ("cup"). A type terminfo does not know (a new terminal's own
// name over ssh, say) is taken to be like the others, since the program
// sends only the sequences every such terminal takes.
std::optional<std::string> terminalTypeRefusal(std::optional<std::string_view> term);

// True where the terminal named by TERM erases in the background colour
// set (terminfo's "bce"), so that one erase blackens its whole screen; a
// type terminfo does not know is taken not to (GNU screen's, say, does not).
bool erasesInColour(std::string_view term);

// True where the terminal's own cursor does not show on the screen's black:
// mlterm draws it in its theme's foreground, whatever colour it is asked
// for (its default theme's is black).
bool ownCursorUnseen(std::string_view term);

}  // namespace wavesynth
