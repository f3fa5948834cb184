#!/usr/bin/env python3
"""How soon the terminal frontend shows its first prompt, with the sound
device and without: first_prompt.py PROGRAM STARTS

Starts PROGRAM 2 x STARTS times in a pseudo-terminal of 100 x 35 with no
display, in turn as it is and with SDL_AUDIODRIVER=dummy (which opens no
device), and measures from the start until the first prompt has been
written; each run is then ended with Ctrl+\\ (the terminal's Ctrl+Break).
The pseudo-terminal answers the program's questions as a terminal without
pictures does, at once. Prints the two medians in milliseconds, the
device's first."""
import fcntl
import os
import pty
import select
import signal
import statistics
import struct
import sys
import termios
import time

PROMPT = b"HOW MANY RECS"
# The questions a terminal is asked at the start, and a text terminal's
# answers: its cell in pixels, and its device attributes.
ANSWERS = {b"\x1b[16t": b"\x1b[6;16;8t", b"\x1b[c": b"\x1b[?62;22c"}


def one_start(program, extra):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(extra)
    env.setdefault("TERM", "xterm-256color")
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(program, [program], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 35, 100, 0, 0))
    seen = b""
    answered = set()
    shown = None
    while shown is None and time.monotonic() < start + 10:
        if not select.select([fd], [], [], 0.5)[0]:
            continue
        try:
            seen += os.read(fd, 65536)
        except OSError:
            break
        for question, answer in ANSWERS.items():
            if question in seen and question not in answered:
                answered.add(question)
                os.write(fd, answer)
        if PROMPT in seen:
            shown = time.monotonic() - start
    os.write(fd, b"\x1c")
    # The rest of the output is read until the program has ended, so that
    # it never blocks on a full terminal.
    end = time.monotonic() + 5
    while not os.waitpid(pid, os.WNOHANG)[0]:
        if time.monotonic() > end:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            break
        try:
            if select.select([fd], [], [], 0.05)[0]:
                os.read(fd, 65536)
        except OSError:
            pass
    os.close(fd)
    if shown is None:
        sys.exit(f"first prompt: {program} showed no prompt within 10 s")
    return shown * 1e3


def main():
    program, starts = sys.argv[1], int(sys.argv[2])
    device, dummy = [], []
    for _ in range(starts):
        device.append(one_start(program, {}))
        dummy.append(one_start(program, {"SDL_AUDIODRIVER": "dummy"}))
    print(f"{statistics.median(device):.1f} {statistics.median(dummy):.1f}")


main()
