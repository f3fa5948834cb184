#include "frontends/terminal/terminal_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>

namespace wavesynth {

namespace {

constexpr int input = STDIN_FILENO;
constexpr int output = STDOUT_FILENO;

// Into the alternate screen with the cursor hidden, and out again with the
// cursor shown in the terminal's own shape and the colours reset.
constexpr std::string_view enterScreen = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
constexpr std::string_view leaveScreen = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr std::string_view leaveScreenAndShape = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l";
// The same, with the cursor's colour the terminal's own again.
constexpr std::string_view leaveScreenAndColour = "\x1b]112\x07\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr std::string_view leaveScreenShapeAndColour =
    "\x1b]112\x07\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l";

// ST: it ends the string a picture is sent in (and is nothing outside one).
constexpr std::string_view closeString = "\x1b\\";
// The same, and the last piece of a picture sent in pieces by the graphics
// protocol, which the terminal would otherwise still wait for.
constexpr std::string_view closeUpload = "\x1b\\\x1b_Gm=0,q=2;\x1b\\";

constexpr std::array endingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::array crashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The state the signal handlers use; written only while no handler that
// reads it is installed, or under the flag.
struct SessionState {
    termios saved{};
    termios raw{};
    int wakeRead = -1;
    int wakeWrite = -1;
    std::string_view leave = leaveScreen;
    // What closes a picture a write was cut in the middle of.
    std::string_view closePicture = closeString;
    std::array<struct sigaction, NSIG> previous{};
};
SessionState state;
volatile std::sig_atomic_t switched = 0;
// A write to the terminal is going on; cuts counts the stops and ends that
// came in the middle of one.
volatile std::sig_atomic_t writing = 0;
volatile std::sig_atomic_t cuts = 0;

// Async-signal-safe from here to the handlers' end.
void writeAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the terminal is gone: nothing more to restore
        data += n;
        left -= static_cast<std::size_t>(n);
    }
}

void switchTerminal() {
    switched = 1;
    ::tcsetattr(input, TCSANOW, &state.raw);
    writeAll(output, enterScreen);
}

// A picture cut by a signal is closed, so that what follows is not taken as
// its pixels (the shell's prompt) and the rest is never written as text.
void closeCutWrite() {
    if (!writing) return;
    writeAll(output, state.closePicture);
    cuts = cuts + 1;
}

void restoreTerminal() {
    if (!switched) return;
    closeCutWrite();
    switched = 0;
    writeAll(output, state.leave);
    ::tcsetattr(input, TCSANOW, &state.saved);
}

void wake() {
    const int saved = errno;
    const char byte = 'w';
    [[maybe_unused]] const ssize_t n = ::write(state.wakeWrite, &byte, 1);
    errno = saved;
}

bool isCrashSignal(int number) {
    for (const int s : crashSignals) {
        if (s == number) return true;
    }
    return false;
}

void onEndingSignal(int number, siginfo_t* info, void*) {
    const int saved = errno;
    restoreTerminal();
    if (isCrashSignal(number)) {
        // The handler that was there before: the default, or a sanitizer's
        // that reports the crash.
        ::sigaction(number, &state.previous[static_cast<std::size_t>(number)], nullptr);
    } else {
        // The default, which ends the process, whatever a library had set.
        struct sigaction defaultAction {};
        defaultAction.sa_handler = SIG_DFL;
        sigemptyset(&defaultAction.sa_mask);
        ::sigaction(number, &defaultAction, nullptr);
    }
    // A fault the processor raised happens again on return; a signal that
    // was sent is sent again, and delivered once this handler returns.
    const bool raisedByFault = isCrashSignal(number) && number != SIGABRT && info->si_code > 0;
    if (!raisedByFault) ::raise(number);
    errno = saved;
}

void onResize(int) { wake(); }

void onStop(int) {
    const int saved = errno;
    const bool wasSwitched = switched != 0;
    restoreTerminal();
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    struct sigaction ours {};
    ::sigaction(SIGTSTP, &defaultAction, &ours);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::raise(SIGTSTP);
    // The process stops here, as soon as the signal is let through, and goes
    // on when it is continued.
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    ::sigprocmask(SIG_BLOCK, &stop, nullptr);
    ::sigaction(SIGTSTP, &ours, nullptr);
    if (wasSwitched) {
        switchTerminal();
        wake();
    }
    errno = saved;
}

// A stop that could not be caught (SIGSTOP) may have left the terminal to
// the shell, which set its own modes: take it back.
void onContinue(int) {
    const int saved = errno;
    if (switched) {
        closeCutWrite();
        ::tcsetattr(input, TCSANOW, &state.raw);
        wake();
    }
    errno = saved;
}

