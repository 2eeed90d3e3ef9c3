#!/usr/bin/env python3
"""Writes the image fixtures of the engine's image tests into the folder
given: BMP, PSD and GIF files made by ImageMagick and giflib's gifbuild
from pictures with known pixels, their raw RGB dumps, and damaged or
hostile files written byte by byte from the formats' layouts.

With --corpus FOLDER it writes the fuzz seeds instead: one folder per
reader (bmp, packed, psd, dle, gif) of small files."""

import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile


def convert(*args):
    subprocess.run(["convert", *args], check=True)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def ppm(width, height, rgb):
    return b"P6 %d %d 255\n" % (width, height) + bytes(rgb)


def pam_rgba(width, height, rgba):
    return (b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" % (width, height)
            + bytes(rgba))


def noise_rgb(rng, width, height, magenta_every=0):
    out = bytearray()
    for i in range(width * height):
        if magenta_every and i % magenta_every == 0:
            out += b"\xff\x00\xff"
        else:
            out += bytes(rng.randrange(256) for _ in range(3))
    return out


def bmp24(width, height, rgb_top_down):
    """A bottom-up 24-bit BMP written from the layout."""
    stride = (3 * width + 3) & ~3
    rows = b""
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            r, g, b = rgb_top_down[3 * (y * width + x):3 * (y * width + x) + 3]
            row += bytes([b, g, r])
        rows += bytes(row) + b"\0" * (stride - 3 * width)
    header = b"BM" + struct.pack("<IHHI", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, 0, 0, 0, 0, 0)
    return header + info + rows


def packed(width, height, words):
    return struct.pack("<HH", width, height) + struct.pack("<%dH" % len(words), *words)


def dle(width, height, rows):
    """rows: None for an empty row, or a list of (x, pixels, transparency)."""
    out = struct.pack("<HH", width, height)
    for row in rows:
        if row is None:
            out += struct.pack("<H", 0xFFFF)
            continue
        body = b""
        for x, pixels, ts in row:
            body += struct.pack("<HH", x, len(pixels)) + struct.pack("<%dH" % len(pixels), *pixels) + bytes(ts)
        body += struct.pack("<H", 0xFEFE)
        out += struct.pack("<H", len(body)) + body
    return out


def gif_by_hand(version=b"89a", first_codes=None, image=True, trailer=True):
    """A 4 by 2 GIF with a 4-colour global table and one image whose LZW
    data is the codes given (3-bit codes, minimum code size 2)."""
    out = b"GIF" + version + struct.pack("<HHBBB", 4, 2, 0x81, 0, 0)
    out += bytes([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255])
    if image:
        codes = first_codes if first_codes is not None else [4, 0, 1, 2, 3, 5]
        bits, nbits, data = 0, 0, bytearray()
        for c in codes:
            bits |= c << nbits
            nbits += 3
            while nbits >= 8:
                data.append(bits & 0xFF)
                bits >>= 8
                nbits -= 8
        if nbits:
            data.append(bits & 0xFF)
        out += b"\x2c" + struct.pack("<HHHHB", 0, 0, 4, 2, 0) + b"\x02" + bytes([len(data)]) + bytes(data) + b"\x00"
    if trailer:
        out += b"\x3b"
    return out


CONTROL_GIF = """screen width 6
screen height 4
screen colors 8
screen background 0
pixel aspect byte 0

screen map
\trgb 000 000 000 is 0
\trgb 255 000 000 is 1
\trgb 000 255 000 is 2
\trgb 000 000 255 is 3
\trgb 255 255 000 is 4
\trgb 255 000 255 is 5
\trgb 000 255 255 is 6
\trgb 255 255 255 is 7
end

graphics control
\tdisposal mode 1
\tuser input flag off
\tdelay 10
\ttransparent index 5
end

image # 1
image left 0
image top 0
image bits 6 by 4
012345
123456
234567
555555

image # 2
image left 1
image top 1
image bits 3 by 2
777
000
"""


def gifbuild_text(screen, images, colours=4):
    """gifbuild's description of a GIF: a screen (width, height), a global
    table of grey levels named by the hex digits, and images given as
    (left, top, width, height, interlaced, rows of digit strings)."""
    text = "screen width %d\nscreen height %d\nscreen colors %d\nscreen background 0\n" % (*screen, colours)
    text += "pixel aspect byte 0\n\nscreen map\n"
    for i in range(colours):
        grey = i * 255 // (colours - 1)
        text += "\trgb %03d %03d %03d is %x\n" % (grey, grey, grey, i)
    text += "end\n"
    for n, (left, top, width, height, interlaced, rows) in enumerate(images, 1):
        text += "\nimage # %d\nimage left %d\nimage top %d\n" % (n, left, top)
        if interlaced:
            text += "image interlaced\n"
        text += "image bits %d by %d\n" % (width, height) + "".join(row + "\n" for row in rows)
    return text


def gifbuild(text, path):
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as description, open(path, "wb") as f:
        description.write(text)
        description.flush()
        subprocess.run(["gifbuild", description.name], stdout=f, check=True)


