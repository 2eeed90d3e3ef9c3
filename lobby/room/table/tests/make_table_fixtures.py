#!/usr/bin/env python3
"""Writes the table view's fixtures into the folder given (the test
program's folder, which stands for the lobby's program folder):

  pic/ok.bmp, num.bmp, lock.bmp, pattern.bmp   the lobby's table pictures;
  pic/table/seat3.bmp                          a seat picture that no game
                                               folder holds;
  skin/scrollbar/                              the vertical scroll bar's
                                               bitmaps;
  games/<name>/vidudezo/                        one game folder per layout:
      HallConfig.xml (or HallConfig.plain.xml, which the tests' set-up tags),
      gametable1.bmp, gametable2.bmp and the seat pictures.

Layouts (GB2312): "table" four seats numbered 0-3 in a 200 x 170 cell,
chip name "筹码" and multiples 3, 1, 2; seats 0 and 2 have seated pictures,
seat 0 a self picture, seats 1 and 3 show the occupant's face. "wealth" and
"changed" are the same file to be tagged ("changed" gets one byte altered
after tagging). Hostile ones: "dotdot" and "drive" name pictures outside
the folders, "nohall" has no HallInfo, "comment" has a comment after the
second seat, "nochips" no RichGameConfig. "crowded" has as many seats as a
table takes, "overfull" one more.

With --corpus FOLDER the layouts are written there as fuzzing seeds instead;
with --alter FILE one byte of the file's body is changed. With --game FOLDER
one game folder of the "table" layout is written (the test portal's table
game): FOLDER/vidudezo/ with HallConfig.xml and HallConfig.plain.xml (the
portal tags the wealth room's copy), the pictures and rank.xml.
Pictures key transparency with magenta.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "ui", "tests"))
from make_skin_fixtures import MAGENTA, bmp_bytes  # noqa: E402
from make_list_fixtures import arrow, thumb, track  # noqa: E402


def shape(width, height, inside, colour, edge=None):
    """colour where inside(x, y), an optional darker edge one pixel wide
    around it, magenta elsewhere."""
    def pixel(x, y):
        if inside(x, y):
            if edge and not all(inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                return edge
            return colour
        return MAGENTA
    return [[pixel(x, y) for x in range(width)] for y in range(height)]


def ellipse(width, height, margin=0):
    cx, cy = (width - 1) / 2, (height - 1) / 2
    rx, ry = width / 2 - margin, height / 2 - margin
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def rounded(width, height, radius):
    def inside(x, y):
        if not (0 <= x < width and 0 <= y < height):
            return False
        dx = max(radius - x, 0, x - (width - 1 - radius))
        dy = max(radius - y, 0, y - (height - 1 - radius))
        return dx * dx + dy * dy <= radius * radius
    return inside


def chair(colour, edge):
    return shape(30, 30, rounded(30, 30, 6), colour, edge)


def person(colour, edge):
    """A head over shoulders."""
    head = ellipse(14, 14)
    def inside(x, y):
        if 8 <= x < 22 and 1 <= y < 15 and head(x - 8, y - 1):
            return True
        return 16 <= y < 30 and rounded(26, 16, 6)(x - 2, y - 16)
    return shape(30, 30, inside, colour, edge)


def check_mark():
    def inside(x, y):
        return (abs(y - (x + 5)) <= 1 and x < 5) or (abs(y - (14 - x)) <= 1 and 4 <= x < 13)
    return shape(14, 14, inside, (40, 200, 60))


def lock():
    def inside(x, y):
        body = 7 <= y < 18 and 1 <= x < 15
        bow = 1 <= y < 8 and 3 <= x < 13 and not (4 <= y and 6 <= x < 10)
        return body or bow
    return shape(16, 18, inside, (230, 190, 40), (120, 90, 10))


def plate():
    return shape(40, 18, rounded(40, 18, 5), (90, 60, 30), (50, 30, 10))


def pattern():
    return [[(58, 92, 136) if (x // 4 + y // 4) % 2 else (62, 98, 144) for x in range(16)] for y in range(16)]


def table(colour, edge):
    return shape(90, 70, ellipse(90, 70, 1), colour, edge)


# Seat places in the 200 x 170 cell: top, right, bottom, left. Names go
# beside the top and bottom seats and below the side seats.
SEATS = [
    dict(PosX=85, PosY=8, TextLeft=32, TextTop=8, TextRight=100, TextBottom=22, HandX=-14, HandY=9,
         image="seat0.bmp", SittingImage="sit0.bmp", SelfImage="self0.bmp"),
    dict(PosX=155, PosY=65, TextLeft=-15, TextTop=32, TextRight=45, TextBottom=46, HandX=-14, HandY=9,
         image="seat1.bmp", SittingImage="", SelfImage=""),
    dict(PosX=85, PosY=117, TextLeft=32, TextTop=8, TextRight=100, TextBottom=22, HandX=-14, HandY=9,
         image="seat2.bmp", SittingImage="sit2.bmp", SelfImage=""),
    dict(PosX=15, PosY=65, TextLeft=-15, TextTop=32, TextRight=45, TextBottom=46, HandX=32, HandY=9,
         image="seat3.bmp", SittingImage="", SelfImage=""),
]

NUMBER_ORDER = ["nID", "PosX", "PosY", "SelectPosX", "SelectPosY", "TextTop", "TextLeft", "TextBottom",
                "TextRight", "HideHand", "HandX", "HandY"]


def seat_item(number, seat, **changes):
    values = dict(seat, nID=number, SelectPosX=-1, SelectPosY=-1, HideHand=0)
    values.update(changes)
    numbers = "".join(f"<{name}>{values[name]}</{name}>" for name in NUMBER_ORDER)
    texts = "".join(f"<{name}>{values[name]}</{name}>" for name in ("image", "SittingImage", "SelfImage"))
    return f"  <SeatItem>{numbers}{texts}</SeatItem>\r\n"


def hall_config(chips=True, between_seats="", root="HallInfo", seat_count=len(SEATS), **seat_changes):
    seats = [seat_item(n, SEATS[n % len(SEATS)], **(seat_changes if n == 1 else {})) for n in range(seat_count)]
    seats.insert(2, between_seats)
    rich = ("  <RichGameConfig><ChipName>筹码</ChipName><SetHint>请选择本桌的注码</SetHint>"
            "<ChipMultiple><Value value=\"3\"/><Value value=\"1\"/><Value value=\"2\"/></ChipMultiple>"
            "</RichGameConfig>\r\n") if chips else ""
    text = ("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n"
            f"<{root}>\r\n{rich}"
            "  <RoomName>测试大厅</RoomName>\r\n  <TableWidth>200</TableWidth>\r\n  <TableHeight>170</TableHeight>\r\n"
            "  <SeatSize>32</SeatSize>\r\n  <TableLeft>55</TableLeft>\r\n  <TableTop>45</TableTop>\r\n"
            "  <HandImage>ok.bmp</HandImage>\r\n  <NumImage PosX=\"4\" PosY=\"150\">num.bmp</NumImage>\r\n"
            "  <LockImage>lock.bmp</LockImage>\r\n  <BackImage>pattern.bmp</BackImage>\r\n"
            + "".join(seats) + f"</{root}>\r\n")
    return text.encode("gb2312")


LAYOUTS = {
    "table": ("HallConfig.xml", hall_config()),
    "nochips": ("HallConfig.xml", hall_config(chips=False)),
    "comment": ("HallConfig.xml", hall_config(between_seats="  <!-- seats below are not read -->\r\n")),
    "nohall": ("HallConfig.xml", hall_config(root="TableInfo")),
    "dotdot": ("HallConfig.xml", hall_config(image="..\\x.bmp")),
    "drive": ("HallConfig.xml", hall_config(SittingImage="C:\\x.bmp")),
    "wealth": ("HallConfig.plain.xml", hall_config()),
    "changed": ("HallConfig.plain.xml", hall_config()),
}

# Tables of as many seats as a table takes (256), and one more: the four
# seats of "table" over and over.
CROWDED_LAYOUTS = {"crowded": 256, "overfull": 257}


def bare_seats(count):
    """A layout of nothing but empty seat items, for the fuzzing seeds."""
    return ("<HallInfo>" + "<SeatItem/>" * count + "</HallInfo>").encode("ascii")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as file:
        file.write(data)


def game_pictures():
    pictures = {
        "gametable1.bmp": table((30, 130, 70), (10, 80, 40)),
        "gametable2.bmp": table((190, 70, 50), (120, 30, 20)),
        "sit0.bmp": person((70, 120, 220), (30, 60, 140)),
        "self0.bmp": person((240, 200, 40), (150, 110, 10)),
        "sit2.bmp": person((170, 90, 200), (100, 40, 130)),
    }
    for n in range(3):  # seat3.bmp lies only in the program's pic\table\
        pictures[f"seat{n}.bmp"] = chair((150, 150, 160), (90, 90, 100))
    return pictures


def alter_one_byte(path):
    """Changes one byte of the layout's body, before its tag."""
    with open(path, "rb") as file:
        data = bytearray(file.read())
    at = data.index(b"<TableWidth>200") + len(b"<TableWidth>")
    data[at] = ord("3")
    write(path, bytes(data))


