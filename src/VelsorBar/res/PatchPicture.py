#!/usr/bin/env python3
"""Draws the picture of the patch download's progress dialog: a magnifying
glass over a green arrow pointing down into a tray, on the dialog's grey.
Writes PatchPicture.bmp (32 x 32, 24 bits) beside this script:

    python3 PatchPicture.py
"""
import math
import os
import struct

SIZE = 32
GREY = (0xF0, 0xF0, 0xF0)
BLUE = (0x1F, 0x5F, 0xB4)
GLASS = (0xCF, 0xE4, 0xF8)
BROWN = (0x6B, 0x45, 0x22)
GREEN = (0x2E, 0x9E, 0x3A)
DARK = (0x40, 0x40, 0x40)


def draw():
    pixels = [[GREY] * SIZE for _ in range(SIZE)]

    def put(x, y, colour):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            pixels[y][x] = colour

    # The tray the arrow points into.
    for x in range(3, 29):
        put(x, 29, DARK)
    for y in range(24, 30):
        put(3, y, DARK)
        put(28, y, DARK)

    # The arrow: a shaft and a head.
    for y in range(14, 22):
        for x in range(20, 24):
            put(x, y, GREEN)
    for row in range(6):
        for x in range(16 + row, 28 - row):
            put(x, 21 + row, GREEN)

    # The glass: a filled lens, its ring and a handle to the lower left.
    cx, cy, r = 11.5, 10.5, 7.0
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x - cx, y - cy)
            if d <= r - 1.5:
                put(x, y, GLASS)
            elif d <= r:
                put(x, y, BLUE)
    for step in range(7):
        x, y = 6 - step, 16 + step
        for dx, dy in ((0, 0), (1, 0), (0, 1), (1, 1)):
            put(x + dx, y + dy, BROWN)
    return pixels


def write_bmp(path, pixels):
    row_size = (SIZE * 3 + 3) & ~3
    image = bytearray()
    for row in reversed(pixels):  # bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (row_size - len(line))
        image += line
    header_size = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(image), 0, 0, header_size)
    info_header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(file_header + info_header + image)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write_bmp(os.path.join(here, "PatchPicture.bmp"), draw())
