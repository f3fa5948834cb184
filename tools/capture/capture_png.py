#!/usr/bin/env python3
"""Draws a terminal capture (tmux capture-pane -e -p) as a PNG at 8 x 16
pixels a cell: capture_png.py FONT_HEX CAPTURE OUT.png

Colours come from the capture's SGR sequences (24-bit and 256-colour);
the block elements U+2580-U+259F are drawn as the shapes they name, every
other character with the font (the PC character set, looked up through
code page 437; one not in it shows as '?')."""
import re
import sys

from PIL import Image

CELL_W, CELL_H = 8, 16
DEFAULT_FG, DEFAULT_BG = (170, 170, 170), (0, 0, 0)


def palette256(n):
    base = [(0, 0, 0), (170, 0, 0), (0, 170, 0), (170, 85, 0), (0, 0, 170), (170, 0, 170),
            (0, 170, 170), (170, 170, 170), (85, 85, 85), (255, 85, 85), (85, 255, 85),
            (255, 255, 85), (85, 85, 255), (255, 85, 255), (85, 255, 255), (255, 255, 255)]
    if n < 16:
        return base[n]
    if n < 232:
        n -= 16
        level = lambda v: 0 if v == 0 else 55 + 40 * v
        return (level(n // 36), level(n // 6 % 6), level(n % 6))
    return (8 + 10 * (n - 232),) * 3


def block_rects(ch):
    """The filled rectangles (x0, y0, x1, y1) of a block element, or None."""
    c = ord(ch)
    if 0x2581 <= c <= 0x2588:  # lower eighths to the full block
        h = (c - 0x2580) * 2
        return [(0, CELL_H - h, CELL_W, CELL_H)]
    if 0x2589 <= c <= 0x258F:  # left seven eighths down to one
        return [(0, 0, 0x2590 - c, CELL_H)]
    halves = {0x2580: [(0, 0, 8, 8)], 0x2590: [(4, 0, 8, 16)], 0x2594: [(0, 0, 8, 2)],
              0x2595: [(7, 0, 8, 16)]}
    if c in halves:
        return halves[c]
    quadrants = {0x2596: "BL", 0x2597: "BR", 0x2598: "TL", 0x2599: "TL BL BR",
                 0x259A: "TL BR", 0x259B: "TL TR BL", 0x259C: "TL TR BR", 0x259D: "TR",
                 0x259E: "TR BL", 0x259F: "TR BL BR"}
    if c in quadrants:
        at = {"TL": (0, 0), "TR": (4, 0), "BL": (0, 8), "BR": (4, 8)}
        return [(x, y, x + 4, y + 8) for x, y in (at[q] for q in quadrants[c].split())]
    return None


def main():
    font_hex, capture, out = sys.argv[1:4]
    font = {}
    for line in open(font_hex):
        code, bits = line.strip().split(":")
        font[int(code, 16)] = bytes.fromhex(bits)
    lines = open(capture, encoding="utf-8").read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    columns = 80
    cells = []
    for line in lines:
        fg, bg, row = DEFAULT_FG, DEFAULT_BG, []
        for token in re.finditer(r"\x1b\[([0-9;]*)m|(.)", line):
            if token.group(2) is not None:
                row.append((token.group(2), fg, bg))
                continue
            params = [int(p) if p else 0 for p in token.group(1).split(";")]
            i = 0
            while i < len(params):
                p = params[i]
                if p == 0:
                    fg, bg = DEFAULT_FG, DEFAULT_BG
                elif p in (38, 48) and params[i + 1] == 2:
                    colour = tuple(params[i + 2:i + 5])
                    fg, bg = (colour, bg) if p == 38 else (fg, colour)
                    i += 4
                elif p in (38, 48) and params[i + 1] == 5:
                    colour = palette256(params[i + 2])
                    fg, bg = (colour, bg) if p == 38 else (fg, colour)
                    i += 2
                elif p == 39:
                    fg = DEFAULT_FG
                elif p == 49:
                    bg = DEFAULT_BG
                elif 30 <= p <= 37 or 90 <= p <= 97:
                    fg = palette256(p - 30 if p < 90 else p - 82)
                elif 40 <= p <= 47 or 100 <= p <= 107:
                    bg = palette256(p - 40 if p < 100 else p - 92)
                i += 1
        cells.append(row)
        columns = max(columns, len(row))
    image = Image.new("RGB", (columns * CELL_W, len(cells) * CELL_H), DEFAULT_BG)
    pixels = image.load()
    for r, row in enumerate(cells):
        for c, (ch, fg, bg) in enumerate(row):
            x0, y0 = c * CELL_W, r * CELL_H
            rects = block_rects(ch)
            if rects is None:
                try:
                    code = ch.encode("cp437")[0]
                except UnicodeEncodeError:
                    code = ord("?")
                glyph = font[code]
                for y in range(CELL_H):
                    for x in range(CELL_W):
                        pixels[x0 + x, y0 + y] = fg if glyph[y] >> (7 - x) & 1 else bg
                continue
            for y in range(CELL_H):
                for x in range(CELL_W):
                    lit = any(a <= x < b and t <= y < u for a, t, b, u in rects)
                    pixels[x0 + x, y0 + y] = fg if lit else bg
    image.save(out, optimize=True)


main()
