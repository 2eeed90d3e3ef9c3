#!/usr/bin/env python3
"""Writes a table room's skin pieces into the folder given (a program
folder):

  skin/room*.bmp        the nine pictures of the frame round a room's body:
                        a 27-pixel top band behind the chat-group bar,
                        5-pixel sides, a 4-pixel foot, a dark middle;
  skin/roombar_*.bmp    the chat-group bar's buttons (close, game, find a
                        seat, settings, coin exchange), three states each,
                        magenta where the bar shows through;
  skin/roombar.xml      those buttons as the ControlUnits 10, 28, 29, 30 and
                        38 of a skin file, placed from the bar's right edge.

The installed lobby's skin generator takes the same pieces into its scene
skin (bar_control_units).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "ui", "tests"))
from make_list_fixtures import write  # noqa: E402

MAGENTA = (255, 0, 255)
BAND = (206, 224, 250)
BAND_LINE = (120, 160, 220)
SIDE = (150, 185, 235)
FOOT = (110, 150, 210)
MIDDLE = (58, 92, 140)
WHITE = (255, 255, 255)

# (unit, stem, rectangle from the right edge, help text, glyph)
BAR_BUTTONS = (
    (10, "close", (-20, 3, -4, 19), "退出房间", "cross"),
    (28, "game", (-236, 1, -176, 21), "进入游戏", "play"),
    (29, "join", (-172, 1, -112, 21), "查找座位", "lens"),
    (30, "setting", (-300, 1, -240, 21), "房间设置", "gear"),
    (38, "coin", (-108, 1, -48, 21), "兑换游戏币", "coin"),
)

GLYPHS = {
    "cross": lambda x, y, w, h: abs(x - y) <= 1 or abs(x + y - (w - 1)) <= 1,
    "play": lambda x, y, w, h: 24 <= x <= 36 and abs(y - h // 2) <= (36 - x) // 2,
    "lens": lambda x, y, w, h: 6 <= (x - 28) ** 2 + (y - 8) ** 2 <= 16 or (abs(x - y - 23) <= 1 and 32 <= x <= 36),
    "gear": lambda x, y, w, h: 9 <= (x - 30) ** 2 + (y - 10) ** 2 <= 30,
    "coin": lambda x, y, w, h: (x - 30) ** 2 + (y - 10) ** 2 <= 36,
}
FACES = ((70, 130, 210), (95, 160, 235), (40, 95, 170))


def block(width, height, colour):
    return [[colour] * width for _ in range(height)]


def band(width):
    """The top band with a line at its foot."""
    return [[BAND_LINE if y >= 25 else BAND] * width for y in range(27)]


def frame_pictures():
    return {
        "roomtopleft.bmp": band(5), "roomtopmid.bmp": band(8), "roomtopright.bmp": band(5),
        "roombottomleft.bmp": block(5, 4, FOOT), "roombottommid.bmp": block(8, 4, FOOT),
        "roombottomright.bmp": block(5, 4, FOOT), "roommidleft.bmp": block(5, 8, SIDE),
        "roommidright.bmp": block(5, 8, SIDE), "roommid.bmp": block(8, 8, MIDDLE),
    }


def button(width, height, face, glyph):
    """A face with magenta corners and a white glyph."""
    draw = GLYPHS[glyph]
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            corner = (x in (0, width - 1)) and (y in (0, height - 1))
            row.append(MAGENTA if corner else WHITE if draw(x, y, width, height) else face)
        rows.append(row)
    return rows


def bar_control_units(folder):
    """Writes the bar's button pictures under folder/skin; the ControlUnit
    entries that name them."""
    units = []
    for unit, stem, (left, top, right, bottom), help_text, glyph in BAR_BUTTONS:
        names = []
        for suffix, face in zip(("n", "h", "p"), FACES):
            name = "roombar_%s_%s.bmp" % (stem, suffix)
            write(folder, os.path.join("skin", name), button(right - left, bottom - top, face, glyph))
            names.append(name)
        slots = "".join("<File%d>%s</File%d>" % (n, name, n) for n, name in enumerate(names, 1))
        units.append("<ControlUnit><ID>%d</ID><nImage>3</nImage><Left>%d</Left><Right>%d</Right><Top>%d</Top>"
                     "<Bottom>%d</Bottom>%s<Help>%s</Help><Move>0</Move></ControlUnit>\r\n"
                     % (unit, left, right, top, bottom, slots, help_text))
    return "".join(units)


def write_frame(folder):
    for name, pixels in frame_pictures().items():
        write(folder, os.path.join("skin", name), pixels)


def main(folder):
    write_frame(folder)
    units = bar_control_units(folder)
    with open(os.path.join(folder, "skin", "roombar.xml"), "wb") as f:
        f.write(('<?xml version="1.0" encoding="gb2312"?>\r\n<DlgConfig>\r\n%s</DlgConfig>\r\n' % units)
                .encode("gb2312"))


if __name__ == "__main__":
    main(sys.argv[1])
