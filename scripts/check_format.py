#!/usr/bin/env python3
"""Fails when a C++ source under src/ or tests/ is not laid out as
.clang-format says. The layout is that of one clang-format version (the one
Debian stable ships, scripts/packages.txt): without it the check is skipped
(exit 77), or fails in CI (CI set, or VORLIGN_REQUIRE_FORMATTER=1 as
scripts/test sets it after installing the packages)."""
import os
import pathlib
import re
import shutil
import subprocess
import sys

SKIPPED = 77
# Each version lays some constructs out differently.
VERSION = 14


def required():
    return any(os.environ.get(name, "").lower() not in ("", "0", "false", "no")
               for name in ("CI", "VORLIGN_REQUIRE_FORMATTER"))


def formatter():
    """The pinned clang-format, or None."""
    for name in (f"clang-format-{VERSION}", "clang-format"):
        tool = shutil.which(name)
        if not tool:
            continue
        run = subprocess.run([tool, "--version"], capture_output=True, text=True)
        found = re.search(r"version (\d+)\.", run.stdout)
        if run.returncode == 0 and found and int(found.group(1)) == VERSION:
            return tool
    return None


def sources(root):
    for folder in ("src", "tests"):
        for path in sorted((root / folder).rglob("*")):
            # Fixtures of the include check are data, not code.
            if path.suffix in (".h", ".hpp", ".cpp") and path.is_file() and \
                    not path.relative_to(root).as_posix().startswith("tests/data/"):
                yield path


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent).resolve()
    tool = formatter()
    if not tool:
        if required():
            print(f"clang-format {VERSION} is not installed: the layout cannot be checked")
            return 1
        print(f"clang-format {VERSION} is not installed: layout not checked")
        return SKIPPED
    files = [str(p) for p in sources(root)]
    faults = 0
    for start in range(0, len(files), 200):
        run = subprocess.run([tool, "--dry-run", "-Werror", "--style=file", *files[start:start + 200]],
                             cwd=root, capture_output=True, text=True)
        if run.returncode != 0:
            faults += 1
            print(run.stderr[:20000], end="")
    if faults:
        print("sources not laid out as .clang-format says: run clang-format -i on them")
        return 1
    print(f"{len(files)} sources laid out as .clang-format says")
    return 0


if __name__ == "__main__":
    sys.exit(main())
