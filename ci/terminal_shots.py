#!/usr/bin/env python3
"""What screenshots of a terminal show, for ci/terminals_check.sh.

  terminal_shots.py grid SHOT ROWS COLUMNS
      The terminal's grid from a screenshot of its calibration screen (a
      red cell in its first and in its last cell, black elsewhere):
      prints "left top cell_width cell_height".
  terminal_shots.py first-row SHOT GRID ROWS
      True (exit 0) when the first row holds ink within the prompt's 30
      cells, and nothing else of the terminal's ROWS x 80 cells but the
      cursor's cell after it has any.
  terminal_shots.py cursor GRID SHOT...
      True when the screenshots differ, and only within one cell: the
      cursor, blinking or changing its shape.
  terminal_shots.py graph SHOT GRID ROWS SCREEN_PNG
      True when the picture in the terminal's rows (all but its last, which
      may show symbols, and but the last column, where marks of hidden rows
      stand) equals SCREEN_PNG's rows of some view, each 8 x 16 cell scaled
      to the terminal's cell nearest-neighbour, to within the sixel level
      rounding (a level of 170 shows as 171, 85 as 84).
  terminal_shots.py text CAPTURE ROWS SCREEN_TXT [low-bytes]
      True when a symbol terminal's text (ROWS rows of 80 cells) shows
      SCREEN_TXT's rows of some view: every cell that holds a character
      there holds it here; a blank there is a blank or a block symbol here;
      a mark of hidden rows (▲ ▼) may stand in the last column of the first
      or the last row.
GRID is "left top cell_width cell_height" as grid prints it.
"""
import sys

import numpy
from PIL import Image

INK = 40  # a channel above this is ink, on the program's black


def load(path):
    return numpy.asarray(Image.open(path).convert("RGB")).astype(numpy.int16)


def ink(pixels):
    return (pixels > INK).any(axis=2)


def grid(shot):
    pixels = load(shot)
    red = (pixels[:, :, 0] > 200) & (pixels[:, :, 1] < 60) & (pixels[:, :, 2] < 60)
    ys, xs = numpy.nonzero(red)
    if len(xs) == 0:
        return None
    return xs.min(), ys.min(), xs.max(), ys.max()


def parse_grid(text):
    return [int(v) for v in text.split()]


def cells(pixels, g, rows, columns=80):
    left, top, width, height = g
    return pixels[top:top + rows * height, left:left + columns * width]


def first_row(shot, g, rows):
    left, top, width, height = g
    area = ink(cells(load(shot), g, rows))
    prompt = area[:height, :30 * width]
    rest = area.copy()
    rest[:height, :31 * width] = False  # the prompt and the cursor's cell
    if not prompt.any():
        print("no prompt on the first row")
        return False
    if rest.any():
        ys, xs = numpy.nonzero(rest)
        print(f"ink beyond the prompt: row {ys.min() // height + 1}, column {xs.min() // width + 1}")
        return False
    return True


def cursor(g, shots):
    left, top, width, height = g
    first = load(shots[0])
    changed = numpy.zeros(first.shape[:2], dtype=bool)
    for path in shots[1:]:
        changed |= (numpy.abs(load(path) - first) > INK).any(axis=2)
    if not changed.any():
        print("the screenshots show no cursor: nothing blinks or changes shape")
        return False
    ys, xs = numpy.nonzero(changed)
    columns = set((xs - left) // width)
    rows = set((ys - top) // height)
    if len(columns) > 1 or len(rows) > 1:
        print(f"more than one cell changed: rows {sorted(rows)}, columns {sorted(columns)}")
        return False
    print(f"the cursor shows at row {rows.pop() + 1}, column {columns.pop() + 1}")
    return True


def graph(shot, g, rows, screen_png):
    left, top, width, height = g
    screen = load(screen_png)
    shown = min(30, rows)
    compared = shown - 1
    # The screen's rows stand in the middle of the terminal's.
    place = (left, top + (rows - shown) // 2 * height, width, height)
    area = cells(load(shot), place, compared)
    xs = numpy.arange(80 * width)
    source_x = xs // width * 8 + xs % width * 8 // width
    ys = numpy.arange(compared * height)
    keep = numpy.ones(area.shape[:2], dtype=bool)
    keep[:, 79 * width:] = False
    best = None
    for first in range(0, 30 - shown + 1):
        source_y = (first + ys // height) * 16 + ys % height * 16 // height
        expected = screen[source_y][:, source_x]
        differ = ((numpy.abs(expected - area) > 3).any(axis=2) & keep).sum()
        if best is None or differ < best[0]:
            best = (differ, first)
    if best[0] == 0:
        print(f"the picture equals screen.png's rows {best[1] + 1}-{best[1] + compared}")
        return True
    print(f"{best[0]} pixels differ from screen.png at best (rows from {best[1] + 1})")
    return False


BLOCKS = set(" ▀▁▂▃▄▅▆▇█▉▊▋▌▍▎▏▐░▒▓▔▕▖▗▘▙▚▛▜▝▞▟")


def text(capture, rows, screen_txt, low_bytes=False):
    # GNU screen's hardcopy keeps only the low byte of a character past
    # Latin-1: there a block symbol is any byte from 0x80.
    encoding = "latin-1" if low_bytes else "utf-8"
    got = [line.rstrip("\n").ljust(80)[:80] for line in open(capture, encoding=encoding)][:rows]
    want = [line.rstrip("\n").ljust(80)[:80] for line in open(screen_txt, encoding="utf-8")]
    shown = min(rows, len(want))
    top = (rows - shown) // 2
    got += [" " * 80] * (rows - len(got))
    first_mismatch = None
    for first in range(0, len(want) - shown + 1):
        bad = None
        for i in range(shown):
            for c in range(80):
                g, w = got[top + i][c], want[first + i][c]
                if c == 79 and ((i == 0 and g == "▲") or (i == shown - 1 and g == "▼")):
                    continue
                if w in (" ", "\ufffd"):
                    if g in BLOCKS or (low_bytes and ord(g) >= 0x80):
                        continue
                elif g == w:
                    continue
                bad = f"row {first + i + 1} column {c + 1}: want |{w}| got |{g}|"
                break
            if bad:
                break
        if not bad:
            print(f"the text equals screen.txt's rows {first + 1}-{first + shown}")
            return True
        first_mismatch = first_mismatch or bad
    print("the text differs from screen.txt:", first_mismatch)
    return False


def main():
    what = sys.argv[1]
    if what == "grid":
        found = grid(sys.argv[2])
        if found is None:
            print("no calibration cells")
            return False
        x0, y0, x1, y1 = found
        # The first cell's corner, and the span to the last cell's far corner.
        rows, columns = int(sys.argv[3]), int(sys.argv[4])
        print(x0, y0, (x1 - x0 + 1) // columns, (y1 - y0 + 1) // rows)
        return True
    if what == "first-row":
        return first_row(sys.argv[2], parse_grid(sys.argv[3]), int(sys.argv[4]))
    if what == "cursor":
        return cursor(parse_grid(sys.argv[2]), sys.argv[3:])
    if what == "graph":
        return graph(sys.argv[2], parse_grid(sys.argv[3]), int(sys.argv[4]), sys.argv[5])
    if what == "text":
        return text(sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5:] == ["low-bytes"])
    sys.exit("unknown: " + what)


if __name__ == "__main__":
    sys.exit(0 if main() else 1)
