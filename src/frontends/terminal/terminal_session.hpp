#pragma once

#include <string_view>

namespace wavesynth {

struct TerminalSize {
    int columns = 0;
    int rows = 0;
    // The text area in pixels, where the terminal says (0 where not).
    int pixelWidth = 0;
    int pixelHeight = 0;
};

// The terminal on standard input and output, switched for the program: raw
// input (no echo, no line editing, no signals from Ctrl+C, Ctrl+\ or Ctrl+Z,
// no flow control from Ctrl+S and Ctrl+Q), the alternate screen, the cursor
// hidden. Everything is put back as it was when the session ends, and also
// when the process is ended by a signal or crashes: handlers for SIGTERM,
// SIGHUP, SIGINT, SIGQUIT and SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT
// restore the terminal and then let the signal take its course. A stop
// (SIGTSTP) restores it too and takes it back on continuing. A write that
// such a signal cuts (a picture half sent) is closed first, and what was
// left of it is never written: the screen is drawn anew after a stop.
//
// One session at a time: the signal handlers share its state.
class TerminalSession {
public:
    // Throws std::runtime_error when the terminal cannot be switched. With
    // cursorShapes, the cursor's shape is set back to the terminal's own
    // at the end.
    explicit TerminalSession(bool cursorShapes);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // The cursor's colour is set by the program: it is set back to the
    // terminal's own at the end too.
    void restoreCursorColour();
    // Pictures are shown; inPieces: in the graphics protocol's pieces,
    // which a cut one must close too.
    void usePictures(bool inPieces);

    int inputFd() const;
    // Readable after a resize, or when the process went on after a stop:
    // the screen must be drawn anew. takeWake() empties it.
    int wakeFd() const;
    void takeWake() const;

    TerminalSize size() const;
    // Writes all of the bytes, in as few writes as the terminal takes; the
    // rest is dropped where a stop or a signal cut them.
    void write(std::string_view bytes) const;
    // Forgets the input not yet read.
    void discardInput() const;

private:
    bool cursorShapes_;
};

}  // namespace wavesynth
