#!/usr/bin/env python3
"""Writes the seeds of the room packages' fuzz target into corpus/room_packages:
one well-formed body per reader (the first byte picks it) and a few cut ones."""

import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "tests", "portal"))
from lumo_wire import Writer  # noqa: E402


def body(writer):
    return writer.package()[9:]


def user(writer, user_id, nickname):
    writer.int(user_id).int(1000).int(2).short(2).string(nickname).string("user%d" % user_id)
    writer.int(0).int(1).int(-1).int(0).int(0)
    writer.int(150).int(3).int(2).int(1).int(0).int(20).int(1).int(0).short(-1).short(-1).string("").string("")
    return writer


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "room_packages")
    os.makedirs(folder, exist_ok=True)
    users = Writer(6).int(2)
    user(users, 7, "小明")
    user(users, 8, "张" * 140)
    single = user(Writer(6).int(0), 9, "李四")
    seeds = {
        "user-list": b"\0" + body(users),
        "user-single": b"\0" + body(single),
        "user-cut": b"\0" + body(users)[:-7],
        "room-chat": b"\1" + body(Writer(27).int(2).byte(0).int(0).string("大家好/wx").int(180).byte(0).byte(0).byte(160)),
        "group-chat": b"\2" + body(Writer(28).int(2).byte(0).int(0).string("你好").int(240).byte(9).byte(9).byte(9).int(17)),
        "room-options": b"\3" + body(Writer(105).byte(1).int(50).int(0).int(1).int(180)),
        "notice-older-halls": b"\4" + body(Writer(500).int(101).int(0).int(2).string("您的大厅版本低于6")),
        "negative-string": b"\4" + struct.pack("<iiih", 103, 0, 1, -5),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
