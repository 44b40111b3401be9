#!/usr/bin/env python3
"""Draws the two pictures of the browser's toolbar button that opens the bar:
a side panel holding a column of three thumbnails, in colour for the hot
button and in greys for the normal one. Writes each as an icon file with
16x16, 20x20 and 32x32 images (32-bit with an alpha channel and an AND mask).

    python3 DrawBarIcons.py <hot.ico> <normal.ico>
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'common', 'pictures'))
from BitmapFile import info_header, pixel_array  # noqa: E402

SIZES = (16, 20, 32)

HOT = {
    'frame': (0x1F, 0x4E, 0x8C),
    'panel': (0xF4, 0xF7, 0xFB),
    'tiles': [(0xE8, 0x8A, 0x1A), (0x2E, 0x9E, 0x5B), (0x2B, 0x7B, 0xD6)],
}
NORMAL = {
    'frame': (0x50, 0x50, 0x50),
    'panel': (0xF0, 0xF0, 0xF0),
    'tiles': [(0x8C, 0x8C, 0x8C), (0xA6, 0xA6, 0xA6), (0x78, 0x78, 0x78)],
}


def draw(size, colours):
    """Rows of (r, g, b, a) from the top, size by size."""
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(size, y1)):
            for x in range(max(0, x0), min(size, x1)):
                pixels[y][x] = colour + (255,)

    unit = size / 16.0
    left, top = round(2 * unit), round(1 * unit)
    right, bottom = size - round(2 * unit), size - round(1 * unit)
    fill(left, top, right, bottom, colours['frame'])
    border = max(1, round(unit))
    fill(left + border, top + border, right - border, bottom - border, colours['panel'])

    # Three thumbnails stacked in the panel, each a tile with a gap below.
    inner_top = top + border + max(1, round(unit))
    inner_bottom = bottom - border - max(1, round(unit))
    gap = max(1, round(unit))
    tile_height = (inner_bottom - inner_top - 2 * gap) // 3
    tile_left = left + border + max(1, round(unit))
    tile_right = right - border - max(1, round(unit))
    for i, colour in enumerate(colours['tiles']):
        y0 = inner_top + i * (tile_height + gap)
        fill(tile_left, y0, tile_right, y0 + tile_height, colour)
    return pixels


def image_bytes(size, pixels):
    # The height counts the colour image and the mask below it.
    header = info_header(size, size * 2, 32)
    colour = pixel_array(pixels)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        line = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + bytes(colour) + bytes(mask)


def icon(colours):
    images = [(size, image_bytes(size, draw(size, colours))) for size in SIZES]
    out = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    return bytes(out)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    for path, colours in zip(sys.argv[1:], (HOT, NORMAL)):
        with open(path, 'wb') as f:
            f.write(icon(colours))


main()
