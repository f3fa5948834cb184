"""wavesynth --terminal --hear in a pseudo-terminal, its sound taken by SDL's
disk audio driver: a graph is drawn, drawn again while its wave sounds, and
the sound checked frame for frame by heard_sound.py against the runner's
--sound for the same graph. Then a wave of 22 kHz: it is left out, and the
note that says so comes on standard error after the session, not over the
screen. And with no sound device at all, --hear changes nothing.

Usage: terminal_hearing.py WAVESYNTH WAVESYNTH_REPLAY WORK"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_terminal import Terminal  # noqa: E402

program, replay, work = sys.argv[1:4]
here = os.path.dirname(os.path.abspath(__file__))


def fail(why):
    sys.exit(f"terminal hearing: {why}")


# The disk driver writes 16-bit frames at 48 kHz as the device plays them,
# silence between the sounds. What the checks wait for is read from its file,
# so that a busy machine makes them slower, not wrong.
FRAME = 2
RATE = 48000


def heard(t, raw, what, ready):
    """Waits, reading the terminal meanwhile, till the driver's file is as
    ready(data) wants; its length then."""
    end = time.monotonic() + 60
    while time.monotonic() < end:
        with open(raw, "rb") if os.path.exists(raw) else open(os.devnull, "rb") as f:
            data = f.read()
        if ready(data):
            return len(data)
        t.read(0.05)
    fail(f"{what}: not heard within 60 s")


def first_loud(data):
    return len(data) - len(data.lstrip(b"\0"))


def last_loud(data):
    return len(data.rstrip(b"\0"))


def session(name, driver, keys_before, keys_after):
    raw = os.path.join(work, name + ".raw")
    if os.path.exists(raw):
        os.remove(raw)
    t = Terminal(program, work, ["--hear"],
                 extra={"SDL_AUDIODRIVER": driver, "SDL_DISKAUDIOFILE": raw})
    t.until(b"RECS")
    t.send(keys_before)
    t.quiet()
    drawn = 0
    if driver == "disk" and keys_after:
        # Half a second of the first wave sounded (its beep before it).
        drawn = heard(t, raw, f"{name}: the first graph",
                      lambda d: last_loud(d) > 0 and len(d) - first_loud(d) >= RATE // 2 * FRAME)
    t.send(keys_after)
    t.quiet()
    if driver == "disk":
        # Something sounded after the last drawing, and then half a second
        # of silence: the whole wave of the last graph is in the file.
        heard(t, raw, f"{name}: the last graph",
              lambda d: last_loud(d) > drawn and len(d) - last_loud(d) >= RATE // 2 * FRAME)
    else:
        t.read(1.0)
    t.send(b" q\r")
    code, restored = t.status()
    if code != 0 or not restored:
        fail(f"{name}: exit status {code}, terminal {'restored' if restored else 'left raw'}")
    return raw, t.seen


# The defaults: three waves. Space and Enter redraw the graph.
keys = b"\r" * 15
raw, _ = session("redrawn", "disk", keys, b" \r")
script = os.path.join(work, "redrawn.keys")
with open(script, "wb") as f:
    f.write(b"\n" * 15)
wav = os.path.join(work, "redrawn.wav")
subprocess.run([replay, "--sound", wav, script, os.path.join(work, "redrawn-replay")], check=True)
subprocess.run([sys.executable, os.path.join(here, "heard_sound.py"), raw, wav,
                "terminal hearing: redrawn"], check=True)

# One wave of harmonic 100: 22 kHz at 220 Hz.
_, seen = session("too-high", "disk", b"120\r1\r1\r100\r\r\r\r", b"")
note = b"wavesynth: not heard, at 20 kHz or more: wave 1"
ended = seen.rfind(b"\x1b[?1049l")
if ended < 0 or seen.find(note) < ended:
    fail("the note of the wave left out is not on standard error after the session")
print("terminal hearing: a wave of 22 kHz is left out, and named after the session")

# No sound device: the program runs as without --hear.
session("no-device", "no-such-driver", keys, b"")
print("terminal hearing: without a sound device --hear changes nothing")
