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


def session(name, driver, keys_before, keys_after):
    raw = os.path.join(work, name + ".raw")
    if os.path.exists(raw):
        os.remove(raw)
    t = Terminal(program, work, ["--hear"],
                 extra={"SDL_AUDIODRIVER": driver, "SDL_DISKAUDIOFILE": raw})
    t.until(b"RECS")
    t.send(keys_before)
    t.quiet()
    time.sleep(0.5)  # the wave sounds meanwhile
    t.send(keys_after)
    t.quiet()
    time.sleep(2.5)  # the whole wave of the last graph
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
