#!/usr/bin/env python3
"""Draws Corvane's two tieline list icons (16 x 16): icon 5, a tieline that
fits its levels (a green disc with a white tick), and icon 6, one that does
not (a red disc with a white cross). Run from the repository root; the
outputs are committed."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_shell_pictures import png  # noqa: E402

GREEN = (0, 160, 0, 255)
RED = (210, 0, 0, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def on_tick(x, y):
    # Two strokes, two pixels thick: (4,8)-(7,11) and (7,11)-(12,5).
    if 4 <= x <= 7 and y - x in (4, 5):
        return True
    return 7 <= x <= 12 and x + y in (18, 19)


def icon(colour, mark):
    rows = []
    for y in range(16):
        row = []
        for x in range(16):
            dx, dy = x - 7.5, y - 7.5
            inside = dx * dx + dy * dy <= 7.6 * 7.6
            if not inside:
                row.append(CLEAR)
            elif mark(x, y):
                row.append(WHITE)
            else:
                row.append(colour)
        rows.append(row)
    return rows


def thick_cross(x, y):
    return 4 <= x <= 11 and 4 <= y <= 11 and ((x - y) in (0, 1) or (x + y) in (15, 16))


if __name__ == "__main__":
    png("src/corvane/pictures/icon5.png", 16, 16, icon(GREEN, on_tick))
    png("src/corvane/pictures/icon6.png", 16, 16, icon(RED, thick_cross))
