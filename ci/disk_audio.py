#!/usr/bin/env python3
"""Waits till SDL's disk audio driver's file (16-bit frames at 48 kHz,
silence between the sounds) shows a sound, so that a check waits on what
was played rather than on the time a busy machine took to play it:

  disk_audio.py sounded FILE SECONDS
      till SECONDS of sound and what follows it are in the file since its
      first loud frame;
  disk_audio.py ended FILE SECONDS AFTER
      till a loud frame beyond byte AFTER is followed by SECONDS of silence.

Prints the file's length in bytes then; exits 1 after a minute without."""
import os
import sys
import time

RATE = 48000
FRAME = 2


def ready(mode, data, frames, after):
    loud_from = len(data) - len(data.lstrip(b"\0"))
    loud_to = len(data.rstrip(b"\0"))
    if mode == "sounded":
        return loud_to > 0 and len(data) - loud_from >= frames * FRAME
    return loud_to > after and len(data) - loud_to >= frames * FRAME


def main():
    mode, path, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
    after = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    frames = int(seconds * RATE)
    end = time.monotonic() + 60
    while time.monotonic() < end:
        data = b""
        if os.path.exists(path):
            with open(path, "rb") as f:
                data = f.read()
        if ready(mode, data, frames, after):
            print(len(data))
            return
        time.sleep(0.05)
    sys.exit(f"disk audio: {path} not {mode} within a minute")


main()
