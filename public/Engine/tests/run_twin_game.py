#!/usr/bin/env python3
"""Runs the twin game under Wine and compares what it prints (code page 936)
with the kept lines (UTF-8) that both its 64-bit and its 32-bit build must
print. The game is kept (tests/portal/peer_keeper.py): it ends with this
runner, whatever ends the runner.

    run_twin_game.py WINE GAME.exe EXPECTED.txt
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tests", "portal"))

from peer_keeper import output_of_kept  # noqa: E402

RUN_SECONDS = 120


def main(wine, game, expected_path):
    status, output = output_of_kept([wine, game], RUN_SECONDS)
    printed = output.replace(b"\r\n", b"\n").decode("gb2312", errors="replace")
    with open(expected_path, encoding="utf-8") as expected_file:
        expected = expected_file.read()
    if status is None:
        print("the game ran longer than %d s; printed:\n%s" % (RUN_SECONDS, printed))
        return 1
    if status != 0 or printed != expected:
        print("exit code %d; printed:\n%sexpected:\n%s" % (status, printed, expected))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
