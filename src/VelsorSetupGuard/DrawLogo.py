#!/usr/bin/env python3
"""Draws logo.bmp, the setup guard's 33 by 33 picture: a blue tile with a
white V over three small thumbnail frames. Run it here to write the file
again: python3 DrawLogo.py"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'common', 'pictures'))
from BitmapFile import bmp_file  # noqa: E402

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
    return bmp_file([[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)])


if __name__ == "__main__":
    with open("logo.bmp", "wb") as out:
        out.write(bitmap())
