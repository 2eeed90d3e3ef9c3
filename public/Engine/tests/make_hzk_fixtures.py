#!/usr/bin/env python3
"""Writes HZK bitmap font files as the engine finds them under a game's
folder: data/hzk12, data/hzk16 and data/hzk24, one glyph for each of the
94 x 94 GB2312 positions, row by row, the leftmost pixel in the top bit.
Each glyph is a frame with the position's row and column as bars, so a
glyph read from the wrong place shows."""
import os
import sys

# Glyph size in pixels and bytes of one glyph row.
SIZES = {12: 2, 16: 2, 24: 3}


def glyph(size, row_bytes, area, place):
    rows = []
    for y in range(size):
        bits = 0
        for x in range(size):
            frame = x in (0, size - 1) or y in (0, size - 1)
            bars = (y == 2 and x < 2 + area % (size - 3)) or (y == 4 and x < 2 + place % (size - 3))
            if frame or bars:
                bits |= 1 << (row_bytes * 8 - 1 - x)
        rows.append(bits.to_bytes(row_bytes, "big"))
    return b"".join(rows)


def main(out):
    os.makedirs(os.path.join(out, "data"), exist_ok=True)
    for size, row_bytes in SIZES.items():
        data = b"".join(glyph(size, row_bytes, area, place) for area in range(94) for place in range(94))
        with open(os.path.join(out, "data", "hzk%d" % size), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
