#!/usr/bin/env python3
"""Writes the fixtures of the widget tests into the folder given: the
widgets' sounds wav/MsgType.wav, MsgBack.wav, MsgBell.wav and click.WAV,
short tones made by sox; and anim.gif, made by ImageMagick: an 8 x 6 red
first frame, then a 4 x 2 blue frame at (2, 2) drawn over it, then a 2 x 2
green one at (6, 4), each with a delay field of 10; no disposal, so frames
build up. anim.gif is written last."""
import os
import subprocess
import sys
import tempfile


def ppm(path, width, height, rgb):
    with open(path, "wb") as f:
        f.write(b"P6 %d %d 255\n" % (width, height) + bytes(rgb) * (width * height))


def main(out):
    os.makedirs(os.path.join(out, "wav"), exist_ok=True)
    for name, pitch in (("MsgType.wav", 440), ("MsgBack.wav", 550), ("MsgBell.wav", 660), ("click.WAV", 770)):
        subprocess.run(["sox", "-n", "-r", "11025", "-b", "16", "-c", "1", os.path.join(out, "wav", name),
                        "synth", "0.05", "sine", str(pitch)], check=True)
    with tempfile.TemporaryDirectory() as tmp:
        red, blue, green = (os.path.join(tmp, n + ".ppm") for n in ("red", "blue", "green"))
        ppm(red, 8, 6, (255, 0, 0))
        ppm(blue, 4, 2, (0, 0, 255))
        ppm(green, 2, 2, (0, 255, 0))
        subprocess.run(["convert", "-dispose", "None", "-delay", "10", "-page", "8x6+0+0", red, "-page", "8x6+2+2", blue,
                        "-page", "8x6+6+4", green, "+map",
                        os.path.join(out, "anim.gif")], check=True)


if __name__ == "__main__":
    main(sys.argv[1])
