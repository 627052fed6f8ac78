#!/usr/bin/env python3
"""The library search path of the programs: no folder in it is empty or relative.

    scripts/check-search-path.py EXECUTABLE...

The dynamic loader reads an empty or relative folder of an executable's RPATH or RUNPATH
against the current directory, so a program started from a folder holding a library of
the same name as one of Qt's would load that library. Exits 1 and names each such folder.
"""
import subprocess
import sys


def search_paths(executable):
    """The RPATH and RUNPATH entries of the executable's dynamic section."""
    out = subprocess.run(["readelf", "-d", "-W", executable], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        if "(RPATH)" in line or "(RUNPATH)" in line:
            start, end = line.find("["), line.rfind("]")
            if start >= 0 and end > start:
                yield line.split("(")[1].split(")")[0], line[start + 1:end]


def main(executables):
    faults = 0
    for executable in executables:
        for kind, value in search_paths(executable):
            for folder in dict.fromkeys(value.split(":")):
                if folder.startswith("/") or folder.startswith("$ORIGIN") or folder.startswith("${ORIGIN}"):
                    continue
                faults += 1
                shown = folder if folder else "(empty: the current directory)"
                print(f"{executable}: {kind} folder {shown} is searched relative to the current directory")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
