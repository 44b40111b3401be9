#!/usr/bin/env python3
"""Draws logo.bmp, the setup guard's 33 by 33 picture: a blue tile with a
white V over three small thumbnail frames. Run it here to write the file
again: python3 DrawLogo.py"""
import struct

SIZE = 33


def pixel(x, y):
    # Rounded corners: outside them the dialog's grey shows.
    radius = 5
    cx = min(max(x, radius), SIZE - 1 - radius)
    cy = min(max(y, radius), SIZE - 1 - radius)
    if (x - cx) ** 2 + (y - cy) ** 2 > radius ** 2:
        return (240, 240, 240)
    # Three thumbnail frames along the bottom.
    if 24 <= y <= 29:
        for left in (4, 13, 22):
            if left <= x <= left + 6:
                inside = left < x < left + 6 and 24 < y < 29
                return (255, 196, 64) if inside else (255, 255, 255)
    # The V: two strokes meeting at the bottom centre.
    if 4 <= y <= 21:
        t = (y - 4) / 17.0
        left_edge = 5 + t * 11
        right_edge = 27 - t * 11
        if abs(x - left_edge) <= 2.2 or abs(x - right_edge) <= 2.2:
            return (255, 255, 255)
    # Blue, lighter towards the top.
    shade = y / (SIZE - 1.0)
    return (int(70 - 40 * shade), int(140 - 60 * shade), int(220 - 50 * shade))


def bitmap():
    row_bytes = (SIZE * 3 + 3) // 4 * 4
    rows = []
    for y in reversed(range(SIZE)):  # bottom-up rows
        row = bytearray()
        for x in range(SIZE):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += bytes(row_bytes - len(row))
        rows.append(bytes(row))
    image = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(image), 0, 0, 14 + len(info))
    return header + info + image


if __name__ == "__main__":
    with open("logo.bmp", "wb") as out:
        out.write(bitmap())
