#!/usr/bin/env python3
"""Draws the twenty predefined touch-key pictures (64 x 32, black on white)
into src/corvane/pictures/941.png to 960.png. Run from the repository root."""
import math
import struct
import zlib

W, H = 64, 32


class Pic:
    def __init__(self):
        self.px = [[0] * W for _ in range(H)]

    def set(self, x, y):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = 1

    def line(self, x0, y0, x1, y1):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            self.set(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)

    def rect(self, x0, y0, x1, y1):
        self.line(x0, y0, x1, y0)
        self.line(x1, y0, x1, y1)
        self.line(x1, y1, x0, y1)
        self.line(x0, y1, x0, y0)

    def fill(self, x0, y0, x1, y1):
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                self.set(x, y)

    def ellipse(self, cx, cy, rx, ry, filled=False):
        for i in range(720):
            a = i * math.pi / 360
            x, y = cx + rx * math.cos(a), cy + ry * math.sin(a)
            if filled:
                self.line(cx, y, x, y)
            else:
                self.set(x, y)

    def png(self, path):
        raw = b''
        for row in self.px:
            raw += b'\x00'
            for b in range(0, W, 8):
                v = 0
                for k in range(8):
                    # palette entry 0 white, 1 black; most significant bit leftmost
                    v |= row[b + k] << (7 - k)
                raw += bytes([v])

        def chunk(kind, data):
            c = kind + data
            return struct.pack('>I', len(data)) + c + struct.pack('>I', zlib.crc32(c) & 0xFFFFFFFF)

        data = b'\x89PNG\r\n\x1a\n'
        data += chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 1, 3, 0, 0, 0))
        data += chunk(b'PLTE', bytes([255, 255, 255, 0, 0, 0]))
        data += chunk(b'IDAT', zlib.compress(raw, 9))
        data += chunk(b'IEND', b'')
        with open(path, 'wb') as f:
            f.write(data)


def lock(p):
    p.rect(22, 14, 41, 28)
    p.fill(30, 19, 33, 24)
    for i in range(181):  # the shackle: the upper half of a ring
        a = math.radians(180 + i)
        for r in (7, 8):
            p.set(31.5 + r * math.cos(a), 14 + r * math.sin(a))


def take(p):
    p.line(8, 16, 48, 16)
    p.line(8, 15, 48, 15)
    p.line(40, 7, 52, 15.5)
    p.line(40, 24, 52, 15.5)
    p.fill(4, 10, 7, 21)


def bars(p):
    for i in range(7):
        if i % 2 == 0:
            p.fill(4 + i * 8, 4, 9 + i * 8, 27)
        else:
            p.rect(4 + i * 8, 4, 9 + i * 8, 27)


def sine(p, x0, x1, cy, amp, periods):
    prev = None
    for x in range(x0, x1 + 1):
        y = cy - amp * math.sin((x - x0) / (x1 - x0) * periods * 2 * math.pi)
        if prev:
            p.line(prev[0], prev[1], x, y)
        prev = (x, y)


def tone(p):
    sine(p, 4, 59, 16, 10, 3)


def bars_tone(p):
    for i in range(7):
        if i % 2 == 0:
            p.fill(2 + i * 4, 4, 4 + i * 4, 27)
    sine(p, 32, 61, 16, 9, 2)


def waveform(p):
    p.rect(2, 2, 61, 29)
    for x in range(4, 60, 2):
        h = 10 * abs(math.sin(x * 0.7)) * (0.4 + 0.6 * abs(math.sin(x * 0.13)))
        p.line(x, 16 - h, x, 16 + h)


def headphones(p):
    p.ellipse(32, 18, 16, 14)
    p.fill(0, 18, 63, 31)  # erase below by redrawing: simple band
    for y in range(18, 32):
        for x in range(W):
            p.px[y][x] = 0
    p.fill(12, 16, 19, 28)
    p.fill(45, 16, 52, 28)
    p.line(16, 17, 16, 16)


def speaker(p):
    p.fill(10, 11, 17, 20)
    p.line(17, 11, 27, 3)
    p.line(17, 20, 27, 28)
    p.line(27, 3, 27, 28)
    for r in (6, 11, 16):
        for i in range(-40, 41):
            a = math.radians(i)
            p.set(29 + r * math.cos(a), 15.5 + r * math.sin(a))


