#!/usr/bin/env python3
"""Draws the page's icons from the game's own art: the hero facing the
player (the first 64 x 64 cell of File/Graph/character_main.png), scaled up
pixel for pixel on the page's theme colour.

    make_icons.py SHEET OUT_DIR

Writes OUT_DIR/icon-64.png (the favicon), icon-192.png and icon-512.png (the
hero filling the icon) and icon-maskable-512.png (the hero inside the middle
60 %, the part a maskable icon always shows).
"""
import os
import struct
import sys
import zlib

CELL = 64
BACKGROUND = (0x1B, 0x1B, 0x2F)  # the manifest's theme and background colour
# name, size, how many pixels each of the cell's pixels becomes
ICONS = [("icon-64.png", 64, 1), ("icon-192.png", 192, 3), ("icon-512.png", 512, 8),
         ("icon-maskable-512.png", 512, 5)]


def read_png(path):
    """Rows of (r, g, b, a) from an 8-bit RGBA or RGB PNG without interlacing."""
    with open(path, "rb") as source:
        data = source.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        sys.exit(f"{path}: only 8-bit RGB or RGBA PNG files without interlacing are read")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + predictor) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + channels]) + ((255,) if channels == 3 else ())
                     for x in range(width)])
        previous = line
    return rows


def png_data(size, pixel, channels=3):
    """A SIZE x SIZE 8-bit PNG file's bytes: pixel(x, y) gives (r, g, b), or
    (r, g, b, a) with 4 channels."""
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        for x in range(size):
            raw.extend(pixel(x, y))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    colour = 6 if channels == 4 else 2
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, colour, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def write_png(path, size, pixel):
    with open(path, "wb") as out:
        out.write(png_data(size, pixel))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_icons.py SHEET OUT_DIR")
    sheet, out = sys.argv[1], sys.argv[2]
    rows = read_png(sheet)
    os.makedirs(out, exist_ok=True)
    for name, size, scale in ICONS:
        margin = (size - CELL * scale) // 2

        def pixel(x, y, margin=margin, scale=scale):
            cx, cy = (x - margin) // scale, (y - margin) // scale
            if x < margin or y < margin or cx >= CELL or cy >= CELL:
                return BACKGROUND
            r, g, b, a = rows[cy][cx]
            # over the background, as the game draws it over its field
            return tuple((c * a + k * (255 - a)) // 255 for c, k in zip((r, g, b), BACKGROUND))

        write_png(os.path.join(out, name), size, pixel)


if __name__ == "__main__":
    main()
