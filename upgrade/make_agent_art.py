#!/usr/bin/env python3
"""Draws the upgrade agent's own pictures into a folder at build time:
the program icon and the filled and empty total bars (24-bit BMP)."""

import struct
import sys
import os


def bmp(width, height, pixel):
    rows = b"".join(row_for(pixel, width, y) for y in reversed(range(height)))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return header + info + rows


def row_for(pixel, width, y):
    row = b"".join(struct.pack("BBB", *pixel(x, y)[::-1]) for x in range(width))
    return row + b"\0" * ((4 - len(row) % 4) % 4)


def icon(size=32):
    """A 32-bit icon: a green arrow pointing up on a blue disc."""
    pixels = []
    for y in reversed(range(size)):
        for x in range(size):
            dx, dy = x - size / 2 + 0.5, y - size / 2 + 0.5
            inside = dx * dx + dy * dy <= (size / 2 - 1) ** 2
            arrow = (abs(dx) <= 4 and -10 <= dy <= 6) or (dy > 2 and abs(dx) <= 12 - (dy - 2) * 1.4)
            colour = (40, 200, 60, 255) if inside and arrow else (30, 90, 200, 255) if inside else (0, 0, 0, 0)
            pixels.append(struct.pack("BBBB", colour[2], colour[1], colour[0], colour[3]))
    mask = b"\0" * (size * size // 8)
    image = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0) + b"".join(pixels) + mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 22) + image


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    # The bars: 250 x 30 pixels, the size of the place the dialog keeps for them.
    with open(os.path.join(folder, "TotalBarEmpty.bmp"), "wb") as out:
        out.write(bmp(250, 30, lambda x, y: (230, 236, 245) if 0 < y < 29 and 0 < x < 249 else (90, 110, 140)))
    with open(os.path.join(folder, "TotalBarFull.bmp"), "wb") as out:
        out.write(bmp(250, 30, lambda x, y: (60, 160 + y * 2, 70)))
    with open(os.path.join(folder, "LumoUpgrade.ico"), "wb") as out:
        out.write(icon())


if __name__ == "__main__":
    main()
