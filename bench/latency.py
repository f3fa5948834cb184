#!/usr/bin/python3
"""The latencies people feel, each beside its goal as a ratio to the
componentValues/600/10 benchmark measured in the same run, on one CPU:

    latency.py [--cpu N] [--rounds R] [--pictures symbols|sixel|kitty]
               [--only replay|terminal|page] NATIVE_BUILD_DIR [WEB_BUILD_DIR]

NATIVE_BUILD_DIR holds wavesynth, wavesynth-replay, bench/wavesynth_bench
and bench/replay_floor; WEB_BUILD_DIR the page (scripts/web), which is left
out where it is not given; --only takes one part alone. Every process runs
on CPU N (the last one this process may use unless given), as under
taskset -c N. Each of R rounds (5 unless given) takes in turn:

  - componentValues/600/10 (its median of 5 repetitions), before and after;
  - 12 times over, in an order that turns each time, whole processes from
    their start to their end: /bin/true, bench/replay_floor (the least a
    run of bench/peers/wave600x10.keys can cost: a static C program that
    writes the runner's three files for it, their bytes made when it was
    built), wavesynth-replay of that session, and of the same session with
    ten redraws (bench/peers/wave600x10_redraws.keys), each into a folder
    of its own that earlier runs have filled, as a session run again does;
  - 5 times over, in turn, /bin/true started in a pseudo-terminal, to its
    end, and wavesynth started in one (100 x 35, no display,
    TERM=xterm-256color), to the end of its first prompt; the
    pseudo-terminal answers the questions a terminal is asked at the start
    as a terminal with cells of 8 x 16 pixels does, and as one with sixel
    or kitty pictures where --pictures says so;
  - in such a terminal, the session of bench/peers/wave600x10.keys (the last
    Enter draws the graph), a key at "Hit any key", then at the menu ten
    typed characters (an X and a Backspace in turn) and two redraws of the
    graph (an empty reply): for each key the time from its write to the
    last byte of its frame (the last before 60 ms of silence) and the CPU
    time of the program, all its threads, over that span. Where the
    program waits (the beep, "Hit any key", the menu) is told by silence
    alone, as pictures may hold all the text;
  - the page (bench/page_latency.py): key -> the first 600 x 10 graph on
    the canvas.

The program is driven from outside only: what it writes, and the CPU clock
of its process. Prints the medians and the ratios, and the goals, and the
machine's load over the run: the load averages, and how busy the chosen CPU
and the whole machine were (this run's own work included). The goals are
what the figures are held to by hand: nothing fails when one is missed."""

import argparse
import fcntl
import json
import os
import pathlib
import pty
import select
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

HERE = pathlib.Path(__file__).resolve().parent
KEYS = HERE / "peers" / "wave600x10.keys"
REDRAWS = HERE / "peers" / "wave600x10_redraws.keys"
REPLAY_RUNS = 12  # of each command a round
PROMPT = b"HOW MANY RECS"
QUIET = 0.06  # seconds of silence that end a frame
PAUSE = 0.6  # and that outlast the beep after a graph


def cpu_clock(pid):
    """The CPU clock of a whole process, all its threads, dead ones too."""
    return ((~pid) << 3) | 2


def cpu_seconds(pid):
    try:
        return time.clock_gettime(cpu_clock(pid))
    except OSError:
        return float("nan")


class Terminal:
    """A program in a pseudo-terminal of 100 x 35 that answers its questions."""

    def __init__(self, argv, pictures):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["TERM"] = "xterm-256color"
        env["SDL_AUDIODRIVER"] = "dummy"
        if pictures != "symbols":
            env["WAVESYNTH_GRAPHICS"] = pictures
        attributes = b"\x1b[?62;4;22c" if pictures == "sixel" else b"\x1b[?62;22c"
        self.answers = {b"\x1b[16t": b"\x1b[6;16;8t", b"\x1b[c": attributes,
                        b"\x1b_Gi=31,": b"\x1b_Gi=31;OK\x1b\\" if pictures == "kitty" else b""}
        self.answered = set()
        self.fd, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 35, 100, 800, 560))
        self.start = time.monotonic()
        self.pid = spawn(argv, slave, env)
        os.close(slave)
        self.seen = b""
        self.mark = 0  # where the output after the last key starts

    def read(self, timeout):
        """What arrives within timeout seconds, and when its last byte came."""
        if not select.select([self.fd], [], [], timeout)[0]:
            return b"", None
        try:
            data = os.read(self.fd, 1 << 20)
        except OSError:
            return b"", None
        at = time.monotonic()
        self.seen += data
        for question, answer in self.answers.items():
            if answer and question in self.seen and question not in self.answered:
                self.answered.add(question)
                os.write(self.fd, answer)
        return data, at

    def until(self, text, seconds=20):
        """Reads until text has come since the last key; the time its last
        byte came."""
        end = time.monotonic() + seconds
        last = None
        while text not in self.seen[self.mark:]:
            if time.monotonic() > end:
                raise RuntimeError(f"no {text!r} within {seconds} s")
            _, at = self.read(0.5)
            if at is not None:
                last = at
        return last

    def settle(self, quiet=QUIET):
        """Reads until quiet seconds pass with nothing; when the last byte came."""
        last = None
        while True:
            data, at = self.read(quiet)
            if not data:
                return last
            last = at

    def key(self, data):
        """Writes a key; the time to the last byte of its frame, and the
        program's CPU time over it."""
        cpu = cpu_seconds(self.pid)
        self.mark = len(self.seen)
        sent = time.monotonic()
        os.write(self.fd, data)
        last = self.settle()
        used = cpu_seconds(self.pid) - cpu
        if last is None:
            raise RuntimeError(f"no frame for the key {data!r}")
        return last - sent, used

    def close(self):
        os.write(self.fd, b"\x1c")  # the terminal's Ctrl+Break
        end = time.monotonic() + 5
        while not os.waitpid(self.pid, os.WNOHANG)[0]:
            if time.monotonic() > end:
                os.kill(self.pid, signal.SIGKILL)
                os.waitpid(self.pid, 0)
                break
            self.read(0.05)
        os.close(self.fd)


