#!/usr/bin/env python3
"""Writes the chat input bar's pictures and skin into the folder given (the
test program's folder, its program folder):

  skin/chatbottom*.bmp   the bar's background: a 26-pixel band in blues;
  skin/chatbar.xml       ControlUnits 5, 6, 7, 8, 39 and 40 (send, faces,
                         font, phrases, service, search) with three state
                         pictures each: rounded blocks, darker when hovered
                         and pressed, magenta at the corners.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "ui", "tests"))
from make_list_fixtures import write  # noqa: E402

MAGENTA = (255, 0, 255)
BUTTONS = {5: ("send", 36), 6: ("faces", 18), 7: ("font", 18), 8: ("phrases", 18), 39: ("service", 30),
           40: ("search", 36)}
STATES = {"n": (70, 130, 210), "h": (50, 110, 190), "p": (30, 80, 160)}


def band(width, top, bottom):
    return [[tuple(top[c] + (bottom[c] - top[c]) * y // 25 for c in range(3))] * width for y in range(26)]


def button(width, colour):
    rows = []
    for y in range(16):
        row = []
        for x in range(width):
            corner = (x in (0, width - 1)) and (y in (0, 15))
            row.append(MAGENTA if corner else colour)
        rows.append(row)
    return rows


def main(folder):
    write(folder, os.path.join("skin", "chatbottomleft.bmp"), band(6, (200, 220, 245), (150, 180, 225)))
    write(folder, os.path.join("skin", "chatbottommid.bmp"), band(8, (215, 230, 250), (170, 195, 235)))
    write(folder, os.path.join("skin", "chatbottomright.bmp"), band(6, (200, 220, 245), (150, 180, 225)))
    units = []
    for number, (name, width) in BUTTONS.items():
        files = ""
        for slot, (state, colour) in enumerate(STATES.items(), 1):
            file = f"bar_{name}_{state}.bmp"
            write(folder, os.path.join("skin", file), button(width, colour))
            files += f"<File{slot}>{file}</File{slot}>"
        units.append(f"<ControlUnit><ID>{number}</ID><nImage>3</nImage><Left>0</Left><Top>0</Top>"
                     f"<Right>{width}</Right><Bottom>16</Bottom>{files}<Help>{name}</Help><Move>0</Move>"
                     "</ControlUnit>")
    text = ('<?xml version="1.0" encoding="gb2312"?>\r\n<DlgConfig>\r\n' + "\r\n".join(units) +
            "\r\n</DlgConfig>\r\n")
    with open(os.path.join(folder, "skin", "chatbar.xml"), "w", encoding="gb2312", newline="") as file:
        file.write(text)


if __name__ == "__main__":
    main(sys.argv[1])
