#!/usr/bin/env python3
"""Writes the face strips of the face store's tests into the folder given:
face-strips/<row>/Pic/face.bmp beside a face.xml of four faces, one folder
a row of FaceStripTest.cpp.

The whole strips are four 20 x 20 cells (red, green, blue and yellow discs
on magenta) made by ImageMagick as a BMP, and converted by it to PNG, GIF
and JPEG, each kept under the strip's own name as users' skins do. The
others are cut from the BMPs or written from the format's layout: cut at
30 bytes (a strip saved with the small header), after the header and
inside the pixels; small headers that claim 100 and 16000 cells in 30
bytes;
strips whose few bytes hold a picture far larger than a face strip
(ImageMagick's PNG and run-length BMP of 8000 x 2000); cells of 65 pixels;
513 cells; and a whole strip followed by more bytes than a face strip needs
(a sparse file, so the fixture takes no room).
"""
import os
import struct
import subprocess
import sys
import tempfile

FACE_XML = ('<?xml version="1.0" encoding="gb2312"?>\r\n<Face>'
            '<Unit><Context>/wx</Context><Help>微笑</Help></Unit>'
            '<Unit><Context>/kk</Context><Help>哭</Help></Unit>'
            '<Unit><Context>/dy</Context><Help>得意</Help></Unit>'
            '<Unit><Context>/ab</Context><Context1>:)</Context1><Help>笑脸</Help></Unit>'
            '</Face>\r\n').encode("gb2312")
# Beyond the largest face strip's file (kMaxFaceStripFileBytes, 8 MiB).
LARGER_THAN_ANY_STRIP = 9 << 20


def convert(*args):
    subprocess.run(["convert", *args], check=True)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def claiming_bmp(width, height):
    """A 24-bit BMP of the small header claiming the size, in 30 bytes."""
    return b"BM" + struct.pack("<IHHIIHHHH", 30, 0, 0, 26, 12, width, height, 1, 24) + b"\xff" * 4


def main():
    top = os.path.join(sys.argv[1], "face-strips")
    with tempfile.TemporaryDirectory() as work:
        def made(name, *args, form=""):
            """What ImageMagick writes of the arguments, in the form (its
            prefix, as BMP3:) or by the name's suffix."""
            path = os.path.join(work, name)
            convert(*args, form + path)
            return read(path)

        discs = []
        for i, colour in enumerate(["red", "#28b43c", "blue", "#f0c814"]):
            x = 20 * i + 10
            discs += ["-fill", colour, "-draw", "circle %d,10 %d,1" % (x, x)]
        strip = os.path.join(work, "strip.ppm")
        convert("-size", "80x20", "xc:magenta", *discs, strip)
        bmp = made("strip.bmp", strip, "-type", "TrueColor", form="BMP3:")
        small_header = made("core.bmp", strip, "-type", "TrueColor", form="BMP2:")
        rows = {
            "bmp": bmp,
            "png": made("strip.png", strip, "-depth", "8"),
            "gif": made("strip.gif", strip),
            "jpeg": made("strip.jpg", strip, "-quality", "95"),
            "cut-at-30-bytes": small_header[:30],
            "cut-after-its-header": bmp[:54],
            "cut-inside-its-pixels": bmp[:len(bmp) // 2],
            "claiming-2000-by-20": claiming_bmp(2000, 20),
            "claiming-16000-by-1": claiming_bmp(16000, 1),
            "8000-by-2000-png": made("large.png", "-size", "8000x2000", "xc:magenta"),
            "8000-by-2000-run-lengths": made("large.bmp", "-size", "8000x2000", "xc:magenta", "-type", "Palette",
                                             "-compress", "RLE", form="BMP3:"),
            "cells-of-65-pixels": made("tall.bmp", "-size", "260x65", "xc:magenta", "-type", "TrueColor", form="BMP3:"),
            "513-cells": made("long.bmp", "-size", "%dx4" % (513 * 4), "xc:magenta", "-type", "TrueColor", form="BMP3:"),
        }
    for row, data in rows.items():
        folder = os.path.join(top, row, "Pic")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "face.bmp"), "wb") as f:
            f.write(data)
        with open(os.path.join(folder, "face.xml"), "wb") as f:
            f.write(FACE_XML)
    folder = os.path.join(top, "larger-than-any-strip", "Pic")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "face.bmp"), "wb") as f:
        f.write(rows["bmp"])
        f.truncate(LARGER_THAN_ANY_STRIP)
    with open(os.path.join(folder, "face.xml"), "wb") as f:
        f.write(FACE_XML)


if __name__ == "__main__":
    main()
