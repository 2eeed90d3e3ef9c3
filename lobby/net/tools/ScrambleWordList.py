#!/usr/bin/env python3
"""Turns the forbidden-word list (UTF-8, one word a line) into the scrambled
GB2312 block that the lobby carries as its resource 166 of type "Other".

The per-byte transformation matches ScrambleWordByte in ForbiddenWordList.cpp.
"""
import sys

SCRAMBLE_MASK = 0x6B


def scramble_byte(b):
    return (((b << 3) | (b >> 5)) & 0xFF) ^ SCRAMBLE_MASK


def main(source, target):
    with open(source, encoding="utf-8") as f:
        words = [line.strip() for line in f]
    lines = []
    for number, word in enumerate(words, 1):
        if not word:
            continue
        try:
            lines.append(word.encode("gb2312").lower())
        except UnicodeEncodeError:
            sys.exit(f"{source}:{number}: {word!r} is not GB2312 text")
    block = b"\n".join(lines)
    with open(target, "wb") as f:
        f.write(bytes(scramble_byte(b) for b in block))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: ScrambleWordList.py WORDS.txt OUTPUT.bin")
    main(sys.argv[1], sys.argv[2])
