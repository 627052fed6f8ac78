#!/usr/bin/env python3
"""The layering check: every project include goes to the file's own folder or to a lower
layer, so that the folders of each program form a one-way stack.

    scripts/check-layers.py [ROOT]

Exits 1 and names each offending include line when a file includes a header of a higher
layer or of a sibling folder of the same layer, or when one program includes the other.
Every form of a project include counts: "ladder/app/X.h" from the source root, a path
relative to the including file ("../app/X.h", "X.h"), and <ladder/app/X.h>.
Tests, benchmarks, fuzz targets and tools are leaves and are not checked.
"""
import os
import pathlib
import re
import sys

# Base libraries both programs use, lowest first. A base library includes only lower ones.
BASE = ["platform", "relaylink", "lcd"]

# Each program's folders and their layer: a folder may include its own headers, the base
# libraries and folders of a strictly lower layer.
PROGRAMS = {
    "ladder": {
        "program": 0,   # the program itself: tables, operands, the .lqd file, check, ...
        "sim": 1,       # the scan, the evaluators, the run-time tables, the clock
        "editor": 2,    # editing operations, clipboard, find, symbols, the command hub
        "panel": 3,     # the emulated front panel
        "params": 4,    # element parameter dialogs, text-screen editor
        "link": 4,      # relay operations
        "print": 4,     # printing and preview
        "view": 4,      # ladder painting and input
        "app": 5,       # the shell
    },
    "diagram": {
        "model": 0,     # the diagram object, blocks, pins, wires, .vfx, name pool, models
        "editor": 1,    # editing operations on the diagram
        "dialogs": 2,   # block and program dialogs
        "sim": 2,       # the simulation
        "view": 3,      # drawing, tools, mouse editing
        "panel": 4,     # the emulated front panel
        "link": 4,      # relay operations
        "print": 4,     # printing and preview
        "app": 5,       # the shell
    },
}

LEAVES = {"tests", "tools", "bench", "fuzz"}
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def place(rel):
    """(area, folder) of a project path: ('platform', None), ('ladder', 'sim'), ..."""
    parts = rel.parts
    if not parts:
        return None
    if parts[0] in BASE:
        return (parts[0], None)
    if parts[0] in PROGRAMS and len(parts) > 2:
        return (parts[0], parts[1])
    if parts[0] in PROGRAMS:
        return (parts[0], "")  # the program's main.cpp: above everything
    return None


def target(root, rel, quoted, name):
    """The project path (relative to root) that an include names, or None when it names
    no file of the project (a system or library header).

    A quoted name is looked up beside the including file first, as the compiler does:
    a name starting with "./" or "../", a name without a folder, and a name that exists
    there all resolve from the file's folder. Any other name, quoted or in angle
    brackets, is taken from the source root."""
    name = name.replace("\\", "/")
    if quoted:
        beside = pathlib.PurePosixPath(os.path.normpath((rel.parent / name).as_posix()))
        if name.startswith(("./", "../")) or "/" not in name or (root / beside).is_file():
            if beside.parts and beside.parts[0] == "..":
                return None   # outside the source tree
            return beside
    path = pathlib.PurePosixPath(os.path.normpath(name))
    if not path.parts or path.parts[0] == "..":
        return None
    return path


def allowed(src, dst):
    if src == dst:
        return True
    s_area, s_folder = src
    d_area, d_folder = dst
    if d_area in BASE:
        if s_area in BASE:
            return BASE.index(d_area) < BASE.index(s_area)
        return True
    if s_area in BASE or s_area != d_area:
        return False  # a base library or the other program
    if s_folder == "":
        return True
    layers = PROGRAMS[s_area]
    if s_folder not in layers or d_folder not in layers:
        return False
    return layers[d_folder] < layers[s_folder]


def check(root):
    problems = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".in") or not path.is_file():
            continue
        rel = pathlib.PurePosixPath(path.relative_to(root).as_posix())
        if rel.parts[0] == "build" or LEAVES & set(rel.parts):
            continue
        src = place(rel)
        if src is None:
            continue
        if src[0] in PROGRAMS and src[1] and src[1] not in PROGRAMS[src[0]]:
            problems.append(f"{rel}: folder '{src[1]}' has no layer; add it to {pathlib.Path(__file__).name}")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            quoted = m.group(1) is not None
            name = m.group(1) if quoted else m.group(2)
            named = target(root, rel, quoted, name)
            if named is None or (LEAVES & set(named.parts)):
                continue
            dst = place(named)
            if dst is None:
                continue
            if not allowed(src, dst):
                problems.append(f"{rel}:{number}: includes {name} (a higher layer or a sibling)")
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"layering check: {len(problems)} include(s) against the layers")
        return 1
    print("layering check: every include goes down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