def spawn(argv, terminal, env):
    """argv started with the terminal as its standard input, output and
    error, in a session of its own (posix_spawn: no copy of this process)."""
    actions = [(os.POSIX_SPAWN_DUP2, terminal, n) for n in range(3)]
    return os.posix_spawn(argv[0], argv, env, file_actions=actions, setsid=True)


def true_start():
    """/bin/true from the start in a pseudo-terminal to its end."""
    fd, slave = pty.openpty()
    start = time.monotonic()
    pid = spawn(["/bin/true"], slave, dict(os.environ))
    os.waitpid(pid, 0)
    elapsed = time.monotonic() - start
    os.close(slave)
    os.close(fd)
    return elapsed


def whole_run(argv):
    """A program from its start to its end, its output thrown away."""
    actions = [(os.POSIX_SPAWN_OPEN, n, os.devnull, os.O_RDWR, 0) for n in range(3)]
    start = time.monotonic()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
    _, status = os.waitpid(pid, 0)
    elapsed = time.monotonic() - start
    if status != 0:
        raise RuntimeError(f"{argv} ended with status {status}")
    return elapsed


def replay_round(native, scratch, figures):
    """The runner and its floor, whole processes, interleaved."""
    runner = str(native / "wavesynth-replay")
    floor = str(native / "bench" / "replay_floor")
    commands = [("true", ["/bin/true"]),
                ("replay floor", [floor, str(KEYS), f"{scratch}/floor"]),
                ("replay", [runner, str(KEYS), f"{scratch}/replay"]),
                ("replay floor redraws", [floor, str(REDRAWS), f"{scratch}/floor-redraws"]),
                ("replay redraws", [runner, str(REDRAWS), f"{scratch}/replay-redraws"])]
    for i in range(REPLAY_RUNS):
        for k in range(len(commands)):
            name, argv = commands[(k + i) % len(commands)]
            figures[name].append(whole_run(argv))


def cpu_times():
    """Busy and all jiffies of each CPU, and of them all ("cpu")."""
    times = {}
    with open("/proc/stat") as stat:
        for line in stat:
            if line.startswith("cpu"):
                name, *fields = line.split()
                values = [int(f) for f in fields[:8]]
                idle = values[3] + values[4]
                times[name] = (sum(values) - idle, sum(values))
    return times


def busy_share(before, after, name):
    busy = after[name][0] - before[name][0]
    every = after[name][1] - before[name][1]
    return busy / every if every else float("nan")


def wait_for_menu(term):
    """After a graph: the beep, "Hit any key", a key, the listing and the
    menu; the graph's pictures may hold all the text, so only silence tells."""
    term.settle(PAUSE)
    term.key(b" ")
    term.settle(PAUSE)


def first_prompt(program, pictures):
    """wavesynth from its start in a pseudo-terminal to its first prompt."""
    term = Terminal([str(program)], pictures)
    try:
        return term.until(PROMPT) - term.start
    finally:
        term.settle()
        term.close()


def terminal_round(program, pictures, figures):
    term = Terminal([str(program)], pictures)
    try:
        figures["first prompt"].append(term.until(PROMPT) - term.start)
        term.settle()
        text = KEYS.read_bytes()
        for line in text[:-1].split(b"\n")[:-1]:
            os.write(term.fd, line + b"\r")
            term.settle()
        os.write(term.fd, text[:-1].split(b"\n")[-1])
        term.settle()
        graph, _ = term.key(b"\r")
        figures["first graph"].append(graph)
        wait_for_menu(term)
        for i in range(10):
            wall, cpu = term.key(b"X" if i % 2 == 0 else b"\x7f")
            figures["typed character"].append(wall)
            figures["typed character CPU"].append(cpu)
        for _ in range(2):
            wall, cpu = term.key(b"\r")
            figures["graph redraw"].append(wall)
            wait_for_menu(term)
    finally:
        term.close()


