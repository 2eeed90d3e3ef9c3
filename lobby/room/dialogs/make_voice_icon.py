#!/usr/bin/env python3
"""Writes the voice group list's voice mark: a 16 x 16 icon of a green
microphone on a transparent ground, into the given folder as the two
resources the program carries: voice_mark.img (the image, RT_ICON) and
voice_mark.grp (its group, RT_GROUP_ICON, naming the image by IMAGE_ID)."""
import struct
import sys
from pathlib import Path

SIZE = 16
# The image's resource id (IDI_VOICE_MARK_IMAGE): an ICON statement numbers
# its images from 1 in every script, which would meet the program's icons.
IMAGE_ID = 2290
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


def image_bytes():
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


def group_bytes(image):
    directory = struct.pack("<HHH", 0, 1, 1)
    return directory + struct.pack("<BBBBHHIH", SIZE, SIZE, 0, 0, 1, 32, len(image), IMAGE_ID)


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    image = image_bytes()
    (folder / "voice_mark.img").write_bytes(image)
    (folder / "voice_mark.grp").write_bytes(group_bytes(image))


if __name__ == "__main__":
    main()
