#!/usr/bin/env python3
"""A gate on the sources themselves, for a rule whose calls the link cannot
tell apart (one function, many modes): no C or C++ file under the folders
given, outside the allowed files and the test folders, names what the
pattern matches in its code. Comments are skipped. Each finding is printed
as file:line: text; the exit code is 1 when there is one.

  check_source_names.py --source TOP --pattern REGEX --folder lobby ...
                        [--allow lobby/x/File.cpp ...]
"""
import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".h", ".c", ".hpp")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def code_lines(text):
    """The file's lines with comments blanked, line numbers kept."""
    return COMMENT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text).split("\n")


def findings(top, folders, pattern, allowed):
    for folder in folders:
        for root, dirs, files in os.walk(os.path.join(top, folder)):
            dirs[:] = sorted(d for d in dirs if d != "tests")
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(root, name)
                relative = os.path.relpath(path, top).replace(os.sep, "/")
                if relative in allowed:
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(code_lines(f.read()), 1):
                        if pattern.search(line):
                            yield "%s:%d: %s" % (relative, number, line.strip())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, help="the top folder of the sources")
    parser.add_argument("--pattern", required=True, help="what no code outside the allowed files names")
    parser.add_argument("--folder", action="append", required=True, help="a folder under the top to read")
    parser.add_argument("--allow", action="append", default=[], help="a file (from the top) that may name it")
    args = parser.parse_args()
    found = list(findings(args.source, args.folder, re.compile(args.pattern), set(args.allow)))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
