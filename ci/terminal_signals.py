#!/usr/bin/env python3
"""No signal leaves the terminal raw: terminal_signals.py PROGRAM REPLAY WORKDIR

Runs PROGRAM in a pseudo-terminal of 100 x 35 under a small job-control
shell of its own (pty_terminal.py), and checks:
  - a stop (SIGTSTP) in the middle of a sixel picture: the picture is
    closed (ST) before the terminal is handed back, the terminal is in its
    own modes while stopped, and after continuing the first bytes are the
    program's screen taken again, never the rest of the picture;
  - SIGTERM in the middle of a picture, sixel or in the graphics
    protocol's pieces: closed (the piece, and the picture's last piece)
    before the terminal is restored, and the run ends by the signal;
  - --record to a FIFO whose reader goes away (SIGPIPE) and under
    ulimit -f inside a {Left*N} rewrite (SIGXFSZ): the run goes on, ends
    with one line saying that the recording stopped short and exit status
    1, the terminal as before, and the file (where it is one) replays and
    holds every key before the one that failed.
The pictures are made large (a cell of 24 x 48 pixels) and the terminal
stops reading while the graph is written, so that the signal comes in the
middle of a write. Prints a line a case."""
import os
import signal
import subprocess
import sys
import time

import pty_terminal

KEYS = [b"120\r", b"2\r", b"1\r", b"1\r0\ra\rs\r", b"3\r45\rm\r0.5\r"]
ANSWERS = b"\x1b[6;48;24t\x1b[?63;1;2;4;6;9;15;16;22;28c"
ENTER = b"\x1b[?1049h"
LEAVE = b"\x1b[?1049l"


class Terminal(pty_terminal.Terminal):
    def start(self):
        self.until(b"\x1b[c")
        os.write(self.fd, ANSWERS)
        self.until(b"HOW MANY RECS")

    def type(self, keys, pause=0.15):
        for key in keys:
            os.write(self.fd, key)
            self.read(pause)

    def cut_picture(self, number):
        """Starts the graph and, with the terminal not reading, sends the
        signal once the program is in the middle of writing it."""
        self.start()
        self.type(KEYS)
        self.read(0.3)
        graph = len(self.seen)
        os.write(self.fd, b"c\r")
        time.sleep(1.0)  # the program fills what the terminal holds and waits
        os.kill(self.pid, number)
        return graph


def closed_before(seen, graph, leave):
    """The last picture begun before the terminal was handed back was closed."""
    begun = seen.rfind(b"\x1bP", graph, leave)
    return begun >= 0 and seen.find(b"\x1b\\", begun, leave) >= 0


def main():
    program, replay, work = sys.argv[1:4]
    faults = []

    # A stop in the middle of a picture, and fg.
    t = Terminal(program, work)
    graph = t.cut_picture(signal.SIGTSTP)
    t.until(b"[stopped")
    t.read(1.0)
    stop = t.seen.find(b"\r\n[stopped", graph)
    leave = t.seen.rfind(LEAVE, graph, stop)
    after = t.seen[t.seen.find(b"\n", stop + 2) + 1:]
    if leave < 0 or not closed_before(t.seen, graph, leave):
        faults.append("stop: the picture was not closed before the terminal was handed back")
    if b"[stopped, cooked]" not in t.seen:
        faults.append("stop: the terminal stayed raw while the program was stopped")
    if not after.startswith(ENTER):
        faults.append(f"stop: after continuing, not the screen taken again but {after[:40]!r}")
    t.type([b" "], 0.5)
    t.type([b"q\r"])
    code, restored = t.status()
    if code != 0 or not restored:
        faults.append(f"stop: exit status {code}, terminal restored: {restored}")
    print("terminal signals: a stop in the middle of a picture, then fg: "
          + ("FAILED" if faults else "the picture closed, the screen taken again"))

    # SIGTERM in the middle of a picture.
    before = len(faults)
    t = Terminal(program, work)
    graph = t.cut_picture(signal.SIGTERM)
    code, restored = t.status()
    leave = t.seen.rfind(LEAVE)
    if leave < graph or not closed_before(t.seen, graph, leave):
        faults.append("SIGTERM: the picture was not closed before the terminal was restored")
    if code != 128 + signal.SIGTERM or not restored:
        faults.append(f"SIGTERM: exit status {code}, terminal restored: {restored}")
    print("terminal signals: SIGTERM in the middle of a picture: "
          + ("FAILED" if len(faults) > before else "the picture closed, the terminal restored"))

    # SIGTERM in the middle of a picture in the graphics protocol's pieces:
    # the piece and the picture are closed.
    before = len(faults)
    t = Terminal(program, work, extra={"WAVESYNTH_GRAPHICS": "kitty"})
    graph = t.cut_picture(signal.SIGTERM)
    code, restored = t.status()
    leave = t.seen.rfind(LEAVE)
    closing = t.seen.rfind(b"\x1b\\\x1b_Gm=0,q=2;\x1b\\", graph, leave)
    if t.seen.find(b"\x1b_Ga=T", graph) < 0 or closing < 0:
        faults.append("SIGTERM: the picture in pieces was not closed before the terminal was restored")
    if code != 128 + signal.SIGTERM or not restored:
        faults.append(f"SIGTERM (pieces): exit status {code}, terminal restored: {restored}")
    print("terminal signals: SIGTERM in the middle of a picture in pieces: "
          + ("FAILED" if len(faults) > before else "the piece and the picture closed"))

    # The record's reader goes away.
    before = len(faults)
    fifo = os.path.join(work, "record.fifo")
    if os.path.exists(fifo):
        os.remove(fifo)
    os.mkfifo(fifo)
    reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
    t = Terminal(program, work, ["--record=" + fifo])
    t.start()
    t.type([b"120\r"])
    got = os.read(reader, 100)
    os.close(reader)
    t.type([b"2\r", b"\x03"])
    code, restored = t.status()
    message = b"wavesynth: the recording in " + fifo.encode() + b" stopped short: Broken pipe"
    if got != b"120\n" or message not in t.seen[t.seen.rfind(LEAVE):] or code != 1 or not restored:
        faults.append(f"SIGPIPE: read {got!r}, exit status {code}, terminal restored: {restored}, "
                      f"said {t.seen[t.seen.rfind(LEAVE):][-160:]!r}")
    print("terminal signals: --record to a pipe whose reader went away: "
          + ("FAILED" if len(faults) > before else "one line, exit status 1"))

    # ulimit -f inside a run's rewrite.
    before = len(faults)
    record = os.path.join(work, "limited.keys")
    t = Terminal(program, work, ["--record=" + record], limit=10)
    t.start()
    t.type([b"12"] + [b"\x1b[D"] * 12 + [b"\x03"], 0.05)
    code, restored = t.status()
    with open(record, "rb") as f:
        kept = f.read()
    replayed = subprocess.run([replay, record, os.path.join(work, "limited")],
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    said = b"stopped short: File too large" in t.seen[t.seen.rfind(LEAVE):]
    if kept != b"12{Left*9}" or replayed.returncode != 0 or not said or code != 1 or not restored:
        faults.append(f"SIGXFSZ: kept {kept!r} (replay: {replayed.stderr!r}), exit status {code}, "
                      f"said: {said}, terminal restored: {restored}")
    print("terminal signals: --record under ulimit -f inside a {Left*N} rewrite: "
          + ("FAILED" if len(faults) > before else "a whole script of the keys before, one line, exit status 1"))

    for fault in faults:
        print("terminal signals: " + fault)
    sys.exit(1 if faults else 0)


main()
