#!/usr/bin/env python3
"""The terminal frontend's first prompt does not wait for the sound device:
first_prompt.py PROGRAM

Starts PROGRAM in a pseudo-terminal of 100 x 35 with no display and a sound
device that cannot open until this script lets it: SDL's disk driver
writing into a named pipe, whose opening for writing blocks until a reader
comes. The first prompt must be shown while no reader is there, that is
before the device is open, however slow the machine. Then a reader comes,
and the device's samples must arrive through the pipe (so the program did
open the device), and the run is ended with Ctrl+\\ (the terminal's
Ctrl+Break). The pseudo-terminal answers the program's questions as a
terminal without pictures does, at once. Prints the seconds the prompt
took, as information."""
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import tempfile
import termios
import time

PROMPT = b"HOW MANY RECS"
# The questions a terminal is asked at the start, and a text terminal's
# answers: its cell in pixels, and its device attributes.
ANSWERS = {b"\x1b[16t": b"\x1b[6;16;8t", b"\x1b[c": b"\x1b[?62;22c"}
# Generous limits for the program to do what it must; a slow machine makes
# them no tighter, since nothing here waits on the program's speed but them.
PATIENCE = 30


def fail(message):
    sys.exit(f"first prompt: {message}")


def read_some(fd, seconds):
    """What fd gives within the seconds, or b"" at its end."""
    if not select.select([fd], [], [], seconds)[0]:
        return None
    try:
        return os.read(fd, 65536)
    except OSError:
        return b""


def main():
    program = sys.argv[1]
    work = tempfile.mkdtemp()
    device = os.path.join(work, "device")
    os.mkfifo(device)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=device)
    env.setdefault("TERM", "xterm-256color")
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(program, [program], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 35, 100, 0, 0))
    seen = b""
    answered = set()
    while PROMPT not in seen:
        if time.monotonic() > start + PATIENCE:
            os.kill(pid, signal.SIGKILL)
            fail(f"no prompt within {PATIENCE} s while the sound device could not open")
        got = read_some(fd, 0.5)
        if got == b"":
            fail("the program ended before its first prompt")
        seen += got or b""
        for question, answer in ANSWERS.items():
            if question in seen and question not in answered:
                answered.add(question)
                os.write(fd, answer)
    shown = time.monotonic() - start

    # The device may open now; what it plays must come through.
    reader = os.open(device, os.O_RDONLY | os.O_NONBLOCK)
    played = 0
    until = time.monotonic() + PATIENCE
    while not played and time.monotonic() < until:
        read_some(fd, 0.05)  # the terminal is kept drained
        if select.select([reader], [], [], 0.05)[0]:
            played += len(os.read(reader, 65536))
    os.write(fd, b"\x1c")
    # The rest of both is read until the program has ended, so that it never
    # blocks on a full terminal or a full pipe.
    until = time.monotonic() + PATIENCE
    while not os.waitpid(pid, os.WNOHANG)[0]:
        if time.monotonic() > until:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            fail("the program did not end at Ctrl+\\")
        read_some(fd, 0.02)
        try:
            os.read(reader, 65536)
        except (BlockingIOError, OSError):
            pass
    os.close(fd)
    os.close(reader)
    os.unlink(device)
    os.rmdir(work)
    if not played:
        fail("the sound device never opened once it could (nothing came through the pipe)")
    print(f"{shown:.3f}")


main()
