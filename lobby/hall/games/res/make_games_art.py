#!/usr/bin/env python3
"""Draws the game download bar's two 24-bit bitmaps into a folder at build
time: the fill (242 x 20) and the frame around it (251 x 30)."""

import os
import struct
import sys


def bmp(width, height, pixel):
    rows = []
    for y in reversed(range(height)):
        row = b"".join(struct.pack("BBB", *pixel(x, y)[::-1]) for x in range(width))
        rows.append(row + b"\0" * ((4 - len(row) % 4) % 4))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


def fill(x, y):
    # An orange band, lighter at the top, as the skin's warm text colour.
    shade = max(0, 10 - y) * 6
    return (min(255, 235 + shade // 4), min(255, 140 + shade), 40 + shade)


def frame(x, y):
    edge = x in (0, 250) or y in (0, 29)
    inner = x in (1, 249) or y in (1, 28)
    return (120, 70, 30) if edge else (250, 229, 187) if inner else (70, 40, 20)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "DownloadBarFill.bmp"), "wb") as out:
        out.write(bmp(242, 20, fill))
    with open(os.path.join(folder, "DownloadBarFrame.bmp"), "wb") as out:
        out.write(bmp(251, 30, frame))


if __name__ == "__main__":
    main()
