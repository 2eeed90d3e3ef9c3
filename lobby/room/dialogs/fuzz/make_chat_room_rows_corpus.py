#!/usr/bin/env python3
"""Writes the seed bodies of the chat-room list reader's fuzz target: whole
lists, an empty one, and lists cut inside a row, into the given folder."""
import struct
import sys
from pathlib import Path


def row(room_id, name, admin, members, voice, password):
    encoded = name.encode("gb2312")
    return (struct.pack("<ih", room_id, len(encoded)) + encoded +
            struct.pack("<iiBB", admin, members, voice, password))


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    rows = [row(1, "大厅闲聊", 7, 3, 1, 0), row(2, "斗地主高手", 1234, 12, 0, 1), row(3, "语音房", 56, 1, 1, 1)]
    whole = struct.pack("<i", len(rows)) + b"".join(rows)
    seeds = {
        "three_rows.bin": whole,
        "empty.bin": struct.pack("<i", 0),
        "cut_in_third_row.bin": whole[: len(whole) - 5],
        "count_too_big.bin": struct.pack("<i", 0x7FFFFFFF) + rows[0],
        "negative_name_length.bin": struct.pack("<iih", 1, 9, -3),
    }
    for name, body in seeds.items():
        (folder / name).write_bytes(body)


if __name__ == "__main__":
    main()
