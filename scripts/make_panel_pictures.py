#!/usr/bin/env python3
"""Draws Corvane's panel pictures and writes the panel-model table the panel
display holds, both from the one table below, so that the key rectangles in
the code and on the pictures cannot drift apart.

Run from the repository root; the outputs are committed:
  src/corvane/pictures/<id>.png              the panel and key pictures
  src/corvane/panelconfig/PanelModelTable.inc the rows of the model table
With --check nothing is written; the run fails when an output differs."""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_shell_pictures import png  # noqa: E402

# The display recolours pictures by pixel value: these are exact.
KEY_GREY = (234, 234, 234)     # standard key, unlit page button
LIT_GREEN = (20, 150, 20)      # lit page button
TOUCH_KEY = (142, 147, 142)    # touch-panel key
EDGE = (44, 44, 48)            # key edges: blue neither 0x14 nor 0xEA
BODY = (70, 76, 86)
FRAME = (120, 126, 136)
SCREEN = (0, 0, 0)
NET_BODY = (52, 56, 64)
NET_FACE = (205, 208, 212)
NET_SELECTED = (234, 234, 20)


def grid(xs, ys, height, width):
    """Rectangles (x, y, height, width) row by row."""
    return [(x, y, height, width) for y in ys for x in xs]


def stepped_widths(xs, y, height, last_width):
    """Keys as wide as the step to the next x, the last one last_width wide."""
    return [(x, y, height, (xs[i + 1] - x) if i + 1 < len(xs) else last_width) for i, x in enumerate(xs)]


def steps(start, step, count):
    return [start + step * i for i in range(count)]


# --- the rows given in full ---------------------------------------------------
ROW2_RECTS = [(59 + 14 * k, 12, 9, 9) for k in range(24)] + [(59 + 14 * (k - 24), 28, 9, 9) for k in range(24, 48)]

ROW10_XS = [33, 50, 66, 83, 99, 116, 132, 149, 166, 182, 199, 215, 232, 248, 265, 281]
ROW10_FIXED_XS = [404, 421, 437]  # the fixed keys follow the same width rule
ROW10_RECTS = (stepped_widths(ROW10_XS, 8, 17, 17) + stepped_widths(ROW10_XS, 25, 17, 17) +
               stepped_widths(ROW10_FIXED_XS, 8, 17, 17) + stepped_widths(ROW10_FIXED_XS, 25, 17, 17))
ROW10_RANGES = [(32, 37, 128, 133)] + [(0, 31, 32 * p, 32 * p + 31) for p in range(4)]
ROW10_BUTTONS = [(339, y, 7, 7) for y in (10, 18, 26, 34)]

ROW14_XS = [290, 307, 323, 340, 356, 373, 389, 406, 422, 439, 455]
ROW14_RECTS = [r for y in (8, 25, 52, 69) for r in stepped_widths(ROW14_XS, y, 17, 16)]
ROW14_RANGES = [(0, 43, 44 * p, min(44 * p + 43, 187)) for p in range(5)]
ROW14_BUTTONS = [(34, 31, 17, 16), (34, 47, 17, 17)]

ROW27_BLOCK = grid([81, 128, 175, 222], [16, 67], 34, 34)
ROW27_PAGED = [(318 + 47 * (s - 8), 16, 34, 34) for s in range(8, 24)] + \
              [(318 + 47 * (s - 24), 67, 34, 34) for s in range(24, 40)]
ROW27_RECTS = ROW27_BLOCK + ROW27_PAGED + ROW27_PAGED + [(1072, 16, 34, 34), (1072, 67, 34, 34)]
ROW27_RANGES = [(0, 7, 0, 7), (8, 39, 8, 39), (8, 39, 40, 71), (40, 45, 72, 77)]
ROW27_BUTTONS = [(1072, 16, 34, 34), (1072, 67, 34, 34)]

