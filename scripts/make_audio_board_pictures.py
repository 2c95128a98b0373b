#!/usr/bin/env python3
"""Draws Corvane's two audio I/O board pictures beside 921: 934 (564 x 68),
a MADI board with its two fibre ports and two supplies, and 935 (566 x 66),
an embedder board with its video connectors and no supplies of its own.
Run from the repository root; the outputs are committed."""
import sys

sys.path.insert(0, "scripts")
from make_shell_pictures import png  # noqa: E402

BODY, PANEL, DARK, EDGE, LED_G, LED_Y, FIBRE, BNC = (
    (150, 155, 165, 255), (80, 84, 94, 255), (45, 47, 54, 255), (20, 20, 24, 255),
    (40, 200, 60, 255), (240, 200, 40, 255), (230, 120, 40, 255), (200, 200, 205, 255))


def canvas(w, h, colour):
    return [[colour] * w for _ in range(h)]


def fill(img, l, t, r, b, colour):
    for y in range(max(t, 0), min(b, len(img))):
        for x in range(max(l, 0), min(r, len(img[y]))):
            img[y][x] = colour


def disc(img, cx, cy, radius, colour):
    for y in range(cy - radius, cy + radius + 1):
        for x in range(cx - radius, cx + radius + 1):
            if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius and 0 <= y < len(img) and 0 <= x < len(img[0]):
                img[y][x] = colour


def chassis(w, h):
    img = canvas(w, h, BODY)
    fill(img, 0, 0, w, 2, EDGE)
    fill(img, 0, h - 2, w, h, EDGE)
    fill(img, 22, 6, w - 22, h - 6, PANEL)
    for x in (10, w - 11):
        disc(img, x, 12, 4, DARK)
        disc(img, x, h - 13, 4, DARK)
    return img


def supply(img, l, t, r, b):
    fill(img, l, t, r, b, DARK)
    disc(img, l + 8, t + 8, 3, LED_G)
    disc(img, l + 18, t + 8, 3, LED_Y)


def picture_934():
    w, h = 564, 68
    img = chassis(w, h)
    supply(img, 30, 12, 140, h - 12)
    supply(img, 148, 12, 258, h - 12)
    for i, x in enumerate((300, 420)):
        fill(img, x, 18, x + 90, h - 18, DARK)
        for k in range(2):
            fill(img, x + 14 + 36 * k, 24, x + 40 + 36 * k, h - 24, FIBRE)
        disc(img, x + 80, 24, 3, LED_G)
    return w, h, img


def picture_935():
    w, h = 566, 66
    img = chassis(w, h)
    fill(img, 30, 12, w - 30, h - 12, DARK)
    for k in range(16):
        disc(img, 52 + 30 * k, h // 2, 9, BNC)
        disc(img, 52 + 30 * k, h // 2, 3, EDGE)
    disc(img, w - 44, 20, 3, LED_G)
    return w, h, img


if __name__ == "__main__":
    for name, draw in (("934", picture_934), ("935", picture_935)):
        w, h, img = draw()
        png(f"src/corvane/pictures/{name}.png", w, h, img)
