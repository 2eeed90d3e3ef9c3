#!/usr/bin/env python3
"""Writes the GIF benchmark's three files into the folder given, made by
ImageMagick with fixed seeds: a 640 x 480 animation of 20 full frames
(one plasma picture rolled a little further each frame), a large
photograph-like picture (2048 x 1536 plasma, softened) and 1024 x 768 of
random noise in 256 colours, which LZW cannot shrink."""

import os
import subprocess
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
base = os.path.join(out, "base.png")
subprocess.run(["convert", "-seed", "5", "-size", "640x480", "plasma:", base], check=True)
frames = []
for i in range(20):
    frames += ["(", base, "-roll", "+%d+%d" % (32 * i, 24 * i), ")"]
subprocess.run(["convert", "-delay", "5", *frames, os.path.join(out, "animation.gif")], check=True)
subprocess.run(["convert", "-seed", "9", "-size", "2048x1536", "plasma:", "-blur", "0x2",
                os.path.join(out, "photo.gif")], check=True)
subprocess.run(["convert", "-seed", "7", "-size", "1024x768", "xc:gray", "+noise", "Random",
                os.path.join(out, "noise.gif")], check=True)
os.remove(base)
