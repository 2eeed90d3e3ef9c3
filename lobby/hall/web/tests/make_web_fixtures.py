#!/usr/bin/env python3
"""Writes the framed web page's nine pictures into skin/ of the folder given
(the test program's folder, its program folder): corners of 6 x 5 pixels,
edges 6 pixels wide or 5 high, each piece in a colour of its own so that a
picture of the frame shows where each one went."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "ui", "tests"))
from make_list_fixtures import write  # noqa: E402

# name: (width, height, colour)
PIECES = {
    "webtopleft.bmp": (6, 5, (200, 0, 0)),
    "webtopmid.bmp": (3, 5, (0, 160, 0)),
    "webtopright.bmp": (6, 5, (0, 0, 200)),
    "webbottomleft.bmp": (6, 5, (200, 200, 0)),
    "webbottommid.bmp": (3, 5, (0, 200, 200)),
    "webbottomright.bmp": (6, 5, (200, 0, 200)),
    "webmidleft.bmp": (6, 3, (120, 60, 0)),
    "webmidright.bmp": (6, 3, (0, 60, 120)),
    "webmid.bmp": (3, 3, (255, 255, 255)),
}


def main(folder):
    for name, (width, height, colour) in PIECES.items():
        write(folder, os.path.join("skin", name), [[colour] * width for _ in range(height)])


if __name__ == "__main__":
    main(sys.argv[1])
