#!/usr/bin/env python3
"""Writes the fixtures of the list, tree, rich edit and face tests into the
folder given (the test programs' folder, their program folder):

  skin/scrollbar/*.bmp   the eight scroll bar pictures in the layout the bar
                         expects; each piece in its own colour so a picture
                         of a bar shows which piece was drawn where, magenta
                         around the arrows and thumb caps;
  skin/listtopmid.bmp    the list header background (a blue gradient);
  Pic/face.bmp, face.xml four 20 x 20 faces (red, green, blue, yellow
                         discs on magenta) with codes /wx, /kk, /dy and
                         "/ab" with the second code ":)"; face.xml in GB2312;
  Pic/History.gif        the rich edit's menu icons (a BMP inside; the
                         picture decoder reads it by its content).
"""
import os
import struct
import sys

MAGENTA = (255, 0, 255)


def bmp_bytes(pixels):
    height = len(pixels)
    width = len(pixels[0])
    stride = (width * 3 + 3) & ~3
    rows = b""
    for row in reversed(pixels):
        line = b"".join(struct.pack("BBB", b, g, r) for (r, g, b) in row)
        rows += line + b"\0" * (stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return header + info + rows


def write(folder, name, pixels):
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(bmp_bytes(pixels))


def track(vertical):
    """16 x 120: caps (rows 0-6, 113-119) dark, body rows 7-98 light."""
    def colour(along):
        if along < 7 or along >= 113:
            return (60, 90, 140)
        return (200, 215, 235) if along < 99 else (255, 0, 0)
    if vertical:
        return [[colour(y) for x in range(16)] for y in range(120)]
    return [[colour(x) for x in range(120)] for y in range(16)]


def thumb(vertical):
    """Three 16 x 60 cells: normal, hover, pressed."""
    cells = [(90, 140, 210), (110, 170, 240), (40, 80, 150)]
    def colour(cell, along, across):
        if (along < 7 or along >= 53) and (across in (0, 15)):
            return MAGENTA
        return cells[cell]
    if vertical:
        return [[colour(x // 16, y, x % 16) for x in range(48)] for y in range(60)]
    return [[colour(y // 16, x, y % 16) for x in range(60)] for y in range(48)]


def arrow(vertical, pointing):
    """Three 16 x 16 cells with a triangle; magenta around it."""
    cells = [(70, 110, 170), (90, 150, 230), (30, 60, 120)]
    def colour(cell, x, y):
        if pointing == "up":
            inside = y >= 4 and y <= 11 and abs(x - 8) <= (y - 4)
        elif pointing == "down":
            inside = y >= 4 and y <= 11 and abs(x - 8) <= (11 - y)
        elif pointing == "left":
            inside = x >= 4 and x <= 11 and abs(y - 8) <= (x - 4)
        else:
            inside = x >= 4 and x <= 11 and abs(y - 8) <= (11 - x)
        return cells[cell] if inside else MAGENTA
    if vertical:
        return [[colour(x // 16, x % 16, y) for x in range(48)] for y in range(16)]
    return [[colour(y // 16, x, y % 16) for x in range(16)] for y in range(48)]


def face_strip():
    colours = [(230, 40, 40), (40, 180, 60), (40, 80, 230), (240, 200, 20)]
    pixels = []
    for y in range(20):
        row = []
        for i, c in enumerate(colours):
            for x in range(20):
                row.append(c if (x - 9.5) ** 2 + (y - 9.5) ** 2 < 81 else MAGENTA)
        pixels.append(row)
    return pixels


def icons():
    colours = [(200, 60, 60), (60, 160, 60), (60, 60, 200), (200, 160, 40)]
    return [[colours[x // 16] if 2 < x % 16 < 13 and 2 < y < 13 else MAGENTA for x in range(64)] for y in range(16)]


def main():
    folder = sys.argv[1]
    write(folder, "skin/scrollbar/VertScrollBar.bmp", track(True))
    write(folder, "skin/scrollbar/HorzScrollBar.bmp", track(False))
    write(folder, "skin/scrollbar/VertScrollBar2.bmp", thumb(True))
    write(folder, "skin/scrollbar/HorzScrollBar2.bmp", thumb(False))
    write(folder, "skin/scrollbar/turn_up.bmp", arrow(True, "up"))
    write(folder, "skin/scrollbar/turn_down.bmp", arrow(True, "down"))
    write(folder, "skin/scrollbar/turn_left.bmp", arrow(False, "left"))
    write(folder, "skin/scrollbar/turn_right.bmp", arrow(False, "right"))
    write(folder, "skin/listtopmid.bmp", [[(40 + y * 6, 80 + y * 5, 160 + y * 3) for x in range(8)] for y in range(22)])
    write(folder, "Pic/face.bmp", face_strip())
    write(folder, "Pic/History.gif", icons())
    units = [("/wx", None, "微笑"), ("/kk", None, "哭"), ("/dy", None, "得意"), ("/ab", ":)", "笑脸")]
    body = "".join(
        "<Unit><Context>%s</Context>%s<Help>%s</Help></Unit>" % (c, "<Context1>%s</Context1>" % c2 if c2 else "", h)
        for c, c2, h in units)
    text = '<?xml version="1.0" encoding="gb2312"?>\r\n<Face>%s</Face>\r\n' % body
    with open(os.path.join(folder, "Pic", "face.xml"), "wb") as f:
        f.write(text.encode("gb2312"))


if __name__ == "__main__":
    main()
