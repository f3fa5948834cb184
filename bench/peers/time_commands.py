#!/usr/bin/env python3
"""Times whole commands side by side: time_commands.py ROUNDS NAME=COMMAND...

Each round runs every command once, in an order that turns by one each
round, so that a slow moment of the machine falls on all of them alike; a
first round warms the caches and is not counted. In a command, {out} stands
for a path in a fresh temporary folder for that run. Prints each command's
median and fastest wall time, then the median of the first over each
other's."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run(command, scratch, serial):
    out = os.path.join(scratch, f"run{serial}")
    argv = [part.replace("{out}", out) for part in command]
    start = time.perf_counter()
    subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    elapsed = time.perf_counter() - start
    shutil.rmtree(out, ignore_errors=True)
    if os.path.exists(out + ".png"):
        os.remove(out + ".png")
    return elapsed


def main():
    rounds = int(sys.argv[1])
    names, commands = [], []
    for entry in sys.argv[2:]:
        name, _, command = entry.partition("=")
        names.append(name)
        commands.append(command.split("\x1f"))
    times = [[] for _ in commands]
    with tempfile.TemporaryDirectory() as scratch:
        serial = 0
        for round_number in range(rounds + 1):
            for k in range(len(commands)):
                which = (k + round_number) % len(commands)
                serial += 1
                elapsed = run(commands[which], scratch, serial)
                if round_number > 0:
                    times[which].append(elapsed)
    medians = [statistics.median(t) for t in times]
    for name, t, median in zip(names, times, medians):
        print(f"{name:<22} median {median * 1e3:8.1f} ms   fastest {min(t) * 1e3:8.1f} ms   ({len(t)} runs)")
    for name, median in zip(names[1:], medians[1:]):
        print(f"{name} / {names[0]} = {median / medians[0]:.1f}")


main()
