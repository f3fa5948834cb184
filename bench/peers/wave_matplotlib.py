#!/usr/bin/env python3
"""The peer in numpy and matplotlib: python3 wave_matplotlib.py OUT.png

Draws what wavesynth-replay draws for the 600-record, 10-row session: the
600 samples over one cycle of harmonics 1 to 10, amplitude 1 / sqrt(h) cut to
three decimals, sine on the odd rows and cosine on the even ones; a line for
each component and one for their sum, to a 640 x 480 PNG."""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

records, rows = 600, 10
x = np.arange(1, records + 1) * (6.28318 / records)
harmonics = np.arange(1, rows + 1)
amplitudes = np.floor(1000 / np.sqrt(harmonics)) / 1000
components = np.where(
    (harmonics % 2 == 1)[:, None],
    np.sin(harmonics[:, None] * x),
    np.cos(harmonics[:, None] * x),
) * amplitudes[:, None]

figure = plt.figure(figsize=(6.4, 4.8), dpi=100)
axes = figure.add_axes((0, 0, 1, 1))
for component in components:
    axes.plot(np.arange(1, records + 1), component, linewidth=1, linestyle="--")
axes.plot(np.arange(1, records + 1), components.sum(axis=0), linewidth=3)
axes.grid(True)
figure.savefig(sys.argv[1])
