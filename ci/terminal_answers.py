#!/usr/bin/env python3
"""What terminals send is never typed: terminal_answers.py PROGRAM WORKDIR

Plays a terminal in a pseudo-terminal of 100 x 35 for each case of a table:
answers the program's start-up questions as the case says (xterm's default
35-byte device attributes, longer ones, cell sizes no terminal gives, byte
by byte 60 ms apart, after the 200 ms window), then types a whole session
to the graph with the case's other bytes between the keys (strings of every
kind, mouse reports, long sequences), and ends it with a space and Q. The --record
file must hold exactly the keys typed, and the graph must be shown as the
answers say: in sixel pictures where the terminal said in time that it has
them and its answers are believable, in block symbols elsewhere. Prints a line a case."""
import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time

KEYS = [b"120\r", b"2\r", b"1\r", b"1\r0\ra\rs\r", b"3\r45\rm\r0.5\r", b"c\r"]
SIXEL = b"\x1b[?63;1;2;4;6;9;15;16;22;28c"
XTERM = b"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"  # 35 bytes, no sixel
CELL = b"\x1b[6;16;8t"


def long_attributes(size):
    text = b"\x1b[?63;4"
    while len(text) < size - 1:
        text += b";22"
    return text + b"c"


STRINGS = [
    XTERM,  # an answer no question asked for
    b"\x1bP1$r0;1m\x1b\\",
    b"\x1b]11;rgb:0000/0000/0000\x07",
    b"\x1b]11;rgb:0000/0000/0000\x1b\\",
    b"\x1bXhello\x1b\\",
    b"\x1b^hello\x1b\\",
    b"\x1b_" + b"A" * 100000 + b"\x1b\\",
    b"\x1b[M !!",
    b"\x1b[" + b";".join([b"1"] * 20) + b"A",  # 40 bytes
    b"\x1b[6;-16;-8t",
    b"\x1b[6;1-6;8t",
]

# name, the answers (bytes, the pause before each byte in s, the pause
# before the first), the bytes between the keys, pictures expected.
CASES = [
    ("xterm's default attributes (35 bytes)", CELL + XTERM, 0, 0, [], False),
    # More numbers than any terminal gives: no claim of sixel believed.
    ("attributes of 300 bytes", CELL + long_attributes(300), 0, 0, [], False),
    ("attributes of 64 KiB", CELL + long_attributes(65536), 0, 0, [], False),
    # Answers that take longer than the window: the screen starts in
    # symbols, and the answers are still no keys.
    ("answers byte by byte 60 ms apart", CELL + SIXEL, 0.06, 0, [], False),
    ("answers after the window, byte by byte", CELL + SIXEL, 0.06, 0.4, [], False),
    ("a cell with signs", b"\x1b[6;-16;-8t" + SIXEL, 0, 0, [], False),
    ("a cell with a stray byte", b"\x1b[6;1-6;8t" + SIXEL, 0, 0, [], False),
    ("a cell of 0", b"\x1b[6;0;8t" + SIXEL, 0, 0, [], False),
    ("a padded cell", b"\x1b[6;016;08t" + SIXEL, 0, 0, [], False),
    ("a cell beyond any", b"\x1b[6;16;4000t" + SIXEL, 0, 0, [], False),
    ("strings, mouse reports and long sequences among the keys", CELL + SIXEL, 0, 0, STRINGS, True),
]


class Terminal:
    def __init__(self, program, record):
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAVESYNTH_GRAPHICS", "TMUX")}
        env.update(TERM="xterm-256color", SDL_AUDIODRIVER="dummy")
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execve(program, [program, "--terminal", "--record=" + record], env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 35, 100, 0, 0))
        self.seen = b""

    def read(self, seconds):
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                return
            try:
                self.seen += os.read(self.fd, 1 << 16)
            except OSError:
                return

    def until(self, text, seconds=10):
        end = time.monotonic() + seconds
        while text not in self.seen:
            if time.monotonic() > end:
                sys.exit(f"terminal answers: no {text!r} within {seconds} s")
            self.read(0.05)

    def quiet(self, seconds=0.3):
        """Reads until nothing has come for that long."""
        while True:
            before = len(self.seen)
            self.read(seconds)
            if len(self.seen) == before:
                return

    def send(self, data):
        # In pieces, reading meanwhile, so that neither side blocks.
        for at in range(0, len(data), 1024):
            os.write(self.fd, data[at:at + 1024])
            self.read(0)

    def end(self):
        self.send(b" ")
        self.quiet(0.3)
        self.send(b"q\r")
        deadline = time.monotonic() + 10
        while True:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() > deadline:
                sys.exit("terminal answers: the program did not end after Q")
            self.read(0.05)
        os.close(self.fd)
        return os.waitstatus_to_exitcode(status)


def main():
    program, work = sys.argv[1], sys.argv[2]
    failed = False
    for number, (name, answers, pause, before, between, pictures) in enumerate(CASES):
        record = os.path.join(work, f"answers-{number}.rec")
        terminal = Terminal(program, record)
        terminal.until(b"\x1b[c")
        time.sleep(before)
        if pause:
            for byte in answers:
                terminal.send(bytes([byte]))
                time.sleep(pause)
        else:
            terminal.send(answers)
        terminal.until(b"HOW MANY RECS")
        start = len(terminal.seen)
        typed = b""
        for i, keys in enumerate(KEYS):
            terminal.send(keys[:1])
            typed += keys[:1]
            for text in between[i::len(KEYS)]:
                terminal.send(text)
            terminal.send(keys[1:])
            typed += keys[1:]
            terminal.quiet(0.15)
        terminal.quiet(0.5)
        status = terminal.end()
        shown = terminal.seen[start:]
        with open(record, "rb") as f:
            recorded = f.read()
        wanted = typed.replace(b"\r", b"\n") + b" q\n"
        sixel = b"\x1bP0;1;0q" in shown
        faults = []
        if recorded != wanted:
            faults.append(f"recorded {recorded!r}, typed {wanted!r}")
        if sixel != pictures:
            faults.append("pictures shown" if sixel else "no pictures shown")
        if status != 0:
            faults.append(f"exit status {status}")
        if faults:
            failed = True
            print(f"terminal answers: {name}: FAILED: " + "; ".join(faults))
        else:
            print(f"terminal answers: {name}: nothing typed, "
                  + ("sixel pictures" if pictures else "block symbols"))
    sys.exit(1 if failed else 0)


main()
