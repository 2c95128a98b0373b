#!/usr/bin/env python3
"""Fails when a source folder includes a folder above it in the build order,
or when code below the user-interface line includes Qt."""
import pathlib
import re
import sys

# Build order of the program's folders: a folder may include its own and
# lower ones only.
ORDER = {
    "core": 1,
    "communication": 2,
    "devices": 4,
    "registry": 6,
    "uiinterfaces": 7,
    "bdx": 9,
    "alarms": 10,
    "onlineupdate": 11,
    "maintenance": 19,
    # The user-accounts module sits on the core services only.
    "UserAccounts": 8,
}
# Folders without Qt: the libraries under the program and the non-UI halves.
QT_FREE = ["platform", "vkshared", "corvane/model"] + ["vorlign/" + f for f in ORDER]
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
QT = re.compile(r"^(Q[A-Za-z]+|Qt[A-Za-z]*/.*)$")


def sources(folder):
    return sorted(p for p in folder.glob("*") if p.suffix in (".h", ".hpp", ".cpp") and p.is_file())


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src")
    faults = []
    for name in QT_FREE:
        for path in sources(src / name):
            for inc in INCLUDE.findall(path.read_text(errors="replace")):
                if QT.match(inc):
                    faults.append(f"{path.relative_to(src)}: includes Qt <{inc}>")
    for name, level in ORDER.items():
        for path in sources(src / "vorlign" / name):
            for inc in INCLUDE.findall(path.read_text(errors="replace")):
                m = re.match(r"vorlign/([^/]+)/", inc)
                if m and m.group(1) in ORDER and ORDER[m.group(1)] > level:
                    faults.append(f"{path.relative_to(src)}: {name} includes {inc}")
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} include(s) break the layering")
        return 1
    print("includes follow the build order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
