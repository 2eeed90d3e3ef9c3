#!/usr/bin/env python3
"""Writes the chat-group panel's frame pictures into the folder given (the
test program's folder, its program folder):

  skin/chat*.bmp   the chat frame: a 6-pixel top band and 4-pixel sides in
                   two blues, a white middle;
  skin/list*.bmp   the list frame: 4-pixel edges in a grey blue, a white
                   middle (listtopmid.bmp, the list header's background,
                   comes from the toolkit's list fixtures).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "ui", "tests"))
from make_list_fixtures import write  # noqa: E402

TOP = (90, 140, 220)
SIDE = (150, 185, 235)
EDGE = (120, 150, 190)
WHITE = (255, 255, 255)


def block(width, height, colour):
    return [[colour] * width for _ in range(height)]


def main(folder):
    pieces = {
        "chattopleft.bmp": block(4, 6, TOP), "chattopmid.bmp": block(8, 6, TOP),
        "chattopright.bmp": block(4, 6, TOP), "chatmidleft.bmp": block(4, 8, SIDE),
        "chatmidright.bmp": block(4, 8, SIDE), "chatmid.bmp": block(8, 8, WHITE),
        "listtopleft.bmp": block(4, 4, EDGE), "listtopright.bmp": block(4, 4, EDGE),
        "listbottomleft.bmp": block(4, 4, EDGE), "listbottommid.bmp": block(8, 4, EDGE),
        "listbottomright.bmp": block(4, 4, EDGE), "listmidleft.bmp": block(4, 8, EDGE),
        "listmidright.bmp": block(4, 8, EDGE), "listmid.bmp": block(8, 8, WHITE),
    }
    for name, pixels in pieces.items():
        write(folder, os.path.join("skin", name), pixels)


if __name__ == "__main__":
    main(sys.argv[1])
