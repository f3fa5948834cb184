#!/usr/bin/python3
"""The model's extended arithmetic, native against the build for Node.js:
the two arithmetic probes' lines (tests/web/arithmetic_probe.cpp) must be the
same for every operation; the sines and cosines, from two libraries, may
differ by one in the last bit of the 64-bit significand, and how many do is
told.

    compare_arithmetic.py NATIVE_PROBE NODE_PROBE_JS [COUNT]

The second probe may be any command instead of a .js file (the arm64
build's under its emulator, say)."""

import subprocess
import sys
import tempfile


def run(command):
    # Into a file: Node.js may end before it has written all of a pipe.
    with tempfile.TemporaryFile("w+") as out:
        subprocess.run(command, check=True, stdout=out)
        out.seek(0)
        return out.read().splitlines()


def value(text):
    """The number's sign and exponent word and its significand, as integers."""
    top, significand = text.split(":")
    return int(top, 16), int(significand, 16)


def next_to(a, b):
    """One step apart in the 64-bit format (of the same sign)."""
    (top_a, sig_a), (top_b, sig_b) = value(a), value(b)
    if top_a >> 15 != top_b >> 15:
        return False
    steps = lambda top, sig: ((top & 0x7FFF) << 63) | (sig & ((1 << 63) - 1))
    return abs(steps(top_a, sig_a) - steps(top_b, sig_b)) == 1


def main():
    native, node = sys.argv[1], sys.argv[2]
    count = sys.argv[3] if len(sys.argv) > 3 else "100000"
    a = run([native, count])
    b = run(["node", "--no-experimental-fetch", node, count] if node.endswith(".js") else [node, count])
    failures = 0
    operations = 0
    functions = 0
    one_off = 0
    if len(a) != len(b):
        print("arithmetic: %d lines natively, %d for Node.js" % (len(a), len(b)))
        return 1
    for line_a, line_b in zip(a, b):
        if not line_a.startswith("~"):
            operations += 8
            if line_a != line_b:
                failures += 1
                if failures <= 5:
                    print("arithmetic differs:\n  native %s\n  node   %s" % (line_a, line_b))
            continue
        fields_a, fields_b = line_a.split(), line_b.split()
        if fields_a[1] != fields_b[1]:
            failures += 1
            print("the angle differs: native %s, node %s" % (fields_a[1], fields_b[1]))
            continue
        for i in (3, 5):
            functions += 1
            if fields_a[i] == fields_b[i]:
                continue
            if next_to(fields_a[i], fields_b[i]):
                one_off += 1
            else:
                failures += 1
                print("%s of %s: native %s, node %s" % (fields_a[i - 1], fields_a[1], fields_a[i], fields_b[i]))
    print("arithmetic: %d operations the same; %d of %d sines and cosines (%.1f %%) one step apart"
          % (operations, one_off, functions, 100.0 * one_off / max(functions, 1)))
    print("%d passed, %d failed" % (len(a) - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
