#!/usr/bin/env python3
"""Draws the bar's dialog pictures as 24-bit bitmaps beside this script:

  EnginesUpdate.bmp  the engines-update prompt: a page of search results with
                     a download arrow over it
  Logo.bmp           the product logo: a magnifier over a grid of thumbnails
  PatchPicture.bmp   the patch download's progress: a magnifier beside an
                     arrow that points down into a tray

Run it again after changing a picture and commit the bitmaps with it.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'common', 'pictures'))
from BitmapFile import bmp_file  # noqa: E402

WHITE = (255, 255, 255)
PAPER = (244, 246, 250)
NAVY = (28, 54, 112)
BLUE = (52, 120, 214)
SKY = (150, 196, 240)
GREEN = (46, 160, 84)
ORANGE = (240, 150, 40)
GREY = (170, 178, 190)
FACE = (240, 240, 240)
DARK = (64, 64, 64)


class Canvas:
    def __init__(self, width, height, background):
        self.width = width
        self.height = height
        self.pixels = [[background] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        self.rect(x0, y0, x1, y0 + 1, colour)
        self.rect(x0, y1 - 1, x1, y1, colour)
        self.rect(x0, y0, x0 + 1, y1, colour)
        self.rect(x1 - 1, y0, x1, y1, colour)

    def disc(self, cx, cy, radius, colour, inner=0.0):
        for y in range(int(cy - radius) - 1, int(cy + radius) + 2):
            for x in range(int(cx - radius) - 1, int(cx + radius) + 2):
                d2 = (x - cx) ** 2 + (y - cy) ** 2
                if inner ** 2 <= d2 <= radius ** 2:
                    self.put(x, y, colour)

    def bar(self, x0, y0, x1, y1, thickness, colour):
        """A thick straight line from (x0, y0) to (x1, y1)."""
        steps = max(abs(x1 - x0), abs(y1 - y0)) * 2
        for i in range(steps + 1):
            t = i / steps
            self.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, thickness / 2, colour)

    def triangle_down(self, cx, top, half_width, height, colour):
        for row in range(height):
            half = half_width * (height - row) / height
            self.rect(int(cx - half), top + row, int(cx + half) + 1, top + row + 1, colour)

    def save(self, name):
        with open(os.path.join(HERE, name), 'wb') as out:
            out.write(bmp_file(self.pixels))


def engines_update():
    c = Canvas(96, 72, WHITE)
    # A results page: title bar and three results, each a thumbnail and two lines.
    c.rect(14, 6, 70, 66, PAPER)
    c.frame(14, 6, 70, 66, GREY)
    c.rect(15, 7, 69, 13, BLUE)
    for i in range(3):
        top = 18 + i * 16
        c.rect(19, top, 31, top + 10, SKY)
        c.frame(19, top, 31, top + 10, BLUE)
        c.rect(35, top + 1, 64, top + 3, NAVY)
        c.rect(35, top + 6, 58, top + 8, GREY)
    # The download arrow over the page's right edge.
    c.disc(72, 40, 19, WHITE)
    c.disc(72, 40, 17, GREEN)
    c.rect(68, 27, 77, 42, WHITE)
    c.triangle_down(72, 42, 10, 10, WHITE)
    c.rect(62, 54, 83, 57, WHITE)
    c.save('EnginesUpdate.bmp')


def logo():
    c = Canvas(96, 64, WHITE)
    # A grid of thumbnails, as the bar shows them.
    for row in range(3):
        for col in range(3):
            x = 6 + col * 20
            y = 6 + row * 18
            c.rect(x, y, x + 16, y + 13, SKY if (row + col) % 2 else PAPER)
            c.frame(x, y, x + 16, y + 13, BLUE)
    # The magnifier over it.
    c.disc(52, 28, 18, NAVY, inner=13)
    c.disc(52, 28, 12.5, (220, 236, 252))
    c.bar(65, 41, 84, 58, 7, ORANGE)
    c.save('Logo.bmp')


def patch_picture():
    c = Canvas(32, 32, FACE)
    # The tray the arrow points into.
    c.rect(3, 29, 29, 30, DARK)
    c.rect(3, 24, 4, 30, DARK)
    c.rect(28, 24, 29, 30, DARK)
    # The arrow: a shaft and a head.
    c.rect(20, 14, 24, 22, GREEN)
    c.triangle_down(21.5, 21, 6, 6, GREEN)
    # The magnifier to its upper left.
    c.disc(11.5, 10.5, 7, NAVY, inner=5.5)
    c.disc(11.5, 10.5, 5.4, SKY)
    c.bar(6, 16, 1, 21, 2, ORANGE)
    c.save('PatchPicture.bmp')


if __name__ == '__main__':
    engines_update()
    logo()
    patch_picture()
