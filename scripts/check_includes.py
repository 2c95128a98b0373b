#!/usr/bin/env python3
"""Fails when a source includes a header its target does not link, when a
folder includes a folder above it in its target, when the include graph of
the folders has a cycle, or when code below the user-interface line includes
Qt, or when a folder of ours is not in its table (every folder is a node of
its own). With --links FILE (written by src/CMakeLists.txt for every target
it defines) it also fails when the table below no longer matches the
targets' link graph.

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
    "vkplatform": (["platform", "platform/usb"], []),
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
    # Corvane's dialogs: the record editors' controls and the text pictures
    # first, then the editors and pages built on them, then the pages built
    # on those.
    "corvane": ([
        ("corvane", "corvane/controls", "corvane/pictures"),
        ("corvane/status", "corvane/editors", "corvane/panelconfig"),
        ("corvane/audio", "corvane/listeditors"),
    ], ["vkdialog", "vkshared", "vkplatform", "corvane_model"]),
    "tellan": ([("tellan", "tellan/pictures")], ["vkdialog", "vkshared", "vkplatform"]),
    "hollin": ([("hollin", "hollin/pictures")], ["vkdialog", "vkshared", "vkplatform"]),
    # The program's windows: the subsystems' own windows, the shell that
    # opens them, the pages placed in the shell's frames, and the device
    # description views that place those pages.
    "vorlign_ui": ([
        ("vorlign/alarms/ui", "vorlign/maintenance/ui", "vorlign/onlineupdate/ui"),
        ("vorlign/shell", "vorlign/shell/pictures"),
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


# The first folder of every path of ours: an include below one of them is
# one of ours, and its folder must be in the table.
ROOTS = {folder.split("/")[0] for folder in FOLDERS}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".inc")


def folder_of(relative):
    """The folder of a path relative to src/: None for a path not of ours
    (a system or library header, or a name without a folder), else the
    folder, which may be one the table does not know."""
    parts = relative.split("/")
    if len(parts) < 2 or parts[0] not in ROOTS:
        return None
    return "/".join(parts[:-1])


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
    lines = {}
    for line in pathlib.Path(path).read_text().splitlines():
        if ":" not in line:
            continue
        target, linked = line.split(":", 1)
        lines[target.strip()] = linked.strip().split(";")
    # Every target the build defines has a line; what else a target links
    # (Qt, the system's libraries) is not ours to check.
    return {target: {name for name in linked if name in lines} for target, linked in lines.items()}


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
    unknown = set()
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(src).as_posix()
        here = folder_of(relative)
        if here is None:
            continue
        if here not in FOLDERS:
            unknown.add(here)
            continue
        target, level = FOLDERS[here]
        allowed = reachable(target)
        text = path.read_text(errors="replace")
        for inc in INCLUDE.findall(text):
            if target in QT_FREE and QT.match(inc):
                faults.append(f"{relative}: includes Qt <{inc}>")
                continue
            there = folder_of(inc)
            if there is None or there == here:
                continue
            if there not in FOLDERS:
                faults.append(f"{relative}: includes {inc} of {there}, a folder the check does not know")
                continue
            edges.setdefault(here, set()).add(there)
            there_target, there_level = FOLDERS[there]
            if there_target not in allowed:
                faults.append(f"{relative}: {target} includes {inc} of {there_target}, which it does not link")
            elif there_target == target and there_level >= level:
                faults.append(f"{relative}: {here} includes {inc}, not below it in {target}")
    for folder in sorted(unknown):
        faults.append(f"{folder}: a folder the check does not know; give it its target and level in the table")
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