def write_game(folder, file_names=("HallConfig.xml",), layout=None):
    """One game's vidudezo folder: its pictures and the layout under each name."""
    folder = os.path.join(folder, "vidudezo")
    for picture, pixels in game_pictures().items():
        write(os.path.join(folder, picture), bmp_bytes(pixels))
    for file_name in file_names:
        write(os.path.join(folder, file_name), layout or hall_config())


def write_lobby_pictures(root):
    """The table pictures of the lobby's program folder."""
    write(os.path.join(root, "pic", "ok.bmp"), bmp_bytes(check_mark()))
    write(os.path.join(root, "pic", "num.bmp"), bmp_bytes(plate()))
    write(os.path.join(root, "pic", "lock.bmp"), bmp_bytes(lock()))
    write(os.path.join(root, "pic", "pattern.bmp"), bmp_bytes(pattern()))
    write(os.path.join(root, "pic", "table", "seat3.bmp"), bmp_bytes(chair((150, 150, 160), (90, 90, 100))))


def rank_file():
    """Level titles by score: up to 100, up to 1000, above."""
    items = '<rank name="新手" max_score="100"/><rank name="入门" max_score="1000"/><rank name="高手"/>'
    return ('<?xml version="1.0" encoding="gb2312"?>\r\n<ranks>%s</ranks>\r\n' % items).encode("gb2312")