// With restart, a call the signal came in is carried on; without, it ends
// (EINTR, or a part written) and its caller sees the signal.
void install(int number, void (*handler)(int), bool restart) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = restart ? SA_RESTART : 0;
    sigfillset(&action.sa_mask);
    ::sigaction(number, &action, &state.previous[static_cast<std::size_t>(number)]);
}

void installEnding(int number) {
    auto& previous = state.previous[static_cast<std::size_t>(number)];
    ::sigaction(number, nullptr, &previous);
    // A signal ignored from the start (nohup, a background job) stays so.
    if (previous.sa_handler == SIG_IGN && !(previous.sa_flags & SA_SIGINFO)) return;
    struct sigaction action {};
    action.sa_sigaction = onEndingSignal;
    action.sa_flags = SA_SIGINFO;
    sigfillset(&action.sa_mask);
    ::sigaction(number, &action, nullptr);
}

void uninstall(int number) {
    ::sigaction(number, &state.previous[static_cast<std::size_t>(number)], nullptr);
}

[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

}  // namespace

TerminalSession::TerminalSession(bool cursorShapes) : cursorShapes_(cursorShapes) {
    state.leave = cursorShapes ? leaveScreenAndShape : leaveScreen;
    if (::tcgetattr(input, &state.saved) != 0) fail("cannot read the terminal's settings");
    int pipeFds[2];
    if (::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) fail("cannot make a pipe");
    state.wakeRead = pipeFds[0];
    state.wakeWrite = pipeFds[1];

    termios& raw = state.raw;
    raw = state.saved;
    // Every byte as typed: Ctrl+C and Ctrl+\ are keys, not signals, Ctrl+S
    // and Ctrl+Q are keys, not flow control, Enter is 13 and Ctrl+J 10.
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // Output exactly as written: every position is given by the program.
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag = (raw.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;

    for (const int s : endingSignals) installEnding(s);
    for (const int s : crashSignals) installEnding(s);
    install(SIGWINCH, onResize, true);
    // A write the terminal was stopped in is not carried on after it: the
    // screen is drawn anew instead.
    install(SIGTSTP, onStop, false);
    install(SIGCONT, onContinue, false);

    sigset_t all, before;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    switchTerminal();
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

TerminalSession::~TerminalSession() {
    sigset_t all, before;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    if (switched) {
        switched = 0;
        writeAll(output, state.leave);
        // Drained, so that the last bytes are not shown under the old modes.
        ::tcsetattr(input, TCSADRAIN, &state.saved);
    }
    for (const int s : endingSignals) uninstall(s);
    for (const int s : crashSignals) uninstall(s);
    uninstall(SIGWINCH);
    uninstall(SIGTSTP);
    uninstall(SIGCONT);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    ::close(state.wakeRead);
    ::close(state.wakeWrite);
    state.wakeRead = state.wakeWrite = -1;
}

void TerminalSession::restoreCursorColour() {
    sigset_t all, before;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    state.leave = cursorShapes_ ? leaveScreenShapeAndColour : leaveScreenAndColour;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

int TerminalSession::inputFd() const { return input; }

int TerminalSession::wakeFd() const { return state.wakeRead; }

void TerminalSession::takeWake() const {
    char bytes[64];
    while (::read(state.wakeRead, bytes, sizeof bytes) > 0) {}
}

TerminalSize TerminalSession::size() const {
    winsize size{};
    if (::ioctl(output, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return {80, 24};  // what a terminal that does not say is taken to be
    }
    return {size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel};
}

void TerminalSession::usePictures(bool inPieces) {
    sigset_t all, before;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    state.closePicture = inPieces ? closeUpload : closeString;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

void TerminalSession::write(std::string_view bytes) const {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    const std::sig_atomic_t cutsBefore = cuts;
    writing = 1;
    while (left > 0) {
        // Cut by a stop or a signal, and closed by it: the rest would show
        // as text. The screen is drawn anew on going on.
        if (cuts != cutsBefore) break;
        const ssize_t n = ::write(output, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            // A terminal set non-blocking by someone else: wait until it
            // takes more.
            pollfd ready{output, POLLOUT, 0};
            ::poll(&ready, 1, -1);
            continue;
        }
        if (n <= 0) break;
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    writing = 0;
}

void TerminalSession::discardInput() const { ::tcflush(input, TCIFLUSH); }

}  // namespace wavesynth
