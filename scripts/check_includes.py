#!/usr/bin/env python3
"""Fails when a source includes a header its target does not link, when a
folder includes a folder above it in its target, when the include graph of
the folders has a cycle, or when code below the user-interface line includes
Qt. With --links FILE (written by src/CMakeLists.txt) it also fails when the
table below no longer matches the targets' link graph.

usage: check_includes.py [SRC] [--links FILE]"""
import pathlib
import re
import sys

# Every target of src/CMakeLists.txt: its folders in their build order (a
# tuple is one level: those folders do not include each other) and the
# targets it links. A source may include the headers of its own folder, of
# the folders below it in its target, and of every target its target links,
# directly or through them. docs/ARCHITECTURE.md explains the layers.
TARGETS = {
    "vkplatform": (["platform"], []),
    "vkshared": (["vkshared"], ["vkplatform"]),
    "corvane_model": (["corvane/model"], ["vkshared", "vkplatform"]),
    # The program's non-UI folders; the user-accounts module sits on the core
    # services only.
    "vorlign_core": ([
        "vorlign/core", "vorlign/communication", "vorlign/devices", "vorlign/registry", "vorlign/uiinterfaces",
        "vorlign/UserAccounts", "vorlign/bdx", "vorlign/alarms", "vorlign/onlineupdate", "vorlign/maintenance"
    ], ["vkshared", "vkplatform", "corvane_model"]),
    # The UI kit and the dialog libraries: no device, registry or shell code.
    "vkdialog": (["vkdialog"], ["vkshared", "vkplatform"]),
    "corvane": (["corvane"], ["vkdialog", "vkshared", "vkplatform", "corvane_model"]),
    "tellan": (["tellan"], ["vkdialog", "vkshared", "vkplatform"]),
    "hollin": (["hollin"], ["vkdialog", "vkshared", "vkplatform"]),
    # The program's windows: the subsystems' own windows, the shell that
    # opens them, the pages placed in the shell's frames, and the device
    # description views that place those pages.
    "vorlign_ui": ([
        ("vorlign/alarms/ui", "vorlign/maintenance/ui", "vorlign/onlineupdate/ui"),
        "vorlign/shell",
        ("vorlign/UserAccounts/ui", "vorlign/controls"),
        "vorlign/bdx/ui",
    ], ["vorlign_core", "vkdialog", "corvane", "tellan", "hollin"]),
    # The entry point, which wires the windows together.
    "vorlign": (["vorlign"], ["vorlign_ui"]),
}
# Targets without Qt: everything below the UI kit.
QT_FREE = {"vkplatform", "vkshared", "corvane_model", "vorlign_core"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
QT = re.compile(r"^(Q[A-Za-z]+|Qt[A-Za-z]*/.*)$")


def folder_table():
    """Each folder: (its target, its level within the target)."""
    table = {}
    for target, (levels, _) in TARGETS.items():
        for level, entry in enumerate(levels):
            for folder in entry if isinstance(entry, tuple) else (entry,):
                table[folder] = (target, level)
    return table


FOLDERS = folder_table()


def reachable(target):
    """The targets whose headers `target` may include: itself and what it links."""
    seen = {target}
    todo = [target]
    while todo:
        for linked in TARGETS[todo.pop()][1]:
            if linked not in seen:
                seen.add(linked)
                todo.append(linked)
    return seen


def folder_of(relative, is_file_path):
    """The folder (a FOLDERS key) of a path relative to src/, or None."""
    parts = relative.split("/")
    if len(parts) < 2:
        return None
    if parts[0] == "vorlign":
        if len(parts) == 2:
            key = "vorlign" if is_file_path else None
        elif len(parts) >= 4 and parts[2] == "ui":
            key = "/".join(parts[:3])
        else:
            key = "/".join(parts[:2])
    elif parts[0] == "corvane":
        key = "corvane/model" if parts[1] == "model" else "corvane"
    else:
        key = parts[0]
    return key if key in FOLDERS else None


def cycles(edges):
    """Every strongly connected group of more than one folder, as a path that
    closes on its first folder."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(edges.get(node, ())):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                found.append(path_through(sorted(group), edges))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return found


def path_through(group, edges):
    """A cycle through the group's first folder, found breadth first."""
    start = group[0]
    members = set(group)
    back = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for nxt in sorted(edges.get(node, ())):
            if nxt == start:
                path = [node]
                while back[path[-1]] is not None:
                    path.append(back[path[-1]])
                return path[::-1] + [start]
            if nxt in members and nxt not in back:
                back[nxt] = node
                queue.append(nxt)
    return group + [start]


def read_links(path):
    """The link graph src/CMakeLists.txt writes: "target: linked;linked" a line."""
    links = {}
    for line in pathlib.Path(path).read_text().splitlines():
        if ":" not in line:
            continue
        target, linked = line.split(":", 1)
        links[target.strip()] = {name for name in linked.strip().split(";") if name in TARGETS}
    return links


def link_faults(path):
    faults = []
    links = read_links(path)
    for target, (_, linked) in TARGETS.items():
        if target not in links:
            continue  # not built in this configuration
        if set(linked) != links[target]:
            faults.append(f"{target}: the check allows {sorted(linked)}, the build links {sorted(links[target])}")
    for target in sorted(set(links) - set(TARGETS)):
        faults.append(f"{target}: a target the check does not know")
    return faults


def main(argv):
    args = list(argv)
    links = None
    if "--links" in args:
        at = args.index("--links")
        links = args[at + 1]
        del args[at:at + 2]
    src = pathlib.Path(args[0] if args else pathlib.Path(__file__).resolve().parent.parent / "src")
    faults = link_faults(links) if links else []
    edges = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp") or not path.is_file():
            continue
        relative = path.relative_to(src).as_posix()
        here = folder_of(relative, True)
        if here is None:
            continue
        target, level = FOLDERS[here]
        allowed = reachable(target)
        text = path.read_text(errors="replace")
        for inc in INCLUDE.findall(text):
            if target in QT_FREE and QT.match(inc):
                faults.append(f"{relative}: includes Qt <{inc}>")
                continue
            there = folder_of(inc, False)
            if there is None or there == here:
                continue
            edges.setdefault(here, set()).add(there)
            there_target, there_level = FOLDERS[there]
            if there_target not in allowed:
                faults.append(f"{relative}: {target} includes {inc} of {there_target}, which it does not link")
            elif there_target == target and there_level >= level:
                faults.append(f"{relative}: {here} includes {inc}, not below it in {target}")
    for cycle in cycles(edges):
        faults.append("folder cycle: " + " -> ".join(cycle))
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} fault(s) in the layering")
        return 1
    print("includes follow the link graph and the build order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