ROW32_XS = [31, 51, 72, 93, 113, 134, 154, 175, 195, 216, 237, 257, 278, 298, 319, 340, 360, 381]
ROW32_RECTS = grid(ROW32_XS, [13, 32, 52, 71], 12, 15)

# --- rows of our own -----------------------------------------------------------
NET_XS = steps(318, 47, 16)           # the panel-network source block
NET_BLOCK_XS = [81, 128, 175, 222]    # the panel-network function block

ROWS_1_19 = grid(steps(30, 13, 33), [8, 28, 48, 68], 12, 12) + [(472, 8, 12, 12), (472, 28, 12, 12)]
ROWS_4_18 = grid(steps(30, 14, 33), [10, 27], 11, 11)
ROWS_8_9 = grid(steps(200, 20, 8), [4, 18, 32], 12, 16)
ROW12 = grid(steps(250, 18, 8), [10, 27], 12, 14)
ROW5_RECTS = grid(steps(60, 22, 4), [24, 52], 18, 18) + grid(steps(200, 22, 4), [24, 52], 18, 18)
ROW5_RANGES = [(0, 7, 16, 23), (8, 15, 0, 7), (8, 15, 8, 15)]
ROW5_BUTTONS = [(300, 28, 9, 9), (300, 56, 9, 9)]
ROW1604 = (grid(NET_BLOCK_XS, [16, 67], 34, 34) + grid(NET_XS[:8], [16, 67], 34, 34) +
           grid(steps(760, 47, 4), [16], 34, 34) + [(0, 0, 0, 0)] * 3)
ROW1616 = (grid(NET_BLOCK_XS, [16, 67], 34, 34) + grid(NET_XS, [16, 67], 34, 34) +
           [(1072, 16, 34, 34), (1072, 67, 34, 34), (1119, 16, 34, 34)])
ROW3232XY = (grid(NET_BLOCK_XS, [16, 67], 34, 34) + grid(NET_XS, [16, 67, 118, 169], 34, 34) +
             [(1150, 16, 34, 34), (1150, 67, 34, 34), (1150, 118, 34, 34)])
ROW6404 = (grid(NET_BLOCK_XS, [16, 70], 34, 34) + grid(NET_XS, [16, 70, 124, 178], 34, 34) +
           grid(steps(1120, 47, 4), [16], 34, 34) + grid(steps(1120, 47, 3), [70], 34, 34))
ROW6464TP = (grid(NET_BLOCK_XS, [16, 67, 118], 34, 34) + [(81, 169, 34, 34)] +
             grid(NET_XS, [16, 67, 118, 169], 34, 34))
ROW6464TP_RANGES = [(0, 12, 128, 140), (13, 76, 0, 63), (13, 76, 64, 127)]
ROW6464XY = (grid(NET_BLOCK_XS, [16, 67, 118], 34, 34) + grid([81, 128, 175], [169], 34, 34) +
             grid(NET_XS, [16, 67], 34, 34) + [(0, 0, 0, 0)] * 32)
ROW6464XY_RANGES = [(0, 14, 128, 142)] + [(15, 46, 32 * p, 32 * p + 31) for p in range(4)]


def row(code, picture, size, size_class, slots, keys, pages, mode, rects=(), ranges=(), buttons=()):
    return dict(code=code, picture=picture, size=size, size_class=size_class, slots=slots, keys=keys,
                pages=pages, mode=mode, rects=list(rects), ranges=list(ranges), buttons=list(buttons))


