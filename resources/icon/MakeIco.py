#!/usr/bin/env python3
"""Packs the application icon into a Windows .ico file:
    MakeIco.py OUT.ico MAINICON.xpm PNG48 PNG256

16 and 32 pixels come from the hand-made 32-pixel art (MAINICON.xpm; 16 by averaging each 2 x 2
block of it), as 32-bit images with alpha; 48 and 256 pixels are the PNG files rendered from the
scalable icon, stored as they are (Windows reads PNG images inside an icon since Vista).
"""
import re
import struct
import sys


def read_xpm(path):
    """The XPM picture as rows of (r, g, b, a)."""
    strings = re.findall(r'"((?:[^"\\]|\\.)*)"', open(path, encoding="ascii").read())
    width, height, ncolours, cpp = (int(v) for v in strings[0].split()[:4])
    palette = {}
    for line in strings[1:1 + ncolours]:
        key, rest = line[:cpp], line[cpp:].split()
        value = rest[rest.index("c") + 1]
        if value.lower() == "none":
            palette[key] = (0, 0, 0, 0)
        else:
            palette[key] = (int(value[1:3], 16), int(value[3:5], 16), int(value[5:7], 16), 255)
    rows = strings[1 + ncolours:1 + ncolours + height]
    return [[palette[row[x * cpp:(x + 1) * cpp]] for x in range(width)] for row in rows]


def halved(pixels):
    """Each 2 x 2 block averaged, the colours weighted by their alpha."""
    out = []
    for y in range(0, len(pixels), 2):
        row = []
        for x in range(0, len(pixels[0]), 2):
            block = [pixels[y][x], pixels[y][x + 1], pixels[y + 1][x], pixels[y + 1][x + 1]]
            alpha = sum(p[3] for p in block)
            if alpha == 0:
                row.append((0, 0, 0, 0))
                continue
            row.append(tuple(round(sum(p[c] * p[3] for p in block) / alpha) for c in range(3)) + (round(alpha / 4),))
        out.append(row)
    return out


def dib(pixels):
    """An icon image as Windows stores it: a bitmap header of twice the height, the BGRA rows
    bottom-up, then the AND mask (1 bit per pixel, rows padded to 32 bits; set where transparent)."""
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(stride)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colours + bytes(mask)


def main():
    out, xpm, png48, png256 = sys.argv[1:5]
    art = read_xpm(xpm)
    images = [(16, dib(halved(art))), (32, dib(art)),
              (48, open(png48, "rb").read()), (256, open(png256, "rb").read())]
    for size, data in images[2:]:
        if data[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", data[16:24]) != (size, size):
            sys.exit(f"MakeIco.py: {size}-pixel image is not a {size} x {size} PNG file")
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, data in images:
        # A size of 256 is written as 0.
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(out, "wb") as f:
        f.write(directory + b"".join(data for _, data in images))


if __name__ == "__main__":
    main()
