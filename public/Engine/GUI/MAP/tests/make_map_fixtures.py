#!/usr/bin/env python3
"""Writes the map files of the map view tests into the folder given. A map
file is 44 zero bytes of header, then one byte per cell, row 0 first and
within a row column 0 first.

- field.map: 40 x 30 cells, cell (c, r) = (r * 40 + c) % 251, then 20 bytes
  of 0xEE that lie beyond the grid;
- short.map: only 100 cells, each 1;
- huge.map: 60 bytes, 16 cells of 2, for a record that claims 2^30 cells;
- wide.map: 100 x 75 cells, all walkable;
- scene.map: 50 x 35 cells, all walkable but a wall along row 30 from
  column 10 to 39;
- LongNameMap_LongNameMap_LongNameX.map: a 33-character name, 10 x 10 cells
  of 3 (written last)."""
import os
import sys

HEADER = bytes(44)


def write(folder, name, cells, tail=b""):
    with open(os.path.join(folder, name + ".map"), "wb") as f:
        f.write(HEADER + bytes(cells) + tail)


def main(out):
    os.makedirs(out, exist_ok=True)
    write(out, "field", [(r * 40 + c) % 251 for r in range(30) for c in range(40)], b"\xee" * 20)
    write(out, "short", [1] * 100)
    write(out, "huge", [2] * 16)
    write(out, "wide", [0] * (100 * 75))
    write(out, "scene", [1 if r == 30 and 10 <= c < 40 else 0 for r in range(35) for c in range(50)])
    long_name = "LongNameMap_LongNameMap_LongName"[:32] + "X"
    assert len(long_name) == 33
    write(out, long_name, [3] * 100)


if __name__ == "__main__":
    main(sys.argv[1])
