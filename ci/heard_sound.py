"""What SDL's disk audio driver took from a run of wavesynth --hear in which
a graph was drawn, then drawn again while its wave still sounded: reads the
driver's file (16-bit mono at 48 kHz) and the wave as wavesynth-replay
--sound wrote it for the same graph, and checks, frame for frame, that

  - the first beep (a square wave) is followed at once by the wave, from its
    first frame on, until the second drawing cuts it short;
  - the cut fades the wave out over 10 ms along a raised cosine, under the
    second beep, which then sounds alone to its end;
  - the second beep is followed by the whole wave, then silence.

Usage: heard_sound.py RAW WAV NAME; exits 1 with the reason."""
import math
import sys
import wave

import numpy


def fail(name, why):
    sys.exit(f"{name}: {why}")


def square(length):
    """The beep's square wave as the device makes it: 2048 Hz, a quarter of
    full scale, from its rising edge."""
    out = numpy.empty(length, dtype=numpy.int64)
    phase, step = 0.0, 2048 / 48000
    for k in range(length):
        out[k] = 8192 if phase < 0.5 else -8192
        phase += step
        if phase >= 1.0:
            phase -= 1.0
    return out


def main(raw_path, wav_path, name):
    raw = numpy.fromfile(raw_path, dtype="<i2").astype(numpy.int64)
    with wave.open(wav_path) as w:
        if (w.getnchannels(), w.getsampwidth(), w.getframerate()) != (1, 2, 48000):
            fail(name, "the runner's WAV is not 16-bit mono at 48 kHz")
        sound = numpy.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(numpy.int64)
    fade = 480

    loud = numpy.flatnonzero(raw)
    if loud.size == 0:
        fail(name, "nothing was heard")
    first = int(loud[0])
    beep = first
    while beep < raw.size and abs(raw[beep]) == 8192:
        beep += 1
    length = beep - first
    if not 1200 <= length <= 1400 or not numpy.array_equal(raw[first:beep], square(length)):
        fail(name, f"no beep of half a tick before the wave ({length} frames)")

    # The first wave, exact up to the cut.
    heard = raw[beep:beep + sound.size]
    differ = numpy.flatnonzero(heard != sound[:heard.size])
    cut = int(differ[0]) if differ.size else heard.size
    if not 48000 * 0.2 <= cut < sound.size - fade:
        fail(name, f"the first wave is heard exactly for {cut} frames, not cut short after a while")
    at = beep + cut

    # The fade under the second beep, then the beep alone.
    second = square(length)
    gain = numpy.array([0.5 - 0.5 * math.cos(math.pi * (fade - j) / fade) for j in range(fade)])
    wanted = second.astype(float)
    wanted[:fade] += gain * sound[cut:cut + fade]
    got = raw[at:at + length]
    worst = numpy.max(numpy.abs(got - numpy.trunc(wanted)))
    if got.size < length or worst > 1:
        fail(name, f"the cut is not the wave faded out over 10 ms under the beep (off by {worst})")

    # The whole wave after it, then silence.
    after = raw[at + length:at + length + sound.size]
    if not numpy.array_equal(after, sound):
        fail(name, "the wave after the second beep is not the runner's, frame for frame")
    if numpy.any(raw[at + length + sound.size:]):
        fail(name, "something sounds after the second wave")
    print(f"{name}: beep, the wave for {cut / 48:.0f} ms, cut and faded out over 10 ms under "
          "the next beep, then the whole wave: frame for frame the runner's")


if __name__ == "__main__":
    main(*sys.argv[1:4])
