#!/usr/bin/env python3
"""Writes the fixtures of the game tree's window test into the folder given
(the test program's folder, its program folder):

  gametree.xml            a tree file in GB2312: two categories with games and
                          rooms, a game still to install, a coloured game, a
                          web page and a room missing from the counts;
  Pic/game.bmp            the tree's six 16 x 16 pictures on magenta: room
                          (green disc), group (yellow folder), area (blue
                          square), not installed (grey box), "我的游戏" (red
                          disc) and category (orange bar);
  Pic/gameicons/xiangqi.bmp, Pic/gameicons/3.bmp
                          two game icons: a red disc and a purple diamond.
"""
import os
import sys

# The toolkit's fixture script holds the BMP writer.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "ui", "tests"))
from make_skin_fixtures import MAGENTA, bmp_bytes  # noqa: E402

SIZE = 16

TREE = """<?xml version="1.0" encoding="gb2312"?>
<gamelist id="1" text="Lumo游戏" mycode="7">
 <grouptype id="10" text="棋牌游戏" catalog="2">
  <gametype id="100" text="中国象棋" name="xiangqi" max_players="100">
   <game id="1001" text="新手一区" ip="127.0.0.1" port="4000"/>
   <game id="1002" text="高手二区" ip="127.0.0.1" port="4001"/>
   <game id="1003" text="不在列表" ip="127.0.0.1" port="4002"/>
  </gametype>
  <gametype id="101" text="围棋" name="weiqi" img="3" R="219" G="76" B="0"/>
 </grouptype>
 <grouptype id="11" text="休闲游戏" catalog="3">
  <gametype id="110" text="连连看" name="llk" max_players="50">
   <game id="1101" text="欢乐场" ip="127.0.0.1" port="4100"/>
  </gametype>
  <item id="20" text="游戏新闻" url="http://news.test/"/>
 </grouptype>
</gamelist>
"""


def write_bytes(folder, name, data):
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def disc(colour):
    return lambda x, y: colour if (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 36 else MAGENTA


def box(colour, left, top, right, bottom):
    return lambda x, y: colour if left <= x <= right and top <= y <= bottom else MAGENTA


def diamond(colour):
    return lambda x, y: colour if abs(x - 7.5) + abs(y - 7.5) <= 7 else MAGENTA


def cell(shape):
    return [[shape(x, y) for x in range(SIZE)] for y in range(SIZE)]


def strip(shapes):
    cells = [cell(shape) for shape in shapes]
    return [sum((c[y] for c in cells), []) for y in range(SIZE)]


def main(folder):
    write_bytes(folder, "gametree.xml", TREE.replace("\n", "\r\n").encode("gb2312"))
    shapes = [
        disc((40, 170, 60)),                      # room
        box((235, 190, 40), 1, 4, 14, 13),        # group
        box((50, 100, 210), 2, 2, 13, 13),        # area
        box((150, 150, 150), 3, 3, 12, 12),       # not installed
        disc((220, 40, 60)),                      # My Games
        box((240, 140, 30), 1, 6, 14, 9),         # category
    ]
    write_bytes(folder, "Pic/game.bmp", bmp_bytes(strip(shapes)))
    write_bytes(folder, "Pic/gameicons/xiangqi.bmp", bmp_bytes(cell(disc((200, 0, 0)))))
    write_bytes(folder, "Pic/gameicons/3.bmp", bmp_bytes(cell(diamond((130, 40, 170)))))


if __name__ == "__main__":
    main(sys.argv[1])
