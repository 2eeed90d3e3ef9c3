#!/usr/bin/env python3
"""Writes the skin fixtures of the toolkit tests into the folder given: a
dialog skin (skin/dlgbk.xml, GB2312) and its 24-bit bitmaps, whose magenta
pixels mark what lies outside a skinned window or button.

The shapes are simple on purpose; the tests know them:
  tl.bmp / tr.bmp   top corners of the top band: magenta where the distance
                    to the outer corner (x + y) is below 5; tl.bmp also has
                    magenta at (10, 45), inside the scanned band, and at
                    (10, 55), below it;
  bl.bmp / br.bmp   bottom corners: magenta where the distance is below 4;
  ml.bmp            left strip with one magenta pixel (visible in a window);
  btn_*.bmp         push-button states, magenta where x + y < 3 at each
                    corner (the key shape of the ends);
  close_*.bmp       close-button states, magenta where x + y < 2.
"""
import os
import struct
import sys

MAGENTA = (255, 0, 255)
BAND = (40, 90, 160)
SIDE = (60, 110, 180)
BOTTOM = (40, 90, 160)
CENTRE = (235, 242, 250)
BUTTON_NORMAL = (30, 120, 200)
BUTTON_HOVER = (40, 170, 90)
BUTTON_PRESSED = (200, 60, 40)
CLOSE_NORMAL = (120, 120, 120)
CLOSE_HOVER = (200, 200, 60)
CLOSE_PRESSED = (220, 40, 40)


def picture(width, height, colour, magenta=lambda x, y: False):
    return [[MAGENTA if magenta(x, y) else colour for x in range(width)] for y in range(height)]


def corners(width, height, limit):
    """Magenta near each of the four corners."""
    def near(x, y):
        return min(x, width - 1 - x) + min(y, height - 1 - y) < limit
    return near


def bmp_bytes(pixels):
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) & ~3
    rows = b""
    for row in reversed(pixels):
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        rows += line + b"\0" * (stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(rows), 0, 0, 14 + len(header)) + header + rows


def colour_xml(name, rgb):
    r, g, b = rgb
    return f"<{name}><R>{r}</R><G>{g}</G><B>{b}</B></{name}>"


def bk_unit(tag, number, rect, file):
    left, top, right, bottom = rect
    return (f"<{tag}><ID>{number}</ID><OriginalLeft>{left}</OriginalLeft><OriginalRight>{right}</OriginalRight>"
            f"<OriginalTop>{top}</OriginalTop><OriginalBottom>{bottom}</OriginalBottom><File>{file}</File>"
            f"<Trans>1</Trans><Move>0</Move></{tag}>")


def control_unit(number, files, help_text):
    files_xml = "".join(f"<File{n}>{name}</File{n}>" for n, name in enumerate(files, 1))
    return (f"<ControlUnit><ID>{number}</ID><nImage>{len(files)}</nImage><Left>0</Left><Right>0</Right>"
            f"<Top>0</Top><Bottom>0</Bottom>{files_xml}<Help>{help_text}</Help><Move>0</Move></ControlUnit>")


def dialog_skin():
    full = 0x10000
    frame = [
        ("tl.bmp", (0, 0, 20, 60)), ("tm.bmp", (20, 0, -20, 60)), ("tr.bmp", (-20, 0, 0, 60)),
        ("ml.bmp", (0, 60, 10, -10)), ("mr.bmp", (-10, 60, 0, -10)),
        ("bl.bmp", (0, -10, 10, 0)), ("bm.bmp", (10, -10, -10, 0)), ("br.bmp", (-10, -10, 0, 0)),
    ]
    body = "".join(bk_unit("DlgBKUnit", i, rect, name) for i, (name, rect) in enumerate(frame, 1))
    body += control_unit(3, ["close_n.bmp", "close_h.bmp", "close_p.bmp"], "关闭")
    body += control_unit(4, ["btn_n.bmp", "btn_h.bmp", "btn_p.bmp"], "按钮")
    body += bk_unit("DlgCenterUnit", 1, (0, 0, 0, full), "centre.bmp")
    colours = (
        f"<EditText>{colour_xml('TextColor', (10, 20, 30))}{colour_xml('TextBorder', (90, 120, 160))}</EditText>"
        f"<StaticText>{colour_xml('TextColor', (20, 40, 90))}</StaticText>"
        f"<Rectangle>{colour_xml('RectColor', (1, 2, 3))}</Rectangle>"
        "<ComboBox>" + "".join(colour_xml(n, (4, 5, 6)) for n in
                               ("OuterBorderColor", "InnerBorderColor", "DropDownColor", "ButtonColor")) + "</ComboBox>"
        "<Dlg>" + "".join(colour_xml(n, (7, 8, 9)) for n in
                          ("BkgndColor", "FrameLineColor", "FrameBackColor", "FrameBottomLineColor",
                           "FrameBottomBackColor", "CaptionFontColor")) + "</Dlg>"
        "<Menu>" + "".join(colour_xml(n, (11, 12, 13)) for n in
                           ("MenuBk", "MenuSelBk", "Text", "SelText", "FrameLine")) + "</Menu>")
    return ('<?xml version="1.0" encoding="gb2312"?>\r\n<!-- 对话框皮肤 -->\r\n<DlgConfig>\r\n'
            f"<WidthNormal>820</WidthNormal><HeightNormal>600</HeightNormal>\r\n{colours}\r\n{body}\r\n"
            "</DlgConfig>\r\n")


def main():
    folder = os.path.join(sys.argv[1], "skin")
    os.makedirs(folder, exist_ok=True)
    pictures = {
        "tl.bmp": picture(20, 60, BAND, lambda x, y: x + y < 5 or (x, y) in ((10, 45), (10, 55))),
        "tm.bmp": picture(10, 60, BAND),
        "tr.bmp": picture(20, 60, BAND, lambda x, y: (19 - x) + y < 5),
        "ml.bmp": picture(10, 10, SIDE, lambda x, y: (x, y) == (5, 5)),
        "mr.bmp": picture(8, 7, SIDE),
        "bl.bmp": picture(10, 10, BOTTOM, lambda x, y: x + (9 - y) < 4),
        "bm.bmp": picture(10, 10, BOTTOM),
        "br.bmp": picture(10, 10, BOTTOM, lambda x, y: (9 - x) + (9 - y) < 4),
        "centre.bmp": picture(16, 16, CENTRE),
        "btn_n.bmp": picture(60, 24, BUTTON_NORMAL, corners(60, 24, 3)),
        "btn_h.bmp": picture(60, 24, BUTTON_HOVER, corners(60, 24, 3)),
        "btn_p.bmp": picture(60, 24, BUTTON_PRESSED, corners(60, 24, 3)),
        "close_n.bmp": picture(16, 16, CLOSE_NORMAL, corners(16, 16, 2)),
        "close_h.bmp": picture(16, 16, CLOSE_HOVER, corners(16, 16, 2)),
        "close_p.bmp": picture(16, 16, CLOSE_PRESSED, corners(16, 16, 2)),
    }
    for name, pixels in pictures.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(bmp_bytes(pixels))
    with open(os.path.join(folder, "dlgbk.xml"), "wb") as f:
        f.write(dialog_skin().encode("gb2312"))


if __name__ == "__main__":
    main()