def microphone(p):
    p.ellipse(32, 9, 6, 7, True)
    p.fill(30, 9, 34, 19)
    p.line(24, 12, 24, 16)
    p.line(40, 12, 40, 16)
    for i in range(0, 181):
        a = math.radians(i)
        p.set(32 + 8 * math.cos(a), 16 + 6 * math.sin(a))
    p.line(32, 22, 32, 27)
    p.line(25, 28, 39, 28)


def camera(p):
    p.rect(8, 9, 42, 27)
    p.ellipse(16, 6, 4, 3)
    p.ellipse(30, 6, 4, 3)
    p.line(42, 15, 54, 9)
    p.line(42, 21, 54, 27)
    p.line(54, 9, 54, 27)
    p.ellipse(25, 18, 5, 5)


def tape(p):
    p.rect(6, 5, 57, 27)
    p.ellipse(20, 15, 5, 5)
    p.ellipse(43, 15, 5, 5)
    p.line(25, 15, 38, 15)
    p.line(16, 27, 20, 22)
    p.line(47, 27, 43, 22)
    p.line(20, 22, 43, 22)


def disc(p):
    p.ellipse(32, 16, 14, 14)
    p.ellipse(32, 16, 3, 3, True)


def labelled_disc(p, word):
    p.ellipse(14, 16, 11, 11)
    p.ellipse(14, 16, 2, 2, True)
    letters(p, word, 30, 11)


# A 3 x 5 pixel font, doubled: enough for the few words the pictures carry.
FONT = {
    'C': ['111', '100', '100', '100', '111'],
    'D': ['110', '101', '101', '101', '110'],
    'V': ['101', '101', '101', '101', '010'],
    'T': ['111', '010', '010', '010', '010'],
    'O': ['111', '101', '101', '101', '111'],
    'N': ['101', '111', '111', '111', '101'],
    'A': ['010', '101', '111', '101', '101'],
    'I': ['111', '010', '010', '010', '111'],
    'R': ['110', '101', '110', '101', '101'],
    'F': ['111', '100', '110', '100', '100'],
    '-': ['000', '000', '111', '000', '000'],
}


def letters(p, word, x, y, scale=2):
    for ch in word:
        rows = FONT[ch]
        for r, bits in enumerate(rows):
            for c, b in enumerate(bits):
                if b == '1':
                    p.fill(x + c * scale, y + r * scale, x + c * scale + scale - 1, y + r * scale + scale - 1)
        x += 4 * scale


def cd(p):
    labelled_disc(p, 'CD')


def dvd(p):
    labelled_disc(p, 'DVD')


def monitor(p):
    p.rect(12, 2, 51, 24)
    p.rect(14, 4, 49, 22)
    p.line(31, 25, 31, 28)
    p.line(32, 25, 32, 28)
    p.line(22, 29, 41, 29)


def projector(p):
    p.rect(6, 12, 40, 26)
    p.ellipse(16, 19, 4, 4)
    p.line(40, 15, 58, 5)
    p.line(40, 23, 58, 30)
    p.line(58, 5, 58, 30)
    p.fill(30, 15, 36, 16)


def quadview(p):
    p.rect(10, 2, 53, 29)
    p.line(31, 2, 31, 29)
    p.line(32, 2, 32, 29)
    p.line(10, 15, 53, 15)
    p.line(10, 16, 53, 16)


def computer(p):
    p.rect(14, 2, 49, 20)
    p.rect(16, 4, 47, 18)
    p.line(31, 21, 31, 23)
    p.rect(8, 24, 55, 29)
    for x in range(11, 54, 4):
        p.set(x, 26)
        p.set(x + 2, 27)


def tv(p):
    p.rect(10, 7, 53, 28)
    p.rect(12, 9, 43, 26)
    p.ellipse(48, 13, 2, 2)
    p.ellipse(48, 20, 2, 2)
    p.line(31, 7, 24, 1)
    p.line(32, 7, 40, 1)


def off_air(p):
    p.rect(1, 1, 62, 30)
    letters(p, 'OFF-AIR', 4, 11)


DRAWINGS = [lock, take, bars, tone, bars_tone, waveform, headphones, speaker, microphone, camera, tape, disc, cd,
            dvd, monitor, projector, quadview, computer, tv, off_air]

if __name__ == '__main__':
    for n, draw in enumerate(DRAWINGS):
        pic = Pic()
        draw(pic)
        pic.png('src/corvane/pictures/%d.png' % (941 + n))
