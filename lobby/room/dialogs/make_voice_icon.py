#!/usr/bin/env python3
"""Writes the voice group list's voice mark: a 16 x 16 icon of a green
microphone on a transparent ground, as voice_mark.ico in the given folder."""
import struct
import sys
from pathlib import Path

SIZE = 16
# The microphone: '#' body, '+' outline, '|' stand; everything else is clear.
PICTURE = [
    "................",
    "......++++......",
    ".....+####+.....",
    ".....+####+.....",
    ".....+####+.....",
    ".....+####+.....",
    "...+.+####+.+...",
    "...+.+####+.+...",
    "...+..++++..+...",
    "....+......+....",
    ".....++++++.....",
    ".......||.......",
    ".......||.......",
    ".....||||||.....",
    "................",
    "................",
]
COLOURS = {"#": (40, 170, 60, 255), "+": (20, 90, 30, 255), "|": (60, 60, 60, 255)}


def icon_bytes():
    pixels = bytearray()
    for row in reversed(PICTURE):  # bottom-up rows
        for cell in row:
            r, g, b, a = COLOURS.get(cell, (0, 0, 0, 0))
            pixels += bytes((b, g, r, a))
    mask = bytearray()
    for row in reversed(PICTURE):
        bits = 0
        for x, cell in enumerate(row):
            if cell not in COLOURS:
                bits |= 1 << (15 - x)
        mask += struct.pack(">H", bits) + b"\0\0"  # rows padded to 4 bytes
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + pixels + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "voice_mark.ico").write_bytes(icon_bytes())


if __name__ == "__main__":
    main()