# The model table in the order its rows are added. code -1 is the null model.
ROWS = [
    row(-1, 899, (504, 48), 1, 0, 0, 0, 1),
    row(17, 907, (504, 94), 2, 134, 134, 0, 1, ROWS_1_19),
    row(4, 905, (504, 48), 1, 48, 48, 0, 1, ROW2_RECTS),
    row(3, 908, (504, 48), 1, 24, 24, 0, 1, grid(steps(150, 18, 12), [6, 27], 13, 13)),
    row(16, 906, (504, 48), 1, 66, 66, 0, 1, ROWS_4_18),
    row(5, 913, (504, 94), 2, 16, 24, 2, 1, ROW5_RECTS, ROW5_RANGES, ROW5_BUTTONS),
    row(9, 915, (504, 94), 2, 72, 72, 0, 1, grid(steps(60, 22, 18), [6, 28, 50, 72], 16, 18)),
    row(10, 914, (504, 94), 2, 40, 40, 0, 1, grid(steps(40, 22, 20), [20, 52], 20, 18)),
    row(11, 903, (504, 48), 1, 24, 24, 0, 1, ROWS_8_9),
    row(18, 903, (504, 48), 1, 24, 24, 0, 1, ROWS_8_9),
    row(14, 917, (504, 48), 1, 38, 134, 4, 1, ROW10_RECTS, ROW10_RANGES, ROW10_BUTTONS),
    row(12, 916, (504, 94), 2, 26, 26, 0, 1, grid(steps(120, 24, 13), [20, 54], 20, 20)),
    row(19, 904, (504, 48), 1, 16, 16, 0, 1, ROW12),
    row(6, 904, (504, 48), 1, 8, 10, 0, 1, ROW12[:8]),
    row(7, 910, (504, 94), 2, 44, 188, 2, 0, ROW14_RECTS, ROW14_RANGES, ROW14_BUTTONS),
    row(20, 900, (504, 48), 1, 0, 0, 0, 1),
    row(25, 901, (504, 48), 1, 0, 0, 0, 1),
    row(26, 902, (504, 48), 1, 0, 0, 0, 1),
    row(21, 906, (504, 48), 1, 66, 66, 0, 1, ROWS_4_18),
    row(22, 907, (504, 94), 2, 134, 134, 0, 1, ROWS_1_19),
    row(24, 911, (505, 48), 1, 38, 150, 4, 1, ROW10_RECTS, ROW10_RANGES, ROW10_BUTTONS),
    row(23, 912, (505, 48), 1, 38, 150, 4, 1, ROW10_RECTS, ROW10_RANGES, ROW10_BUTTONS),
    row(8, 909, (504, 94), 2, 48, 192, 0, 1, grid(steps(50, 18, 24), [20, 52], 20, 16)),
    row(15, 918, (506, 48), 1, 38, 134, 4, 1, ROW10_RECTS, ROW10_RANGES, ROW10_BUTTONS),
    row(29, 937, (1280, 220), 2, 75, 75, 0, 1, ROW3232XY),
    row(30, 924, (1280, 117), 1, 31, 31, 0, 1, ROW1604),
    row(31, 923, (1280, 117), 1, 43, 43, 0, 1, ROW1616),
    row(32, 925, (1280, 117), 1, 45, 77, 2, 1, ROW27_RECTS, ROW27_RANGES, ROW27_BUTTONS),
    row(36, 928, (1345, 238), 2, 79, 79, 0, 1, ROW6404),
    row(34, 929, (1251, 220), 2, 77, 141, 2, 1, ROW6464TP, ROW6464TP_RANGES, [(1100, 16, 34, 34), (1100, 67, 34, 34)]),
    row(35, 930, (1303, 228), 2, 79, 143, 4, 1, ROW6464XY, ROW6464XY_RANGES,
        [(1150, y, 34, 34) for y in (16, 67, 118, 169)]),
    row(37, 936, (504, 48), 1, 0, 0, 0, 1),
    row(38, 1829, (506, 96), 1, 72, 72, 0, 1, ROW32_RECTS),
]

NETWORK_CODES = {29, 30, 31, 32, 33, 34, 35, 36}
TOUCH_CODE = 38


