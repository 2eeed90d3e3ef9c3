#!/usr/bin/env python3
"""Writes the seeds of the room packages' fuzz targets: into corpus/room_packages
one well-formed body per reader (the first byte picks it) and a few cut ones;
into corpus/game_updates the score, result, coin and balance updates; into
corpus/room_props the prop packages."""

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
    write(os.path.join(os.path.dirname(folder), "room_props"), prop_seeds())
    write(os.path.join(os.path.dirname(folder), "chat_room_packages"), chat_room_seeds())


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


def owned(writer, code, kind, count, value):
    return writer.string("卡").string(code).byte(ord(kind)).int(count).int(value).byte(0)


def prop_seeds():
    """The first byte picks the package: 0 records (601), 1 gain (602), 2 add
    (603), 3 use on users (604), 4 remove (606), 5 use result (608), 6 spend
    result (609), 7 gain result (612), 8 list (610)."""
    record = Writer(601).int(1).string("a").string("b").string("c").byte(1).int(1).int(2).int(3).int(4)
    record.byte(ord("T")).int(5).int(6).byte(1).byte(2).byte(3).byte(4).string("d")
    gain = Writer(602).byte(0).int(500).int(70).int(1).string("卡").string("g").byte(ord("T")).int(2).int(0)
    gain.byte(9).byte(4)
    add = owned(owned(Writer(603).int(2), "m", "M", 5, 30), "hallffql", "T", 5, 0)
    use = Writer(604).byte(0).string("hallffql").int(1).int(2).int(7).int(1).int(99)
    remove = Writer(606).int(2).string("m").int(40).string("hallffql").int(1)
    use_result = owned(Writer(608).byte(0).int(0).int(1), "hallffql", "T", 9, 0)
    spend = Writer(609).byte(0).int(1).string("m").int(3)
    gain_result = Writer(612).byte(1).int(1).string("卡").string("g").byte(ord("M")).int(2).int(8).byte(0).byte(1)
    listed = owned(owned(Writer(610).int(2), "b", "T", 4, 0), "b", "T", 6, 0)
    return {
        "records": b"\0" + body(record),
        "gain": b"\1" + body(gain),
        "add": b"\2" + body(add),
        "use": b"\3" + body(use),
        "remove": b"\4" + body(remove),
        "use-result": b"\5" + body(use_result),
        "spend-result": b"\6" + body(spend),
        "gain-result": b"\7" + body(gain_result),
        "list": b"\x08" + body(listed),
        "add-cut": b"\2" + body(add)[:-3],
    }


def chat_room_seeds():
    """The first byte picks the package: 0 entered (9), 1 microphone (125), 2
    create answer (129), 3 member left (131), 4 join answer (134), 5 table
    invitation (111), 6 chat-room invitation (113), 7 an answer (112)."""
    entered = Writer(9).int(17).string("语音群").byte(1).int(7).int(2).int(7).int(8).int(1).int(7)
    return {
        "entered": b"\0" + body(entered),
        "entered-cut": b"\0" + body(entered)[:-6],
        "mic": b"\1" + body(Writer(125).int(17).int(7).byte(1)),
        "created": b"\2" + body(Writer(129).byte(0).int(17).int(7).string("我的群").byte(0).byte(1)),
        "create-failed": b"\2" + body(Writer(129).byte(1).string("大群")),
        "left": b"\3" + body(Writer(131).int(17).int(8).byte(1).int(7).int(1)),
        "joined": b"\4" + body(Writer(134).byte(0).int(17).int(8).int(7).int(2)),
        "join-refused": b"\4" + body(Writer(134).byte(3).int(17)),
        "table-invite": b"\5" + body(Writer(111).int(7).short(0).string("12")),
        "group-invite": b"\6" + body(Writer(113).int(7).int(17).string("闲聊").string("").byte(1)),
        "answer": b"\7" + body(Writer(112).int(8).byte(1)),
    }


if __name__ == "__main__":
    main()
