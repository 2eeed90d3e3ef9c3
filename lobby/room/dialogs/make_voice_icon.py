#!/usr/bin/env python3
"""Writes the voice group list's voice mark: a 16 x 16 icon of a green
microphone on a transparent ground, as the two raw resources of an icon in
the given folder: voice_mark_image.bin (the picture, RT_ICON) and
voice_mark_group.bin (its directory, RT_GROUP_ICON, naming the picture by
the id given as second argument). An ICON statement would number the
picture 1, which the program's own icons already use."""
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


def icon_image():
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
    return header + pixels + mask


def icon_group(image, image_id):
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHIH", SIZE, SIZE, 0, 0, 1, 32, len(image), image_id)
    return directory + entry


def main():
    folder = Path(sys.argv[1])
    image_id = int(sys.argv[2])
    folder.mkdir(parents=True, exist_ok=True)
    image = icon_image()
    (folder / "voice_mark_image.bin").write_bytes(image)
    (folder / "voice_mark_group.bin").write_bytes(icon_group(image, image_id))


if __name__ == "__main__":
    main()
