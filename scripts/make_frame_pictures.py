#!/usr/bin/env python3
"""Draws Tellan's two matrix-frame pictures (1821: 550 x 203, matrix cards
lying flat; 1822: 546 x 205, matrix cards standing). The card slots are
white, so that the slot colours the dialog ANDs over them show pure. Run
from the repository root; the outputs are committed."""
from make_shell_pictures import png

WHITE, BODY, DARK, EDGE, SLOT = (255, 255, 255), (150, 155, 165), (60, 62, 70), (20, 20, 24), (110, 114, 124)


def canvas(w, h, colour):
    return [[colour] * w for _ in range(h)]


def fill(img, l, t, r, b, colour):
    for y in range(max(t, 0), min(b, len(img))):
        row = img[y]
        for x in range(max(l, 0), min(r, len(row))):
            row[x] = colour


def frame(img, l, t, r, b, colour):
    fill(img, l, t, r, t + 1, colour)
    fill(img, l, b - 1, r, b, colour)
    fill(img, l, t, l + 1, b, colour)
    fill(img, r - 1, t, r, b, colour)


def card_slot(img, rects):
    """A card: its rectangles white with a dark outline one pixel outside."""
    for l, t, r, b in rects:
        fill(img, l - 1, t - 1, r + 1, b + 1, EDGE)
    for l, t, r, b in rects:
        fill(img, l, t, r, b, WHITE)


def chassis(w, h):
    img = canvas(w, h, WHITE)
    fill(img, 2, 2, w - 2, h - 2, BODY)
    frame(img, 2, 2, w - 2, h - 2, EDGE)
    return img


def picture_1821():
    w, h = 550, 203
    img = chassis(w, h)
    # Input and output cards below the matrix cards: dark horizontal slots.
    for i in range(7):
        y = 74 + 18 * i
        fill(img, 20, y, w - 20, y + 12, SLOT)
        frame(img, 20, y, w - 20, y + 12, DARK)
        fill(img, 24, y + 4, 40, y + 8, (0, 160, 0))
    # Fan tray and the controller at the left of the matrix cards.
    fill(img, 20, 12, 190, 62, DARK)
    for x in range(30, 180, 30):
        frame(img, x, 20, x + 22, 54, (200, 200, 200))
    card_slot(img, [(206, 14, 514, 24), (260, 24, 460, 32)])
    card_slot(img, [(206, 42, 514, 52), (260, 52, 460, 60)])
    return w, h, img


def picture_1822():
    w, h = 546, 205
    img = chassis(w, h)
    # Input and output cards standing left and right of the matrix cards.
    for x in list(range(16, 410, 16)) + [500, 516]:
        fill(img, x, 14, x + 12, h - 14, SLOT)
        frame(img, x, 14, x + 12, h - 14, DARK)
        fill(img, x + 3, 20, x + 9, 26, (0, 160, 0))
    card_slot(img, [(422, 50, 430, 162), (430, 18, 440, 193)])
    card_slot(img, [(470, 50, 478, 162), (478, 18, 488, 193)])
    return w, h, img


for name, make in (("1821", picture_1821), ("1822", picture_1822)):
    w, h, img = make()
    png(f"src/tellan/pictures/{name}.png", w, h, [[px + (255,) for px in row] for row in img])
