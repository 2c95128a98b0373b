#!/usr/bin/env python3
"""Fails when a source folder includes a folder above it in the build order,
or when code below the user-interface line includes Qt."""
import pathlib
import re
import sys

# Build order of every source folder: a folder may include its own headers and
# those of lower levels only (folders of one level not each other's).
# docs/ARCHITECTURE.md explains the layers.
LEVEL = {
    "platform": 0,
    "vkshared": 1,
    "corvane/model": 2,
    # The program's non-UI folders.
    "vorlign/core": 10,
    "vorlign/communication": 11,
    "vorlign/devices": 12,
    "vorlign/registry": 13,
    "vorlign/uiinterfaces": 14,
    # The user-accounts module sits on the core services only.
    "vorlign/UserAccounts": 15,
    "vorlign/bdx": 16,
    "vorlign/alarms": 17,
    "vorlign/onlineupdate": 18,
    "vorlign/maintenance": 19,
    # The UI kit and the dialog libraries.
    "vkdialog": 30,
    "corvane": 31,
    "tellan": 32,
    "hollin": 32,
    # The program's windows: the subsystems' own windows, the shell that
    # opens them, the pages placed in the shell's frames, and the device
    # description views that place those pages.
    "vorlign/alarms/ui": 40,
    "vorlign/maintenance/ui": 40,
    "vorlign/onlineupdate/ui": 40,
    "vorlign/shell": 41,
    "vorlign/UserAccounts/ui": 42,
    "vorlign/controls": 42,
    "vorlign/bdx/ui": 43,
}
# The program's entry point wires every folder together.
PROGRAM = {"vorlign/shell/main.cpp"}
# Folders without Qt: everything below the UI kit.
QT_FREE = [name for name, level in LEVEL.items() if level < LEVEL["vkdialog"]]
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
QT = re.compile(r"^(Q[A-Za-z]+|Qt[A-Za-z]*/.*)$")


def folder_of(relative):
    """The LEVEL key of a path relative to src/, or None."""
    parts = relative.split("/")
    if len(parts) < 2:
        return None
    if parts[0] == "vorlign":
        key = "/".join(parts[:3]) if len(parts) >= 4 and parts[2] == "ui" else "/".join(parts[:2])
    elif parts[0] == "corvane":
        key = "corvane/model" if parts[1] == "model" else "corvane"
    else:
        key = parts[0]
    return key if key in LEVEL else None


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src")
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp") or not path.is_file():
            continue
        relative = path.relative_to(src).as_posix()
        here = folder_of(relative)
        if here is None or relative in PROGRAM:
            continue
        text = path.read_text(errors="replace")
        for inc in INCLUDE.findall(text):
            if here in QT_FREE and QT.match(inc):
                faults.append(f"{relative}: includes Qt <{inc}>")
                continue
            there = folder_of(inc)
            if there and there != here and LEVEL[there] >= LEVEL[here]:
                faults.append(f"{relative}: {here} includes {inc}")
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} include(s) break the layering")
        return 1
    print("includes follow the build order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