def component_values(bench):
    out = subprocess.run([str(bench), "--benchmark_filter=^componentValues/600/10$",
                          "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true",
                          "--benchmark_format=json"], check=True, capture_output=True, text=True).stdout
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
            return b["real_time"] * scale
    raise RuntimeError("no median of componentValues/600/10")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cpu", type=int, default=max(os.sched_getaffinity(0)))
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--pictures", choices=["symbols", "sixel", "kitty"], default="symbols")
    parser.add_argument("--only", choices=["replay", "terminal", "page"])
    parser.add_argument("native", type=pathlib.Path)
    parser.add_argument("web", type=pathlib.Path, nargs="?")
    args = parser.parse_args()
    os.sched_setaffinity(0, {args.cpu})
    program = args.native / "wavesynth"
    bench = args.native / "bench" / "wavesynth_bench"
    figures = {name: [] for name in ["componentValues", "true", "terminal true", "first prompt",
                                     "first graph", "typed character", "typed character CPU",
                                     "graph redraw", "page first graph", "page painted frame",
                                     "page handler", "replay floor", "replay", "replay floor redraws",
                                     "replay redraws"]}
    part = {name: args.only in (None, name) for name in ["replay", "terminal", "page"]}
    page = None
    scratch = tempfile.TemporaryDirectory(prefix="wavesynth-latency-")
    load_before, times_before = os.getloadavg(), cpu_times()
    if args.web and part["page"]:
        sys.path.insert(0, str(HERE))
        import page_latency
        page = page_latency.Page(args.web)
    try:
        for _ in range(args.rounds):
            figures["componentValues"].append(component_values(bench))
            if part["replay"] and (args.native / "bench" / "replay_floor").exists():
                replay_round(args.native, scratch.name, figures)
            if part["terminal"]:
                for _ in range(5):
                    figures["terminal true"].append(true_start())
                    figures["first prompt"].append(first_prompt(program, args.pictures))
                terminal_round(program, args.pictures, figures)
            if page:
                put, frame, handled = page.one_round()
                figures["page first graph"].append(put / 1e3)
                figures["page painted frame"].append(frame / 1e3)
                figures["page handler"].append(handled / 1e3)
            figures["componentValues"].append(component_values(bench))
    finally:
        if page:
            page.close()
        scratch.cleanup()
    load_after, times_after = os.getloadavg(), cpu_times()

    median = {name: statistics.median(v) for name, v in figures.items() if v}
    base = median["componentValues"]
    print(f"on CPU {args.cpu}, {args.rounds} rounds, pictures: {args.pictures}")
    print(f"load averages {' '.join(f'{x:.2f}' for x in load_before)} before, "
          f"{' '.join(f'{x:.2f}' for x in load_after)} after, of {os.cpu_count()} CPUs; "
          f"CPU {args.cpu} busy {busy_share(times_before, times_after, f'cpu{args.cpu}'):.0%}, "
          f"the machine {busy_share(times_before, times_after, 'cpu'):.0%} (this run's own work included)")
    print(f"componentValues/600/10 {base * 1e3:.3f} ms", end="")
    for name, label in [("true", "/bin/true"), ("terminal true", "/bin/true in a terminal"),
                        ("replay floor", "the replay floor")]:
        if name in median:
            print(f"; {label} {median[name] * 1e3:.2f} ms", end="")
    print()
    rows = [("replay 600 x 10, whole process", "replay", median.get("replay floor"), 2.0,
             "the replay floor"),
            ("replay 600 x 10 with ten redraws, whole process", "replay redraws",
             median.get("replay floor redraws"), 2.5, "the replay floor"),
            ("replay floor over /bin/true", "replay floor", median.get("true"), None, "/bin/true"),
            ("terminal typed character, key -> last byte", "typed character", base, 1.0, "componentValues"),
            ("terminal typed character, CPU of all threads", "typed character CPU", base, 1.5, "componentValues"),
            ("terminal graph redraw, key -> last byte", "graph redraw", base, 4.0, "componentValues"),
            ("terminal first graph, key -> last byte", "first graph", base, None, "componentValues"),
            ("terminal first prompt", "first prompt", median.get("terminal true"), 2.0, "/bin/true"),
            ("page first graph, key -> on the canvas", "page first graph", base, None, "componentValues"),
            ("page first graph, key -> painted frame", "page painted frame", base, 6.0,
             "componentValues"),
            ("page, key -> the page's first handler", "page handler", base, None, "componentValues")]
    for label, name, against, goal, against_name in rows:
        if name not in median or not against:
            continue
        ratio = median[name] / against
        goal_text = f"(goal at most {goal:.1f}{' met' if ratio <= goal else ' NOT met'})" if goal else ""
        print(f"{label}: {median[name] * 1e3:.2f} ms = {ratio:.2f} x {against_name} {goal_text}")


if __name__ == "__main__":
    main()
