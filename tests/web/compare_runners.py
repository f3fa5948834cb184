#!/usr/bin/python3
"""The runner built for Node.js against the native one: both run every golden
session, every key script under docs/, the key scripts of the runner's own
description and a number of random sessions, and must leave the same three
files: screen.txt byte for byte, state.json as parsed JSON, screen.png pixel
for pixel with the same palette; and the last graph's --data byte for byte
and its --sound within a step of 16 bits.

    compare_runners.py NATIVE_RUNNER NODE_RUNNER [--random N] [--seed S] [--jobs J] [--bytes]

With --bytes state.json too is compared byte for byte (two native builds).

Prints one line per difference, keeps the keys and both dumps of a session
that differs in a folder it names, and ends with "N passed, N failed"."""

import argparse
import concurrent.futures
import json
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

from PIL import Image

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import random_sessions  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]

# The examples in the description of the runner.
DESCRIBED = {
    "described-defaults": "\n" * 15 + " q\n",
    "described-editing": "90{Left}{Left}{Ins}1{Enter}",
}


def fixed_sessions():
    found = {}
    for keys in sorted((ROOT / "tests" / "golden").glob("*/keys")):
        found["golden-" + keys.parent.name] = keys.read_text(encoding="utf-8")
    for keys in sorted((ROOT / "docs").rglob("*.keys")):
        name = keys.relative_to(ROOT / "docs").with_suffix("").as_posix().replace("/", "-")
        found["docs-" + name] = keys.read_text(encoding="utf-8")
    found.update(DESCRIBED)
    return found


def picture(path):
    image = Image.open(path)
    image.load()
    return image.mode, image.size, image.getpalette()[:48], image.tobytes()


def run(runner, keys, out, stdin=None, options=()):
    done = subprocess.run([runner, *options, str(keys), str(out)], capture_output=True, timeout=600,
                          input=stdin)
    return done.returncode, done.stderr.decode(errors="replace")


def refusals(native, node, work):
    """The runner's refusals, the same from both: its usage, a script that is
    missing, a folder or bad text; a script on standard input is read, and
    --scale magnifies the picture the same."""
    bad = work / "bad.keys"
    bad.write_text("12}3\n", encoding="utf-8")
    cases = {"usage": [], "missing script": [str(work / "missing.keys"), str(work / "out")],
             "folder": [str(work), str(work / "out")], "bad script": [str(bad), str(work / "out")]}
    problems = []
    for name, arguments in cases.items():
        results = [subprocess.run([runner] + arguments, capture_output=True, timeout=60)
                   for runner in (native, node)]
        seen = [(r.returncode, r.stderr) for r in results]
        if seen[0] != seen[1] or seen[0][0] != 2:
            problems.append("%s: native %r, node %r" % (name, seen[0], seen[1]))
    for side, runner in (("native", native), ("node", node)):
        status, message = run(runner, "-", work / ("stdin-" + side), stdin=b"\n\n5\n")
        if status != 0:
            problems.append("a script on standard input: %s runner %r" % (side, (status, message)))
    if not problems and (work / "stdin-native" / "screen.txt").read_bytes() != \
            (work / "stdin-node" / "screen.txt").read_bytes():
        problems.append("a script on standard input: screen.txt differs")
    # A magnified picture.
    keys = ROOT / "docs" / "graph.keys"
    for side, runner in (("native", native), ("node", node)):
        run(runner, keys, work / ("scaled-" + side), options=["--scale=3"])
    if picture(work / "scaled-native" / "screen.png") != picture(work / "scaled-node" / "screen.png"):
        problems.append("--scale=3: screen.png differs")
    return problems


def wav_frames(path):
    with wave.open(str(path)) as w:
        data = w.readframes(w.getnframes())
        return w.getparams()[:3], struct.unpack("<%dh" % (len(data) // 2), data)


def outputs_differ(folder):
    """--data byte for byte, --sound within a step of 16 bits, where written."""
    problems = []
    for suffix in (".csv", ".wav"):
        a, b = folder / ("native" + suffix), folder / ("node" + suffix)
        if a.exists() != b.exists():
            problems.append("the %s written by one runner only" % suffix)
        elif not a.exists():
            continue
        elif suffix == ".csv" and a.read_bytes() != b.read_bytes():
            problems.append("--data differs")
        elif suffix == ".wav":
            (params_a, frames_a), (params_b, frames_b) = wav_frames(a), wav_frames(b)
            if params_a != params_b or len(frames_a) != len(frames_b) or \
                    any(abs(x - y) > 1 for x, y in zip(frames_a, frames_b)):
                problems.append("--sound differs by more than a step")
    return problems


def compare(name, text, native, node, work, exact=False):
    folder = work / name
    folder.mkdir()
    keys = folder / "keys"
    keys.write_text(text, encoding="utf-8")
    results = {}
    for side, runner in (("native", native), ("node", node)):
        sound, data = folder / (side + ".wav"), folder / (side + ".csv")
        status, message = run(runner, keys, folder / side, options=["--sound", str(sound), "--data", str(data)])
        results[side] = (status, message.replace(str(folder / side), "OUT"))
    problems = []
    if results["native"] != results["node"]:
        problems.append("exit status or message: native %r, node %r" % (results["native"], results["node"]))
    else:
        for file in ("screen.txt", "state.json", "screen.png"):
            a, b = folder / "native" / file, folder / "node" / file
            if not a.exists() or not b.exists():
                if a.exists() != b.exists():
                    problems.append(file + " written by one runner only")
                continue
            if file == "screen.txt" or (exact and file == "state.json"):
                same = a.read_bytes() == b.read_bytes()
            elif file == "state.json":
                same = json.loads(a.read_text()) == json.loads(b.read_text())
            else:
                same = picture(a) == picture(b)
            if not same:
                problems.append(file + " differs")
        problems += outputs_differ(folder)
    if not problems:
        shutil.rmtree(folder)
    return name, problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("native")
    parser.add_argument("node")
    parser.add_argument("--random", type=int, default=300)
    parser.add_argument("--seed", type=int, default=17)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--bytes", action="store_true")
    args = parser.parse_args()

    sessions = fixed_sessions()
    for i, text in enumerate(random_sessions.sessions(args.random, args.seed)):
        sessions["random-%03d" % (i + 1)] = text

    work = pathlib.Path(tempfile.mkdtemp(prefix="wavesynth-runners-"))
    failed = 0
    for problem in refusals(args.native, args.node, work):
        print("refusals: " + problem)
        failed += 1
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        jobs = [pool.submit(compare, name, text, args.native, args.node, work, args.bytes)
                for name, text in sessions.items()]
        for job in concurrent.futures.as_completed(jobs):
            name, problems = job.result()
            for problem in problems:
                print("%s: %s" % (name, problem))
            failed += bool(problems)
    if failed:
        print("the sessions that differ, with both dumps, are in %s" % work)
    else:
        shutil.rmtree(work)
    print("%d passed, %d failed" % (len(sessions) + 1 - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