def main(argv):
    if len(argv) == 3 and argv[1] == "--game":
        write_game(argv[2], ("HallConfig.xml", "HallConfig.plain.xml"))
        write(os.path.join(argv[2], "vidudezo", "rank.xml"), rank_file())
        return 0
    if len(argv) == 3 and argv[1] == "--alter":
        alter_one_byte(argv[2])
        return 0
    if len(argv) == 3 and argv[1] == "--corpus":
        for name, (file_name, data) in LAYOUTS.items():
            if file_name == "HallConfig.xml":
                write(os.path.join(argv[2], name + ".xml"), data)
        for name, count in CROWDED_LAYOUTS.items():
            write(os.path.join(argv[2], name + ".xml"), bare_seats(count))
        return 0
    root = argv[1]
    write_lobby_pictures(root)
    # The lobby's scroll bar, for the pictures.
    bars = os.path.join(root, "skin", "scrollbar")
    write(os.path.join(bars, "VertScrollBar.bmp"), bmp_bytes(track(True)))
    write(os.path.join(bars, "VertScrollBar2.bmp"), bmp_bytes(thumb(True)))
    write(os.path.join(bars, "turn_up.bmp"), bmp_bytes(arrow(True, "up")))
    write(os.path.join(bars, "turn_down.bmp"), bmp_bytes(arrow(True, "down")))
    for game, (file_name, data) in LAYOUTS.items():
        write_game(os.path.join(root, "games", game), (file_name,), data)
    for game, count in CROWDED_LAYOUTS.items():
        write_game(os.path.join(root, "games", game), layout=hall_config(seat_count=count))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
