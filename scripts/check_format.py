#!/usr/bin/env python3
"""Fails when a C++ source under src/ or tests/ is not laid out as
.clang-format says. Without clang-format the check is skipped (exit 77)."""
import pathlib
import shutil
import subprocess
import sys

SKIPPED = 77


def sources(root):
    for folder in ("src", "tests"):
        for path in sorted((root / folder).rglob("*")):
            # Fixtures of the include check are data, not code.
            if path.suffix in (".h", ".hpp", ".cpp") and path.is_file() and \
                    not path.relative_to(root).as_posix().startswith("tests/data/"):
                yield path


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent).resolve()
    tool = shutil.which("clang-format")
    if not tool:
        print("clang-format is not installed: layout not checked")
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
