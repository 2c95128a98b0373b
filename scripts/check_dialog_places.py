#!/usr/bin/env python3
"""Fails when a dialog places a control by mapping its template rectangle
itself: setGeometry(...MapDialogRect(...)) belongs to the dialog kit
(vkdialog/DialogLayout.cpp); every other source calls vkui::PlaceAt or one
of the kit's Add functions, which also give the control its id."""
import pathlib
import re
import sys

KIT = "vkdialog/"
# One statement: setGeometry( up to its semicolon, holding MapDialogRect(.
HAND_PLACED = re.compile(r"setGeometry\s*\([^;]*?MapDialogRect\s*\(", re.S)


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src")
    faults = []
    sources = 0
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp") or not path.is_file():
            continue
        relative = path.relative_to(src).as_posix()
        if relative.startswith(KIT):
            continue
        sources += 1
        text = path.read_text(errors="replace")
        for match in HAND_PLACED.finditer(text):
            faults.append(f"{relative}:{text.count(chr(10), 0, match.start()) + 1}: hand-placed control")
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} control(s) placed by hand: use vkui::PlaceAt or the kit's Add functions")
        return 1
    if sources == 0:
        print("no sources found")
        return 1
    print(f"no control of {sources} sources is placed by hand")
    return 0


if __name__ == "__main__":
    sys.exit(main())