def check_rows():
    """The record's bounds, and every rectangle inside its picture."""
    for i, r in enumerate(ROWS):
        w, h = r["size"]
        assert len(r["rects"]) <= 256 and len(r["ranges"]) <= 17 and len(r["buttons"]) <= 16, i
        assert len(r["rects"]) in (0, r["slots"]) or r["slots"] < len(r["rects"]), i
        for x, y, rh, rw in r["rects"] + r["buttons"]:
            if (x, y, rh, rw) != (0, 0, 0, 0):
                assert 0 <= x and x + rw <= w and 0 <= y and y + rh <= h, (i, x, y)


# --- pictures ---------------------------------------------------------------------
class Canvas:
    def __init__(self, width, height, colour):
        self.w, self.h = width, height
        self.px = [[colour] * width for _ in range(height)]

    def fill(self, x, y, w, h, colour):
        for yy in range(max(0, y), min(self.h, y + h)):
            line = self.px[yy]
            for xx in range(max(0, x), min(self.w, x + w)):
                line[xx] = colour

    def frame(self, x, y, w, h, colour, thickness=1):
        self.fill(x, y, w, thickness, colour)
        self.fill(x, y + h - thickness, w, thickness, colour)
        self.fill(x, y, thickness, h, colour)
        self.fill(x + w - thickness, y, thickness, h, colour)

    def paste(self, other, x, y):
        for yy in range(other.h):
            for xx in range(other.w):
                if 0 <= x + xx < self.w and 0 <= y + yy < self.h:
                    self.px[y + yy][x + xx] = other.px[yy][xx]

    def rgba(self):
        return [[(r, g, b, 255) for (r, g, b) in line] for line in self.px]


def network_key(face):
    """A 35 x 35 key: a dark rim round the face."""
    c = Canvas(35, 35, face)
    c.frame(0, 0, 35, 35, (30, 30, 34), 2)
    c.frame(2, 2, 31, 31, (160, 162, 166))
    return c


def standard_key(c, x, y, h, w, face):
    """A key face inside a one-pixel edge; the face is what the display recolours."""
    c.fill(x, y, w, h, EDGE)
    c.fill(x + 1, y + 1, w - 2, h - 2, face)


def draw_standard(r):
    w, h = r["size"]
    c = Canvas(w, h, BODY)
    c.frame(0, 0, w, h, FRAME, 2)
    # A status window at the left, as the panels have beside their keys.
    c.fill(8, 8, 16, h - 16, SCREEN)
    c.fill(11, 11, 10, 4, (30, 120, 200))
    if r["mode"] == 0:
        c.fill(81, 21, 122, 35, SCREEN)  # the page-number window
    for x, y, rh, rw in r["rects"][:r["slots"]]:
        if rh and rw:
            standard_key(c, x, y, rh, rw, KEY_GREY)
    for i, (x, y, rh, rw) in enumerate(r["buttons"]):
        standard_key(c, x, y, rh, rw, KEY_GREY)
        if r["mode"] == 0:  # stepped: a back and a forward arrow
            cx, cy = x + rw // 2, y + rh // 2
            for d in range(4):
                xx = cx + 1 - d if i else cx - 2 + d
                c.fill(xx, cy - d, 1, 2 * d + 1, EDGE)
    return c


def draw_touch(r):
    w, h = r["size"]
    c = Canvas(w, h, (36, 40, 44))
    c.frame(0, 0, w, h, FRAME, 2)
    c.fill(404, 13, 90, 70, SCREEN)
    for x, y, rh, rw in r["rects"]:
        c.fill(x, y, rw, rh, TOUCH_KEY)
    return c


def draw_network(r, key):
    w, h = r["size"]
    c = Canvas(w, h, NET_BODY)
    c.frame(0, 0, w, h, FRAME, 3)
    c.fill(14, 16, 50, h - 32, SCREEN)
    for x, y, rh, rw in r["rects"][:r["slots"]] + r["buttons"]:
        if rh and rw:
            c.paste(key, x, y)
    return c