# The indices of the largest frames gifbuild writes (4 colours).
def long_line_index(i):
    return (i % 7 + i // 5) % 4


def make_fixtures(out):
    rng = random.Random(24)
    work = tempfile.mkdtemp()
    try:
        def tmp(name):
            return os.path.join(work, name)

        def dump_rgb(image, name):
            convert(image, "-depth", "8", "rgb:" + os.path.join(out, name))

        # BMP: odd widths (row padding) with magenta, made by ImageMagick.
        for name, (w, h) in {"w3": (3, 2), "w37": (37, 23), "w5": (5, 4)}.items():
            write(tmp(name + ".ppm"), ppm(w, h, noise_rgb(rng, w, h, magenta_every=4)))
            convert(tmp(name + ".ppm"), "-type", "TrueColor", "BMP3:" + os.path.join(out, name + ".bmp"))
            dump_rgb(os.path.join(out, name + ".bmp"), name + ".rgb")
        # Transparency companions: one of the size, one too small.
        write(tmp("a37.ppm"), ppm(37, 23, noise_rgb(rng, 37, 23)))
        convert(tmp("a37.ppm"), "-type", "TrueColor", "BMP3:" + os.path.join(out, "a_w37.bmp"))
        dump_rgb(os.path.join(out, "a_w37.bmp"), "a_w37.rgb")
        write(tmp("a5.ppm"), ppm(4, 4, noise_rgb(rng, 4, 4)))
        convert(tmp("a5.ppm"), "-type", "TrueColor", "BMP3:" + os.path.join(out, "a_w5.bmp"))
        # Not 24-bit, cut short, and a header that claims a huge image.
        convert(tmp("w3.ppm"), "-type", "Palette", "BMP3:" + os.path.join(out, "pal8.bmp"))
        w37 = open(os.path.join(out, "w37.bmp"), "rb").read()
        write(os.path.join(out, "short.bmp"), w37[:len(w37) // 2])
        write(os.path.join(out, "huge.bmp"), w37[:18] + struct.pack("<ii", 0x7FFFFFFF, 0x7FFFFFFF) + w37[26:])
        # For AddBmpToPack and PartitionBmp: magenta, equal runs, a wide image.
        M, A, B = (255, 0, 255), (10, 200, 30), (250, 250, 250)
        rows = [M * 2 + A * 5 + B, A * 5 + M + B * 2, M * 8, M * 8, B + A + B + M * 2 + A * 3, M * 8]
        write(os.path.join(out, "runs.bmp"), bmp24(8, 6, b"".join(bytes(r) for r in rows)))
        write(os.path.join(out, "magenta2.bmp"), bmp24(2, 2, bytes(M * 4)))
        write(os.path.join(out, "wide64.bmp"), bmp24(64, 32, noise_rgb(rng, 64, 32)))
        write(os.path.join(out, "cell32.bmp"), bmp24(32, 32, bytes(32 * 32 * 3)))

        # PSD: 3 channels (raw, PackBits) and 4 channels, 16-bit and grey.
        w, h = 19, 7
        rgb = noise_rgb(rng, w, h)
        write(os.path.join(out, "psd.rgb"), rgb)
        write(tmp("psd.ppm"), ppm(w, h, rgb))
        convert(tmp("psd.ppm"), "-compress", "None", os.path.join(out, "rgb_raw.psd"))
        convert(tmp("psd.ppm"), "-compress", "RLE", os.path.join(out, "rgb_rle.psd"))
        rgba = bytearray()
        for i in range(w * h):
            rgba += bytes(rgb[3 * i:3 * i + 3]) + bytes([rng.choice([0, 1, 77, 128, 254, 255])])
        write(tmp("psd.pam"), pam_rgba(w, h, rgba))
        convert(tmp("psd.pam"), "-compress", "None", os.path.join(out, "rgba_raw.psd"))
        convert(tmp("psd.pam"), "-compress", "RLE", os.path.join(out, "rgba_rle.psd"))
        convert(tmp("psd.ppm"), "-depth", "16", os.path.join(out, "rgb16.psd"))
        convert(tmp("psd.ppm"), "-colorspace", "Gray", "-type", "Grayscale", os.path.join(out, "grey.psd"))

        # GIF: 87a, an animation with local tables and delays, transparency,
        # interlacing, exact control fields, and a noisy image that fills
        # the LZW table.
        frames = []
        for i, colour in enumerate(["red", "green", "blue"]):
            frames.append(tmp("f%d.ppm" % i))
            frame = noise_rgb(rng, 24, 16)
            write(frames[-1], ppm(24, 16, frame))
        convert(tmp("f0.ppm"), "GIF87:" + os.path.join(out, "g87.gif"))
        convert("-delay", "10", *frames, os.path.join(out, "anim.gif"))
        convert(tmp("w37.ppm"), "-transparent", "#ff00ff", os.path.join(out, "trans.gif"))
        convert(tmp("f1.ppm"), "-interlace", "GIF", os.path.join(out, "interlaced.gif"))
        convert(tmp("f1.ppm"), os.path.join(out, "plain.gif"))
        convert("-seed", "7", "-size", "200x150", "xc:", "+noise", "Random", "-colors", "256",
                os.path.join(out, "noise.gif"))
        gifbuild(CONTROL_GIF, os.path.join(out, "control.gif"))
        # The largest sides GIF allows: a frame of 65535 x 1 and one of
        # 1 x 65535, each on a screen of its size; and an interlaced frame
        # of 16 rows, row y all index y, on a screen of 5 rows.
        line = "".join("%x" % long_line_index(i) for i in range(65535))
        gifbuild(gifbuild_text((65535, 1), [(0, 0, 65535, 1, False, [line])]), os.path.join(out, "max_width.gif"))
        gifbuild(gifbuild_text((1, 65535), [(0, 0, 1, 65535, False, list(line))]),
                 os.path.join(out, "max_height.gif"))
        gifbuild(gifbuild_text((8, 5), [(0, 0, 8, 16, True, ["%x" % y * 8 for y in range(16)])], colours=16),
                 os.path.join(out, "interlaced_tall.gif"))
        # Pictures to look at: ImageMagick's built-in rose, with a round
        # transparency, moving across an animation with a transparent colour.
        rose = os.path.join(out, "rose.bmp")
        convert("rose:", "-type", "TrueColor", "BMP3:" + rose)
        convert("-size", "70x46", "radial-gradient:white-black", "-type", "TrueColor",
                "BMP3:" + os.path.join(out, "a_rose.bmp"))
        convert("rose:", "-compress", "RLE", os.path.join(out, "rose.psd"))
        # A merged image as Photoshop stores it: the colour blended over
        # white, with its transparency beside it.
        convert("rose:", "(", "-size", "70x46", "radial-gradient:white-black", ")", "-alpha", "off",
                "-compose", "CopyOpacity", "-composite", tmp("rose_rgba.png"))
        convert(tmp("rose_rgba.png"), "-background", "white", "-alpha", "remove", tmp("rose_matted.png"))
        convert(tmp("rose_matted.png"), "(", tmp("rose_rgba.png"), "-alpha", "extract", ")", "-alpha", "off",
                "-compose", "CopyOpacity", "-composite", "-compress", "RLE", os.path.join(out, "rose_alpha.psd"))
        convert("rose:", "-interlace", "GIF", os.path.join(out, "rose_interlaced.gif"))
        moves = []
        for i in range(4):
            moves += ["(", "-size", "100x60", "xc:#ff00ff", "rose:", "-geometry", "+%d+%d" % (10 * i, 4 * i),
                      "-composite", ")"]
        convert("-delay", "20", *moves, "-transparent", "#ff00ff", os.path.join(out, "rose_anim.gif"))

        # By hand: the failures and the early end.
        write(os.path.join(out, "v90a.gif"), gif_by_hand(version=b"90a"))
        write(os.path.join(out, "first_end.gif"), gif_by_hand(first_codes=[4, 5]))
        write(os.path.join(out, "no_image.gif"), gif_by_hand(image=False))
        write(os.path.join(out, "early_end.gif"), gif_by_hand(first_codes=[4, 1, 2, 5]))
        write(os.path.join(out, "cut.gif"), open(os.path.join(out, "anim.gif"), "rb").read()[:400])
    finally:
        shutil.rmtree(work)


def make_corpus(out):
    """Small seeds, one folder per reader."""
    fixtures = tempfile.mkdtemp()
    try:
        make_fixtures(fixtures)
        seeds = {
            "bmp": ["w3.bmp", "w5.bmp", "pal8.bmp", "runs.bmp", "huge.bmp"],
            "psd": ["rgb_raw.psd", "rgb_rle.psd", "rgba_raw.psd", "rgba_rle.psd"],
            "gif": ["g87.gif", "control.gif", "interlaced.gif", "early_end.gif", "first_end.gif",
                    "interlaced_tall.gif"],
        }
        for reader, names in seeds.items():
            os.makedirs(os.path.join(out, reader), exist_ok=True)
            for name in names:
                shutil.copy(os.path.join(fixtures, name), os.path.join(out, reader, name))
    finally:
        shutil.rmtree(fixtures)
    os.makedirs(os.path.join(out, "packed"), exist_ok=True)
    write(os.path.join(out, "packed", "end_only"), packed(3, 2, [0xF000]))
    write(os.path.join(out, "packed", "runs"),
          packed(8, 4, [0x0002, 0x1003, 0x7C00, 0x03E0, 0x001F, 0x8000, 0x4001, 0x2005, 0x7FFF, 0x8000, 0x3001,
                        0xF000]))
    os.makedirs(os.path.join(out, "dle"), exist_ok=True)
    write(os.path.join(out, "dle", "rows"),
          dle(6, 3, [[(1, [0x7C00, 0x001F], [0, 16])], None, [(0, [0x7FFF], [32]), (3, [1, 2, 3], [1, 2, 3])]]))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--corpus":
        make_corpus(sys.argv[2])
    else:
        os.makedirs(sys.argv[1], exist_ok=True)
        make_fixtures(sys.argv[1])
