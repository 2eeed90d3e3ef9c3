#!/usr/bin/env python3
"""Writes the login dialogs' test fixtures into the given folder.

outshow/0/ to outshow/4/ hold a user figure each as 16.gif and 32.gif (a
coloured head on magenta, the lobby's transparent colour); outshow/5/ lacks
its 32.gif, so a lobby loads exactly five figures from here. GIF files are
written by hand: a 256-colour table and LZW codes that never grow beyond 9
bits (a clear code every 250 pixels), which every decoder reads.
"""

import os
import struct
import sys

MAGENTA = (255, 0, 255)
SKIN = (250, 214, 170)
HAIR = [(40, 40, 40), (150, 80, 20), (220, 180, 60), (90, 90, 160), (180, 40, 40)]


def figure_pixels(size, index):
    """Palette indices: 0 magenta, 1 skin, 2 hair, 3 eyes."""
    pixels = []
    centre = (size - 1) / 2
    radius = size * 0.42
    for y in range(size):
        for x in range(size):
            dx, dy = x - centre, y - centre
            if dx * dx + dy * dy > radius * radius:
                pixels.append(0)
            elif y < size * 0.35:
                pixels.append(2)
            elif abs(y - size * 0.5) < size * 0.06 and abs(abs(dx) - size * 0.16) < size * 0.06:
                pixels.append(3)
            else:
                pixels.append(1)
    return pixels


def lzw_codes(indices):
    clear, end = 256, 257
    codes, run = [clear], 0
    for index in indices:
        if run == 250:
            codes.append(clear)
            run = 0
        codes.append(index)
        run += 1
    codes.append(end)
    data, bits, count = bytearray(), 0, 0
    for code in codes:
        bits |= code << count
        count += 9
        while count >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        data.append(bits & 0xFF)
    return bytes(data)


def gif_bytes(size, pixels, hair):
    palette = [MAGENTA, SKIN, hair, (0, 0, 0)] + [(0, 0, 0)] * 252
    head = b"GIF89a" + struct.pack("<HHBBB", size, size, 0xF7, 0, 0)
    table = b"".join(bytes(colour) for colour in palette)
    image = b"," + struct.pack("<HHHHB", 0, 0, size, size, 0) + bytes([8])
    data = lzw_codes(pixels)
    blocks = b"".join(bytes([len(data[at:at + 255])]) + data[at:at + 255] for at in range(0, len(data), 255))
    return head + table + image + blocks + b"\x00;"


def main():
    root = sys.argv[1]
    for index in range(6):
        folder = os.path.join(root, "outshow", str(index))
        os.makedirs(folder, exist_ok=True)
        sizes = (16,) if index == 5 else (16, 32)
        for size in sizes:
            with open(os.path.join(folder, "%d.gif" % size), "wb") as out:
                out.write(gif_bytes(size, figure_pixels(size, index), HAIR[index % len(HAIR)]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
