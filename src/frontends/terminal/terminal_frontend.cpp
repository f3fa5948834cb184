#include "frontends/terminal/terminal_frontend.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string_view>

#include "dialogue/program.hpp"
#include "frontends/audio/tone_player.hpp"
#include "frontends/terminal/terminal_host.hpp"
#include "frontends/terminal/terminal_screen.hpp"
#include "frontends/terminal/terminal_session.hpp"
#include "plot/display_surface.hpp"

namespace wavesynth {

namespace {

// 24-bit colour where the terminal says it has it (COLORTERM, as most
// terminals and ssh pass it on), the 256-colour palette elsewhere.
ColourDepth colourDepth() {
    const char* value = std::getenv("COLORTERM");
    const std::string_view colorterm = value ? value : "";
    return colorterm == "truecolor" || colorterm == "24bit" ? ColourDepth::Direct
                                                            : ColourDepth::Palette256;
}

// The Linux console takes no cursor shapes: it would print their last byte.
bool takesCursorShapes() {
    const char* term = std::getenv("TERM");
    return !(term && std::string_view(term).starts_with("linux"));
}

}  // namespace

int runInTerminal(const TerminalOptions& options) {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        std::fputs(options.required
                       ? "wavesynth: cannot run in the terminal: standard input and output "
                         "must both be a terminal\n"
                       : "wavesynth: no display for a window, and no terminal to run in\n",
                   stderr);
        return 1;
    }
    // Opened first, so that whatever the audio system has to say lands on
    // the ordinary screen, not under the program's.
    auto tones = TonePlayer::open();
    try {
        DisplaySurface surface;
        const bool shapes = takesCursorShapes();
        const TerminalSession session(shapes);
        const TerminalSize size = session.size();
        TerminalScreen screen(colourDepth(), shapes, size.columns, size.rows);
        TerminalHost terminalHost(session, screen, surface, std::move(tones));
        const std::unique_ptr<Host> wrapped =
            options.wrapHost ? options.wrapHost(terminalHost) : nullptr;
        try {
            return runProgram(surface, wrapped ? *wrapped : terminalHost);
        } catch (const RunAborted&) {
            return 1;  // the terminal went away
        }
    } catch (const std::exception& e) {
        // The session has ended by now: the message shows on the normal screen.
        std::fprintf(stderr, "wavesynth: %s\n", e.what());
        return 1;
    }
}

}  // namespace wavesynth
