#!/usr/bin/env python3
"""What terminals send is never typed: terminal_answers.py PROGRAM WORKDIR

Plays a terminal in a pseudo-terminal of 100 x 35 (pty_terminal.py) for each
case of a table:
answers the program's start-up questions as the case says (xterm's default
35-byte device attributes, longer ones, cell sizes no terminal gives, byte
by byte 60 ms apart, after the 200 ms window), then types a whole session
to the graph with the case's other bytes between the keys (strings of every
kind, mouse reports, long sequences), and ends it with a space and Q. The --record
file must hold exactly the keys typed, and the graph must be shown as the
answers say: in sixel pictures where the terminal said in time that it has
them and its answers are believable, in block symbols elsewhere. Prints a line a case."""
import os
import sys
import time

import pty_terminal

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


def main():
    program, work = sys.argv[1], sys.argv[2]
    failed = False
    for number, (name, answers, pause, before, between, pictures) in enumerate(CASES):
        record = os.path.join(work, f"answers-{number}.rec")
        terminal = pty_terminal.Terminal(program, work, ["--record=" + record])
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
        terminal.send(b" ")
        terminal.quiet(0.3)
        terminal.send(b"q\r")
        status, _ = terminal.status()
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
