#!/usr/bin/env python3
"""Runs the twin game under Wine and compares what it prints (code page 936)
with the kept lines (UTF-8) that both its 64-bit and its 32-bit build must
print.

    run_twin_game.py WINE GAME.exe EXPECTED.txt
"""
import subprocess
import sys


def main(wine, game, expected_path):
    run = subprocess.run([wine, game], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, timeout=120)
    printed = run.stdout.replace(b"\r\n", b"\n").decode("gb2312", errors="replace")
    with open(expected_path, encoding="utf-8") as expected_file:
        expected = expected_file.read()
    if run.returncode != 0 or printed != expected:
        print("exit code %d; printed:\n%sexpected:\n%s" % (run.returncode, printed, expected))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
