#!/usr/bin/env python3
"""Draws the lobby program's own pictures into a folder at build time: the
two window icons (a gamepad on a blue disc; on an orange disc for a lobby
that starts as a normal window) and the link cursor (a pointing hand)."""

import os
import struct
import sys


def icon_image(size, disc):
    """32-bit BGRA rows, bottom-up, and the AND mask of an icon image."""
    rows = []
    for y in reversed(range(size)):
        row = b""
        for x in range(size):
            dx, dy = x - size / 2 + 0.5, y - size / 2 + 0.5
            inside = dx * dx + dy * dy <= (size / 2 - 1) ** 2
            pad = abs(dx) <= 10 and abs(dy - 1) <= 5
            stick = (abs(dx + 6) <= 1 and abs(dy - 1) <= 3) or (abs(dx + 6) <= 3 and abs(dy - 1) <= 1)
            button = (dx - 5) ** 2 + (dy - 1) ** 2 <= 3
            if inside and pad and not stick and not button:
                colour = (250, 250, 250, 255)
            elif inside and pad:
                colour = (40, 40, 40, 255)
            elif inside:
                colour = disc + (255,)
            else:
                colour = (0, 0, 0, 0)
            r, g, b, a = colour
            row += bytes((b, g, r, a))
        rows.append(row)
    mask_stride = ((size + 31) // 32) * 4
    return b"".join(rows) + b"\0" * (mask_stride * size)


def icon_file(disc, size=32):
    pixels = icon_image(size, disc)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels), 0, 0, 0, 0)
    image = header + pixels
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 22)
    return directory + image


def cursor_file(size=32):
    """A monochrome pointing hand, hot spot at the finger tip."""
    shape = [
        "     ##         ",
        "    #..#        ",
        "    #..#        ",
        "    #..#        ",
        "    #..###      ",
        "    #..#..###   ",
        " ## #..#..#..## ",
        "#..##........#.#",
        "#...#..........#",
        " #.............#",
        "  #............#",
        "  #...........# ",
        "   #..........# ",
        "   #.........#  ",
        "    #........#  ",
        "    ##########  ",
    ]
    stride = 4
    xor_rows, and_rows = [], []
    for y in reversed(range(size)):
        line = shape[y // 2] if y // 2 < len(shape) else ""
        xor_bits = and_bits = 0
        for x in range(size):
            ch = line[x // 2] if x // 2 < len(line) else " "
            bit = 1 << (31 - x)
            if ch == " ":
                and_bits |= bit          # transparent
            elif ch == ".":
                xor_bits |= bit          # white
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, stride * size * 2, 0, 0, 2, 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    image = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    directory = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", size, size, 2, 0, 10, 0, len(image), 22)
    return directory + image


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    files = {
        "LumoGame.ico": icon_file((30, 110, 210)),
        "LumoGameWindowed.ico": icon_file((230, 130, 30)),
        "LinkHand.cur": cursor_file(),
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
