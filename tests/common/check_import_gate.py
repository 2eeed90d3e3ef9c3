#!/usr/bin/env python3
"""Fails when code outside a gate calls what the gate guards.

A gate is a set of source folders through which every call of some system
functions must go (the lobby's network requests, the upgrade agent's file
changes). This reads the undefined symbols of every object file of the
build folders it is given, maps each object back to its source file and
prints each guarded function that an object outside the gate's folders
calls. Exit 1 when there is one, 0 when there is none, 2 when it found no
object at all (a check that reads nothing would pass for nothing).

CMake names an object CMakeFiles/<target>.dir/<source below the target's
folder>.obj, so the source of BUILD/<sub>/CMakeFiles/<t>.dir/<rel>.obj is
SOURCE/<sub>/<rel>.
"""

import argparse
import os
import re
import subprocess
import sys


def object_files(paths):
    for path in paths:
        if os.path.isfile(path):
            yield path
            continue
        for folder, _, names in os.walk(path):
            for name in names:
                if name.endswith(".obj"):
                    yield os.path.join(folder, name)


def source_of(obj, build, source):
    relative = os.path.relpath(os.path.abspath(obj), build)
    parts = relative.split(os.sep)
    if "CMakeFiles" not in parts:
        return None
    at = parts.index("CMakeFiles")
    below_target = parts[at + 2:]
    if not below_target:
        return None
    below_target[-1] = below_target[-1][: -len(".obj")]
    return os.path.normpath(os.path.join(source, *parts[:at], *below_target))


def undefined_symbols(nm, obj):
    out = subprocess.run([nm, "-u", obj], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        name = line.split()[-1] if line.split() else ""
        # Imports through a DLL's import library carry the __imp_ prefix.
        yield name[len("__imp_"):] if name.startswith("__imp_") else name


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--nm", required=True, help="the nm of the objects' toolchain")
    parser.add_argument("--symbols", required=True, help="regular expression of the guarded functions")
    parser.add_argument("--allow", action="append", default=[], help="a source folder of the gate")
    parser.add_argument("--build", required=True, help="the build folder")
    parser.add_argument("--source", required=True, help="the source folder")
    parser.add_argument("--ignore", help="regular expression of source paths not to read (e.g. tests)")
    parser.add_argument("paths", nargs="+", help="object files or build sub-folders to read")
    args = parser.parse_args()

    guarded = re.compile(args.symbols)
    build = os.path.abspath(args.build)
    source = os.path.abspath(args.source)
    gate = [os.path.normpath(os.path.join(source, folder)) + os.sep for folder in args.allow]

    ignored = re.compile(args.ignore) if args.ignore else None
    read = 0
    outside = []
    for obj in sorted(object_files(args.paths)):
        read += 1
        src = source_of(obj, build, source) or obj
        if ignored and ignored.search(os.path.relpath(src, source)):
            continue
        if any(src.startswith(folder) for folder in gate):
            continue
        for symbol in undefined_symbols(args.nm, obj):
            if guarded.fullmatch(symbol):
                outside.append((os.path.relpath(src, source), symbol))
    if read == 0:
        print("check_import_gate: no object files under %s" % " ".join(args.paths))
        return 2
    for src, symbol in sorted(set(outside)):
        print("outside the gate: %s calls %s" % (src, symbol))
    print("check_import_gate: %d objects read, %d calls outside the gate" % (read, len(set(outside))))
    return 1 if outside else 0


if __name__ == "__main__":
    sys.exit(main())
