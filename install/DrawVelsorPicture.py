#!/usr/bin/env python3
"""Draws velsor.jpg, the product's own 120 by 90 picture (a blue tile with a
white V over three thumbnail frames): the image a mail shows when no
thumbnail was chosen. A small baseline JPEG writer, so that nothing but
Python is needed:  python3 DrawVelsorPicture.py velsor.jpg"""
import math
import struct
import sys

WIDTH, HEIGHT = 120, 90
QUALITY = 85

LUMINANCE = [
    16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55,
    14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22, 29, 51, 87, 80, 62,
    18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
CHROMINANCE = [
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99] + [99] * 32


def pixel(x, y):
    # Three thumbnail frames along the bottom.
    if 64 <= y <= 81:
        for left in (14, 48, 82):
            if left <= x <= left + 24:
                inside = left + 2 < x < left + 22 and 66 < y < 79
                return (255, 196, 64) if inside else (255, 255, 255)
    # The V: two strokes meeting at the bottom centre.
    if 8 <= y <= 56:
        t = (y - 8) / 48.0
        left_edge = 30 + t * 30
        right_edge = 90 - t * 30
        if abs(x - left_edge) <= 5 or abs(x - right_edge) <= 5:
            return (255, 255, 255)
    # Blue, lighter towards the top.
    shade = y / (HEIGHT - 1.0)
    return (int(70 - 40 * shade), int(140 - 60 * shade), int(220 - 50 * shade))


def planes():
    """Y, Cb and Cr planes, padded to whole 8 by 8 blocks by repeating the edge."""
    width, height = (WIDTH + 7) // 8 * 8, (HEIGHT + 7) // 8 * 8
    result = [[[0.0] * width for _ in range(height)] for _ in range(3)]
    for y in range(height):
        for x in range(width):
            r, g, b = pixel(min(x, WIDTH - 1), min(y, HEIGHT - 1))
            result[0][y][x] = 0.299 * r + 0.587 * g + 0.114 * b - 128
            result[1][y][x] = -0.168736 * r - 0.331264 * g + 0.5 * b
            result[2][y][x] = 0.5 * r - 0.418688 * g - 0.081312 * b
    return result, width, height


def zigzag():
    order = sorted(((x, y) for y in range(8) for x in range(8)),
                   key=lambda p: (p[0] + p[1], p[0] if (p[0] + p[1]) % 2 == 0 else p[1]))
    return [y * 8 + x for x, y in order]


ZIGZAG = zigzag()


def scaled(table):
    """The table for QUALITY, in zigzag order as the file and the coder use it."""
    scale = 200 - 2 * QUALITY if QUALITY >= 50 else 5000 // QUALITY
    return [min(255, max(1, (table[i] * scale + 50) // 100)) for i in ZIGZAG]


COSINES = [[(math.sqrt(0.5) if u == 0 else 1.0) * math.cos((2 * x + 1) * u * math.pi / 16) / 2
            for x in range(8)] for u in range(8)]


def transform(block):
    rows = [[sum(COSINES[u][x] * block[y][x] for x in range(8)) for u in range(8)] for y in range(8)]
    return [[sum(COSINES[v][y] * rows[y][u] for y in range(8)) for u in range(8)] for v in range(8)]


def size_of(value):
    return 0 if value == 0 else abs(value).bit_length()


def bits_of(value, size):
    return value if value >= 0 else value + (1 << size) - 1


def symbols_of(plane, width, height, table):
    """(dc symbol, bits, size), then (ac symbol, bits, size) per block."""
    blocks, previous = [], 0
    for top in range(0, height, 8):
        for left in range(0, width, 8):
            coefficients = transform([row[left:left + 8] for row in plane[top:top + 8]])
            flat = [coefficients[i // 8][i % 8] for i in range(64)]
            quantised = [int(round(flat[ZIGZAG[k]] / table[k])) for k in range(64)]
            difference = quantised[0] - previous
            previous = quantised[0]
            block = [("dc", size_of(difference), bits_of(difference, size_of(difference)))]
            run = 0
            last = max([k for k in range(1, 64) if quantised[k]] or [0])
            for k in range(1, last + 1):
                if quantised[k] == 0:
                    run += 1
                    continue
                while run > 15:
                    block.append(("ac", 0xF0, 0))
                    run -= 16
                size = size_of(quantised[k])
                block.append(("ac", (run << 4) | size, bits_of(quantised[k], size)))
                run = 0
            if last < 63:
                block.append(("ac", 0x00, 0))
            blocks.append(block)
    return blocks


def huffman(symbols):
    """Codes of one length for the symbols used: a valid table, if not the
    shortest (the all-ones code stays unused)."""
    used = sorted(set(symbols))
    length = max(1, len(used).bit_length())
    counts = [0] * 16
    counts[length - 1] = len(used)
    codes = {symbol: (i, length) for i, symbol in enumerate(used)}
    return counts, used, codes


class BitWriter:
    def __init__(self):
        self.data = bytearray()
        self.value = 0
        self.count = 0

    def put(self, value, size):
        for shift in range(size - 1, -1, -1):
            self.value = (self.value << 1) | ((value >> shift) & 1)
            self.count += 1
            if self.count == 8:
                self.data.append(self.value)
                if self.value == 0xFF:
                    self.data.append(0)
                self.value = self.count = 0

    def flush(self):
        while self.count:
            self.put(1, 1)
        return bytes(self.data)


def segment(marker, payload):
    return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload


def jpeg():
    (y_plane, cb_plane, cr_plane), width, height = planes()
    tables = [scaled(LUMINANCE), scaled(CHROMINANCE)]
    table_of = [0, 1, 1]
    components = [symbols_of(plane, width, height, tables[table_of[i]])
                  for i, plane in enumerate((y_plane, cb_plane, cr_plane))]
    # One DC and one AC table for luminance, one each for both chrominances.
    coders = {}
    for kind in ("dc", "ac"):
        for table in (0, 1):
            used = [symbol for i, blocks in enumerate(components) if table_of[i] == table
                    for block in blocks for k, symbol, _ in block if k == kind]
            coders[kind, table] = huffman(used)

    out = bytearray(b"\xFF\xD8")
    out += segment(0xE0, b"JFIF\0" + struct.pack(">BBBHHBB", 1, 1, 0, 1, 1, 0, 0))
    for number, table in enumerate(tables):
        out += segment(0xDB, bytes([number]) + bytes(table))
    out += segment(0xC0, struct.pack(">BHHB", 8, HEIGHT, WIDTH, 3) +
                   b"".join(struct.pack(">BBB", i + 1, 0x11, table_of[i]) for i in range(3)))
    for (kind, table), (counts, used, _) in sorted(coders.items()):
        out += segment(0xC4, bytes([(0 if kind == "dc" else 0x10) | table]) + bytes(counts) + bytes(used))
    out += segment(0xDA, bytes([3]) + b"".join(bytes([i + 1, (table_of[i] << 4) | table_of[i]]) for i in range(3)) +
                   bytes([0, 63, 0]))
    writer = BitWriter()
    for index in range(len(components[0])):
        for component in range(3):
            table = table_of[component]
            for kind, symbol, extra in components[component][index]:
                code, length = coders[kind, table][2][symbol]
                writer.put(code, length)
                size = symbol if kind == "dc" else symbol & 0x0F
                writer.put(extra, size)
    out += writer.flush() + b"\xFF\xD9"
    return bytes(out)


if __name__ == "__main__":
    with open(sys.argv[1] if len(sys.argv) > 1 else "velsor.jpg", "wb") as target:
        target.write(jpeg())
