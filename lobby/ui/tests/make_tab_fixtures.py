#!/usr/bin/env python3
"""Writes the bitmaps of the tab strips and the search bar into the skin
folder of the folder given (beside make_skin_fixtures.py's files):

  tabbutton*.bmp    two cells each, cell 0 the selected look (orange), cell 1
                    the normal look (blue); magenta at the outer corner pixel
                    of each cell. Both are dark enough for the near-white
                    captions the lobby writes on its tabs;
  tabnavigate.bmp   the strip's scroll buttons: four 10 x 12 cells;
  sousuo*.bmp       the search bar's frame pieces and button faces.
"""
import os
import sys

from make_skin_fixtures import MAGENTA, bmp_bytes

SELECTED = (184, 84, 12)
NORMAL = (50, 110, 190)
EDGE = (30, 60, 120)


def two_cells(cell_width, height, corner):
    """A selected and a normal cell side by side, edged, corner keyed."""
    rows = []
    for y in range(height):
        row = []
        for x in range(cell_width * 2):
            cx = x % cell_width
            colour = SELECTED if x < cell_width else NORMAL
            if corner(cx, y, cell_width, height):
                colour = MAGENTA
            elif cx == 0 or y == 0:
                colour = EDGE
            row.append(colour)
        rows.append(row)
    return rows


def solid(width, height, colour):
    return [[colour] * width for _ in range(height)]


def main():
    folder = os.path.join(sys.argv[1], "skin")
    os.makedirs(folder, exist_ok=True)
    never = lambda x, y, w, h: False
    pictures = {
        "tabbuttonup.bmp": two_cells(23, 8, lambda x, y, w, h: (x, y) == (0, 0)),
        "tabbuttondown.bmp": two_cells(23, 8, lambda x, y, w, h: (x, y) == (0, h - 1)),
        "tabbuttonMid.bmp": [[EDGE if x % 23 == 0 else (SELECTED if x < 23 else NORMAL) for x in range(46)]],
        "tabbuttonleft.bmp": two_cells(8, 23, lambda x, y, w, h: (x, y) == (0, 0)),
        "tabbuttonright.bmp": [[(EDGE if x % 8 == 7 else c) for x, c in enumerate(row)]
                               for row in two_cells(8, 23, never)],
        # One pixel column per cell.
        "tabbuttonMid_Horz.bmp": [[EDGE, EDGE]] + [[SELECTED, NORMAL] for _ in range(22)],
        "tabnavigate.bmp": [[(200, 200, 200) if (x // 10) % 2 == 0 else (255, 255, 255) for x in range(40)]
                            for _ in range(12)],
        "sousuozuo.bmp": [[MAGENTA if x + y < 3 else (90, 150, 220) for x in range(26)] for y in range(32)],
        "sousuozhong.bmp": solid(4, 32, (90, 150, 220)),
        "sousuoyou.bmp": [[MAGENTA if (63 - x) + y < 3 else (90, 150, 220) for x in range(64)] for y in range(32)],
        "sousuo1.bmp": solid(48, 18, (250, 190, 60)),
        "sousuo2.bmp": solid(48, 18, (240, 140, 30)),
    }
    for name, pixels in pictures.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(bmp_bytes(pixels))


if __name__ == "__main__":
    main()
