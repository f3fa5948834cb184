#!/usr/bin/env python3
"""How soon the terminal frontend shows its first prompt:
first_prompt.py PROGRAM STARTS [NAME=VALUE...]

Starts PROGRAM STARTS times in a pseudo-terminal of 100 x 35 with no
display, each time with the environment given, and measures from the start
until the first prompt has been written; then ends it with Ctrl+\\ (the
terminal's Ctrl+Break). Prints the median, the fastest and the slowest in
milliseconds."""
import os
import pty
import select
import signal
import statistics
import struct
import sys
import termios
import fcntl
import time

PROMPT = b"HOW MANY RECS"


def one_start(program, environment):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(environment)
    env.setdefault("TERM", "xterm-256color")
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(program, [program], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 35, 100, 0, 0))
    seen = b""
    shown = None
    deadline = start + 10
    while shown is None and time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.5)
        if not ready:
            continue
        try:
            seen += os.read(fd, 65536)
        except OSError:
            break
        if PROMPT in seen:
            shown = time.monotonic() - start
    os.write(fd, b"\x1c")  # Ctrl+\ ends the run
    end = time.monotonic() + 5
    while time.monotonic() < end:
        done, _ = os.waitpid(pid, os.WNOHANG)
        if done:
            break
        try:
            if select.select([fd], [], [], 0.05)[0]:
                os.read(fd, 65536)
        except OSError:
            pass
    else:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    os.close(fd)
    if shown is None:
        sys.exit(f"first prompt: {program} showed no prompt within 10 s")
    return shown


def main():
    program, starts = sys.argv[1], int(sys.argv[2])
    environment = dict(arg.split("=", 1) for arg in sys.argv[3:])
    times = [one_start(program, environment) * 1e3 for _ in range(starts)]
    print(f"{statistics.median(times):.1f} {min(times):.1f} {max(times):.1f}")
    if os.environ.get("FIRST_PROMPT_ALL"): print(" ".join(f"{t:.0f}" for t in times))


main()