def pictures():
    """Every picture once, drawn from the row with the most slots."""
    out = {}
    for r in sorted(ROWS, key=lambda r: -r["slots"]):
        if r["picture"] in out:
            drawn = out[r["picture"]][1]
            assert drawn["size"] == r["size"] and drawn["rects"][:r["slots"]] == r["rects"][:r["slots"]], r["picture"]
            continue
        if r["code"] in NETWORK_CODES:
            c = draw_network(r, network_key(NET_FACE))
        elif r["code"] == TOUCH_CODE:
            c = draw_touch(r)
        else:
            c = draw_standard(r)
        out[r["picture"]] = (c, r)
    pics = {pid: c for pid, (c, _) in out.items()}
    pics[926] = network_key(NET_FACE)
    pics[927] = network_key(NET_SELECTED)
    return pics


# --- the table for the code -----------------------------------------------------------
def cpp_list(items, kind):
    return ", ".join("{%d, %d, %d, %d}" % t for t in items)


def table_text():
    lines = ["// Written by scripts/make_panel_pictures.py, which draws the pictures from the same",
             "// rows; change the script and run it again instead of editing this file.",
             "// Rectangles are {x, y, height, width}, ranges {firstSlot, lastSlot, firstKey, lastKey}.",
             "// clang-format off"]
    arrays = {}  # rows sharing a picture share its arrays
    refs = []
    for i, r in enumerate(ROWS):
        names = []
        for name, items in (("Rects", r["rects"]), ("Ranges", r["ranges"]), ("Buttons", r["buttons"])):
            key = (name, tuple(items))
            if not items:
                names.append("{}")
            elif key in arrays:
                names.append(arrays[key])
            else:
                kind = "PageRange" if name == "Ranges" else "KeyRect"
                arrays[key] = "kRow%d%s" % (i, name)
                names.append(arrays[key])
                lines.append("constexpr %s %s[] = {" % (kind, arrays[key]))
                for at in range(0, len(items), 8):
                    lines.append("    " + cpp_list(items[at:at + 8], kind) + ",")
                lines.append("};")
        refs.append(", ".join(names))
    lines.append("")
    lines.append("// code (-1: the null model), picture, picture size, size class, slots, keys, pages, page mode")
    lines.append("constexpr PanelModelRow kPanelModelRows[] = {")
    for i, r in enumerate(ROWS):
        refs_i = refs[i]
        lines.append("    {%d, %d, %d, %d, %d, %d, %d, %d, %d, %s}," % (
            r["code"], r["picture"], r["size"][0], r["size"][1], r["size_class"], r["slots"], r["keys"],
            r["pages"], r["mode"], refs_i))
    lines.append("};")
    lines.append("// clang-format on")
    return "\n".join(lines) + "\n"


def png_pixels(data):
    """The size and filtered rows of a PNG written by png(): what the picture
    shows, whatever the compressor made of it."""
    at, size, idat = 8, None, b""
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            size = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    return size, zlib.decompress(idat)


def main():
    check = "--check" in sys.argv
    check_rows()
    table = "src/corvane/panelconfig/PanelModelTable.inc"
    stale = []
    old = open(table, "rb").read() if os.path.exists(table) else None
    if old != table_text().encode():
        stale.append(table)
        if not check:
            with open(table, "wb") as f:
                f.write(table_text().encode())
    for pid, c in sorted(pictures().items()):
        path = "src/corvane/pictures/%d.png" % pid
        raw = b"".join(b"\0" + bytes(v for px in line for v in px) for line in c.rgba())
        try:
            same = png_pixels(open(path, "rb").read()) == ((c.w, c.h), raw)
        except (OSError, zlib.error, struct.error):
            same = False
        if not same:
            stale.append(path)
            if not check:
                png(path, c.w, c.h, c.rgba())
    if check and stale:
        print("out of date (run scripts/make_panel_pictures.py): " + ", ".join(stale))
        return 1
    print("panel pictures and model table are up to date" if check else "wrote " + ", ".join(stale or ["nothing"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
