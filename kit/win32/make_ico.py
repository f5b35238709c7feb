#!/usr/bin/env python3
"""Makes the Windows programs' icon from the game's own: the desktop icon's
largest picture (data/icons/hicolor/256x256/apps/doromoka.png, the hero's
face at eight times its pixels) in the sizes Windows asks for.

    make_ico.py PNG OUT.ico

Each size is the picture's area average, so the sizes that divide 256 (16,
32, 64) are the face's own pixels, whole or two by two, and 24 and 48 are
what Windows would make of them at 150 %, once here rather than at every
draw. Every entry is a PNG file inside the ICO (Windows Vista and later
read them).
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
from make_icons import png_data, read_png  # noqa: E402  (the page's PNG reading and writing)

SIZES = [16, 24, 32, 48, 64, 256]


def area_average(rows, size):
    """The square picture ROWS at SIZE x SIZE, each pixel the average of the
    source area it covers, colours weighted by their alpha."""
    source = len(rows)
    step = source / size
    out = []
    for y in range(size):
        top, bottom = y * step, (y + 1) * step
        line = []
        for x in range(size):
            left, right = x * step, (x + 1) * step
            sums = [0.0, 0.0, 0.0, 0.0]
            for sy in range(int(top), min(source, math.ceil(bottom))):
                height = min(bottom, sy + 1) - max(top, sy)
                for sx in range(int(left), min(source, math.ceil(right))):
                    weight = height * (min(right, sx + 1) - max(left, sx))
                    r, g, b, a = rows[sy][sx]
                    sums[0] += r * a * weight
                    sums[1] += g * a * weight
                    sums[2] += b * a * weight
                    sums[3] += a * weight
            alpha = sums[3] / (step * step)
            colour = [round(c / sums[3]) if sums[3] else 0 for c in sums[:3]]
            line.append(tuple(colour) + (round(alpha),))
        out.append(line)
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_ico.py PNG OUT.ico")
    rows = read_png(sys.argv[1])
    if len(rows) != len(rows[0]):
        sys.exit(f"{sys.argv[1]}: the icon's picture must be square")
    entries = []
    for size in SIZES:
        picture = rows if size == len(rows) else area_average(rows, size)
        entries.append((size, png_data(size, lambda x, y, p=picture: p[y][x], channels=4)))
    # ICONDIR, then an ICONDIRENTRY per picture (0 stands for 256), then
    # the pictures.
    header = struct.pack("<HHH", 0, 1, len(entries))
    offset = len(header) + 16 * len(entries)
    directory, bodies = b"", b""
    for size, data in entries:
        side = size % 256
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
        bodies += data
    with open(sys.argv[2], "wb") as out:
        out.write(header + directory + bodies)


if __name__ == "__main__":
    main()
