#!/usr/bin/env python3
"""Writes the GIF benchmark's two files into the folder given, made by
ImageMagick with fixed seeds: a 640 x 480 animation of 20 full frames
(one plasma picture rolled a little further each frame) and a large
photograph-like picture (2048 x 1536 plasma, softened)."""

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
os.remove(base)
