#include "frontends/terminal/terminal_frontend.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dialogue/program.hpp"
#include "frontends/audio/tone_player.hpp"
#include "frontends/terminal/picture_protocol.hpp"
#include "frontends/terminal/terminal_host.hpp"
#include "frontends/terminal/terminal_screen.hpp"
#include "frontends/terminal/terminal_session.hpp"
#include "frontends/terminal/terminal_type.hpp"
#include "pc/charset.hpp"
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

std::optional<std::string_view> environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string_view>(value) : std::nullopt;
}

// How long the terminal has to answer the questions about pictures. Most
// answer at once; one that has not answered by then shows block symbols,
// and its answers, when they come, are not keys.
constexpr auto answerTimeout = std::chrono::milliseconds(200);

// Asks the terminal which pictures it shows and sets the screen and the
// session to them (or to what WAVESYNTH_GRAPHICS says).
void setUpPictures(TerminalSession& session, TerminalScreen& screen, TerminalHost& host,
                   const TerminalSize& size) {
    const auto requested = requestedPictures(environment("WAVESYNTH_GRAPHICS"));
    const PictureQuestions questions = pictureQuestions(requested, environment("TERM").value_or(""),
                                                        environment("TMUX").has_value());
    const TerminalAnswers& answers = host.ask(questionBytes(questions), answerTimeout);
    const CellSize cell = answers.cell.known() ? answers.cell
                                               : cellOfArea(size.pixelWidth, size.pixelHeight,
                                                            size.columns, size.rows);
    const PictureProtocol protocol = choosePictures(requested, answers, cell);
    if (protocol == PictureProtocol::Symbols) return;
    session.usePictures(protocol == PictureProtocol::Kitty);
    screen.usePictures(protocol, cell);
}

// One line on standard error, what came from outside in it (a TERM, a
// reason) unable to reach the terminal as a control sequence.
void report(const std::string& message) {
    const std::string line = "wavesynth: " + escapedForTerminal(message) + "\n";
    std::fputs(line.c_str(), stderr);
}

// Which of standard input and output is not a terminal, if any.
const char* notATerminal() {
    const bool input = ::isatty(STDIN_FILENO) != 0;
    const bool output = ::isatty(STDOUT_FILENO) != 0;
    if (input && output) return nullptr;
    if (input) return "standard output is not a terminal";
    if (output) return "standard input is not a terminal";
    return "neither standard input nor standard output is a terminal";
}

}  // namespace

int runInTerminal(const TerminalOptions& options) {
    if (const char* which = notATerminal()) {
        std::fprintf(stderr,
                     options.required ? "wavesynth: cannot run in the terminal: %s\n"
                                      : "wavesynth: no display for a window, and %s\n",
                     which);
        return 1;
    }
    const char* term = std::getenv("TERM");
    if (const auto refusal =
            terminalTypeRefusal(term ? std::optional<std::string_view>(term) : std::nullopt)) {
        report(*refusal);
        return 1;
    }
    int status = 1;
    bool broken = false;
    std::optional<std::string> fault;
    int graphCutToRows = 0;
    std::string failure;
    std::vector<std::string> notes;
    {
        // The audio device opens once the first screen is up.
        TonesOpening tones(options.tones);
        try {
            DisplaySurface surface;
            const bool shapes = takesCursorShapes();
            TerminalSession session(shapes);
            const TerminalSize size = session.size();
            TerminalScreen screen(colourDepth(), shapes, size.columns, size.rows);
            screen.setErasesInColour(erasesInColour(term));
            screen.setDrawsCursor(ownCursorUnseen(term));
            // The screen sets the cursor's colour where it sets its shape.
            if (shapes) session.restoreCursorColour();
            TerminalHost terminalHost(session, screen, surface, tones, options.hearHz);
            const std::unique_ptr<Host> wrapped =
                options.wrapHost ? options.wrapHost(terminalHost) : nullptr;
            setUpPictures(session, screen, terminalHost, size);
            try {
                status = runProgram(surface, wrapped ? *wrapped : terminalHost);
            } catch (const RunAborted&) {
                status = 1;  // the terminal went away
            }
            broken = terminalHost.breakSeen();
            fault = terminalHost.faultMessage();
            graphCutToRows = screen.graphCutToRows();
            notes = terminalHost.takeNotes();
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    if (!failure.empty()) {
        // The session has ended, and so has the opening of the audio device
        // (which keeps standard error quiet while it lasts): the message
        // shows on the normal screen.
        report(failure);
        return 1;
    }
    // The alternate screen took "*Break*" with it: it stays on the normal
    // screen, above the shell's next prompt.
    if (broken) std::fputs("*Break*\n", stdout);
    // So did a fault's report, which the key it waited for ended.
    if (fault) {
        const std::string report = *fault + "\n" + std::string(faultPrompt) + "\n";
        std::fputs(report.c_str(), stdout);
    }
    // Said once, after the end, so that no cell of the screen changed for
    // it.
    if (graphCutToRows > 0) {
        std::fflush(stdout);
        report("the graph was cut to this terminal's " + std::to_string(graphCutToRows) +
               " rows; " + std::to_string(DisplaySurface::graphicsRows) + " rows show all of it");
    }
    // And the waves --hear left out, for the same reason.
    std::fflush(stdout);
    for (const std::string& note : notes) std::fputs(note.c_str(), stderr);
    return status;
}

}  // namespace wavesynth
