#!/usr/bin/env python3
"""Fails when a source writes an event code as a number: every code has its
name in vorlign/core/EventCodes.h, and that list is the only place with the
numbers."""
import pathlib
import re
import sys

LIST = "vorlign/core/EventCodes.h"
NAMED = re.compile(r"^\s*(\w+)\s*=\s*(\d+)\s*,", re.M)
# A whole decimal number: not part of a name, a hex literal or a fraction.
NUMBER = re.compile(r"(?<![\w.])(\d+)(?![\w.])")


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src")
    listing = src / LIST
    codes = {number for _, number in NAMED.findall(listing.read_text())} if listing.is_file() else set()
    if not codes:
        print(f"{LIST}: no event codes found")
        return 1
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp") or not path.is_file() or path == listing:
            continue
        relative = path.relative_to(src).as_posix()
        for row, line in enumerate(path.read_text(errors="replace").splitlines(), start=1):
            for code in NUMBER.findall(line):
                if code in codes:
                    faults.append(f"{relative}:{row}: {code}")
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} bare event code(s): write the name from {LIST}")
        return 1
    print(f"every one of {len(codes)} event codes is written by its name")
    return 0


if __name__ == "__main__":
    sys.exit(main())
