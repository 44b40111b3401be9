"""Device-independent bitmaps for the scripts that draw the product's
pictures: the dialogs' bitmaps, the setup guard's logo and the toolbar icons.

Pixels are given as rows from the top, each a list of (r, g, b) or
(r, g, b, a) tuples; a bitmap stores them bottom-up, blue first.
"""
import struct

PIXELS_PER_METRE = 2835  # 72 dots per inch


def info_header(width, height, bits, image_size=0, per_metre=0):
    """A BITMAPINFOHEADER, uncompressed."""
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, image_size, per_metre, per_metre, 0, 0)


def pixel_array(rows):
    """The rows bottom-up, each pixel blue, green, red (and alpha), each row
    padded to a multiple of four bytes."""
    image = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for pixel in row:
            line += bytes((pixel[2], pixel[1], pixel[0]) + tuple(pixel[3:]))
        line += bytes(-len(line) % 4)
        image += line
    return bytes(image)


def bmp_file(rows):
    """A 24-bit .bmp file of the rows of (r, g, b) pixels."""
    image = pixel_array(rows)
    info = info_header(len(rows[0]), len(rows), 24, len(image), PIXELS_PER_METRE)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(image), 0, 0, 14 + len(info))
    return header + info + image
