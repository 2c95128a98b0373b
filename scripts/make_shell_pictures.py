#!/usr/bin/env python3
"""Draws the shell's own pictures (the device tree's image strip 238, the
device view toolbar 800, the alarm lights 217 and 288) and the GIF test
files. Run from the repository root; the outputs are committed."""
import struct
import zlib


def png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a)."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def lzw(pixels, min_size):
    """Codes of fixed width: a clear code before the table would grow."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    size = min_size + 1
    codes, next_code, first = [clear], end + 1, True
    for p in pixels:
        if not first and next_code >= (1 << size) - 2:
            codes.append(clear)
            next_code, first = end + 1, True
        codes.append(p)
        if first:
            first = False
        else:
            next_code += 1
    codes.append(end)
    out, acc, bits = bytearray(), 0, 0
    for c in codes:
        acc |= c << bits
        bits += size
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        part = data[i:i + 255]
        out += bytes([len(part)]) + part
    return bytes(out + b"\0")


def gif(width, height, palette, frames, extra=b""):
    """palette: 4 RGB triples; frames: dicts with left, top, w, h, pixels and
    optional delay, disposal, transparent (a GCE is written when delay is set)."""
    out = bytearray(b"GIF89a" + struct.pack("<HH", width, height) + bytes([0x81, 0, 0]))
    for r, g, b in palette:
        out += bytes([r, g, b])
    out += extra
    for f in frames:
        if f.get("delay") is not None:
            transparent = f.get("transparent")
            packed = (f.get("disposal", 0) << 2) | (1 if transparent is not None else 0)
            out += bytes([0x21, 0xF9, 4, packed]) + struct.pack("<H", f["delay"]) + bytes([transparent or 0, 0])
        out += bytes([0x2C]) + struct.pack("<HHHH", f["left"], f["top"], f["w"], f["h"]) + b"\0"
        out += bytes([2]) + sub_blocks(lzw(f["pixels"], 2))
    out += b"\x3B"
    return bytes(out)


def strip(count, draw):
    rows = [[(0, 0, 0, 0)] * (16 * count) for _ in range(16)]
    for i in range(count):
        for y in range(16):
            for x in range(16):
                c = draw(i, x, y)
                if c:
                    rows[y][i * 16 + x] = c
    return rows


def device_icon(i, x, y):
    """24 small pictures: group folders, frames, cards, routers, panels, boxes."""
    palette = [(70, 110, 180), (200, 150, 40), (60, 140, 80), (150, 70, 160), (190, 60, 60), (60, 150, 160)]
    c = palette[i % len(palette)] + (255,)
    dark = tuple(max(0, v - 60) for v in c[:3]) + (255,)
    shape = i // 6
    if shape == 0:  # folder
        if (2 <= y <= 4 and 1 <= x <= 6) or (4 <= y <= 13 and 1 <= x <= 14):
            return dark if y in (4, 13) or x in (1, 14) else c
    elif shape == 1:  # rack frame with slots
        if 2 <= y <= 13 and 1 <= x <= 14:
            if y in (2, 13) or x in (1, 14):
                return dark
            return c if x % 3 else dark
    elif shape == 2:  # device box with a light
        if 4 <= y <= 11 and 1 <= x <= 14:
            if y in (4, 11) or x in (1, 14):
                return dark
            if 6 <= y <= 7 and 11 <= x <= 12:
                return (40, 220, 40, 255)
            return c
    else:  # panel with keys
        if 3 <= y <= 12 and 2 <= x <= 13:
            if y in (3, 12) or x in (2, 13):
                return dark
            return (240, 240, 240, 255) if (x % 3 == 1 and y % 3 == 1) else c
    return None


def toolbar_icon(i, x, y):
    """0 show all, 1 refresh, 2 batch configure, 3 stop batch, 4 locate, 5 offline configuration."""
    blue, red, green, grey = (50, 90, 170, 255), (200, 40, 40, 255), (40, 150, 60, 255), (90, 90, 90, 255)
    dx, dy = x - 7.5, y - 7.5
    r2 = dx * dx + dy * dy
    if i == 0:
        return blue if (x % 5 != 0 and y % 5 != 0 and 1 <= x <= 14 and 1 <= y <= 14) else None
    if i == 1:
        return green if 20 <= r2 <= 42 and not (x > 8 and y < 7) else (green if 9 <= x <= 13 and 2 <= y <= 4 else None)
    if i == 2:
        return blue if (y in (3, 7, 11) and 2 <= x <= 13) or (x == 2 and 3 <= y <= 11) else None
    if i == 3:
        return red if 2 <= x <= 13 and 2 <= y <= 13 and (x in (2, 13) or y in (2, 13) or abs(x - y) < 1 or abs(x + y - 15) < 1) else None
    if i == 4:
        return grey if 16 <= r2 <= 30 or (x in (7, 8) and (y < 3 or y > 12)) or (y in (7, 8) and (x < 3 or x > 12)) else None
    if i == 5:
        return blue if 2 <= x <= 13 and 3 <= y <= 12 and (y in (3, 12) or x in (2, 13) or (y == 6 and 4 <= x <= 11)) else None
    return None


def light(on):
    pixels = []
    for y in range(16):
        for x in range(16):
            dx, dy = x - 7.5, y - 7.5
            r2 = dx * dx + dy * dy
            pixels.append(0 if r2 > 42 else (3 if r2 > 30 else (1 if on else 2)))
    return pixels


def main():
    png("src/vorlign/shell/pictures/bitmap238.png", 16 * 24, 16, strip(24, device_icon))
    png("src/vorlign/shell/pictures/toolbar800.png", 16 * 6, 16, strip(6, toolbar_icon))
    # 217: a blinking red light (two frames); 288: a steady green one.
    red = [(240, 240, 240), (230, 30, 30), (120, 40, 40), (60, 60, 60)]
    frames = [dict(left=0, top=0, w=16, h=16, pixels=light(True), delay=50, disposal=1, transparent=0),
              dict(left=0, top=0, w=16, h=16, pixels=light(False), delay=50, disposal=1, transparent=0)]
    open("src/vorlign/shell/pictures/gif217.gif", "wb").write(gif(16, 16, red, frames))
    green = [(240, 240, 240), (30, 190, 60), (30, 90, 40), (60, 60, 60)]
    open("src/vorlign/shell/pictures/gif288.gif", "wb").write(
        gif(16, 16, green, [dict(left=0, top=0, w=16, h=16, pixels=light(True), delay=0, transparent=0)]))

    # Test files: palette 0 white, 1 red, 2 blue, 3 green.
    pal = [(255, 255, 255), (255, 0, 0), (0, 0, 255), (0, 255, 0)]
    d = "tests/data/gif/"
    full = lambda c: dict(left=0, top=0, w=4, h=4, pixels=[c] * 16)
    open(d + "one_frame.gif", "wb").write(gif(4, 4, pal, [dict(full(1), delay=10)]))
    comment = bytes([0x21, 0xFE, 3]) + b"abc" + b"\0"
    open(d + "no_image.gif", "wb").write(gif(4, 4, pal, [], extra=comment))
    delays = gif(4, 4, pal, [dict(full(1), delay=4), dict(full(2), delay=25), full(3)])
    open(d + "delays.gif", "wb").write(delays)
    open(d + "disposal3.gif", "wb").write(gif(4, 4, pal, [
        dict(full(1), delay=10, disposal=1),
        dict(left=1, top=1, w=2, h=2, pixels=[2] * 4, delay=10, disposal=3),
        dict(left=3, top=3, w=1, h=1, pixels=[3], delay=10, disposal=1)]))
    # Cut inside the second frame's image data.
    second = delays.index(b"\x2C", delays.index(b"\x2C") + 1)
    open(d + "truncated.gif", "wb").write(delays[:second + 14])


if __name__ == "__main__":
    main()
