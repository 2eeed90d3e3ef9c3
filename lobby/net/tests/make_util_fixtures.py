#!/usr/bin/env python3
"""Writes the fixtures of the common-utility tests into the folder given:
GB2312 XML files made outside the lobby's own code, and small pictures with
magenta (transparent) pixels."""
import os
import struct
import sys
import zlib

MAGENTA = (255, 0, 255)
BACKGROUND = (10, 120, 200)

# The layout the lobby's XML writer produces: declaration, CRLF, the root
# without added white space, CRLF.
CANONICAL_XML = (
    '<?xml version="1.0" encoding="gb2312"?>\r\n'
    '<CONFIG><AutoStart>1</AutoStart><Name>游戏大厅</Name><Empty/>'
    '<Escaped>a&amp;b&lt;c&gt;d</Escaped>'
    '<Group Kind="金卡会员 &quot;1&quot;"><Item>白金卡会员</Item></Group>'
    '<Note><![CDATA[<普通用户> & ]]></Note></CONFIG>\r\n')

# As a person would write it by hand.
HANDWRITTEN_XML = (
    "<?xml version='1.0' encoding='GB2312'?>\n"
    "<!-- 大厅设置 -->\n"
    "<CONFIG>\n"
    "    <Name>游戏大厅</Name>\n"
    "    <Color><R>255</R><G>0</G><B>255</B></Color>\n"
    "</CONFIG>\n")


def region_pixels():
    """20 x 12: magenta in the four corners, a hole in the middle, one
    magenta pixel outside the corners, two pixels next to magenta."""
    width, height = 20, 12
    pixels = [[BACKGROUND] * width for _ in range(height)]
    magenta = [(x, y) for x in range(3) for y in range(3)]        # top left
    magenta += [(19, 0), (0, 11), (18, 10), (19, 10), (18, 11), (19, 11)]
    magenta += [(x, y) for x in range(8, 12) for y in range(5, 7)]  # hole
    magenta += [(15, 6)]
    for x, y in magenta:
        pixels[y][x] = MAGENTA
    pixels[8][2] = (254, 0, 255)
    pixels[8][3] = (255, 1, 255)
    return pixels


def bmp_bytes(pixels):
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) & ~3
    rows = b''
    for row in reversed(pixels):  # bottom-up
        line = b''.join(bytes((b, g, r)) for r, g, b in row)
        rows += line + b'\0' * (stride - len(line))
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return b'BM' + struct.pack('<IHHI', 14 + len(header) + len(rows), 0, 0, 14 + len(header)) + header + rows


def png_bytes(pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b''.join(b'\0' + b''.join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n'
            + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw))
            + chunk(b'IEND', b''))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    files = {
        'canonical.xml': CANONICAL_XML.encode('gb2312'),
        'handwritten.xml': HANDWRITTEN_XML.encode('gb2312'),
        'region.bmp': bmp_bytes(region_pixels()),
        'REGION.BMP': bmp_bytes(region_pixels()),
        'region.png': png_bytes(region_pixels()),
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(data)


if __name__ == '__main__':
    main()
