#!/usr/bin/env python3
"""Writes the seeds of the room packages' fuzz targets: into corpus/room_packages
one well-formed body per reader (the first byte picks it) and a few cut ones;
into corpus/game_updates the score, result, coin and balance updates."""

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
    write(folder, seeds)
    write(os.path.join(os.path.dirname(folder), "game_updates"), game_update_seeds())


def write(folder, seeds):
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def game_update_seeds():
    """The first byte picks the update: 0 score (73), 1 result (74), 2 coins
    (83), 3 balances (121)."""
    score = Writer(73).int(3).int(1).int(7).int(150).int(2).int(9).int(8).int(7).int(6)
    score_coins = Writer(73).int(3).int(1).int(7).int(150).int(2).int(9).int(8).int(7).int(6).int(1).int(7).int(900).int(5)
    result = Writer(74).int(3).int(1).int(7).string("胜").string("好").int(1).int(2).int(150).int(900).int(9).int(8)
    result.int(7).int(6).int(1).int(4).int(5)
    coins = Writer(83).int(2).int(2).int(7).int(900).int(5).int(8).int(100).int(-5)
    balances = Writer(121).int(2).int(7).int(900).int(9999).int(12)
    return {
        "score": b"\0" + body(score),
        "score-coins": b"\0" + body(score_coins),
        "result": b"\1" + body(result),
        "coins": b"\2" + body(coins),
        "coins-cut": b"\2" + body(coins)[:-3],
        "balances": b"\3" + body(balances),
    }


if __name__ == "__main__":
    main()
