#!/usr/bin/env python3
"""Fails when code outside a gate calls what the gate guards.

A gate is a set of source folders through which every call of some system
functions must go (the lobby's network requests, the upgrade agent's file
changes, the suite's reading of addresses). This reads every object that
the linker put into each program, as the linker's map of that program
names it: the program's own objects and every member of a library that it
took, the toolchain's runtime and import libraries (the platform) aside.
It maps each object back to its source through the build's compile
commands and prints each guarded function that an object outside the
gate's folders calls, looks up by name (a string of the object standing
alone in its data, where anything in the links calls GetProcAddress), or
reaches as a COM class or interface by the identifier's bytes in its data
(__uuidof and IID_PPV_ARGS leave no symbol). An allowance lets one object
call a guarded function: only from the one wrapper it names, in a
read-only form the wrapper fixes, the object's other calls lying in code
that the link never reaches (gate_wrappers.py), or, where it names none,
from anywhere in the object. Exit 1 when such a call is made, 0
when there is none, 2 when the check cannot read what it was given: a map,
or an object or library member that a map names, is missing, a map names
nothing, a gate folder has no object in the link, or an allowed call is
made by no object (a check that reads nothing would pass for nothing).

What it cannot see: a name looked up that the program builds at run time
(joined, decoded) rather than holds; a COM identifier built at run time,
or a class made from its ProgID and driven through IDispatch alone;
the arguments of a call (a flag that makes a folder lookup create the
folder, a mode that makes an open write), so such a route counts whatever
its arguments, but for the calls of an allowed wrapper, and an allowance
that names no wrapper allows the call in any mode; code loaded at run time
from outside the link.
"""

import argparse
import functools
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import uuid

import gate_routes
import gate_wrappers

ARCHIVE_MAGIC = b"!<arch>\n"
# Inputs that the linker makes itself and names in its map.
LINKER_MADE = {"dll stuff", "linker stubs"}


class CheckError(Exception):
    pass


# Many objects share a folder: each path is resolved once.
realpath = functools.lru_cache(maxsize=None)(os.path.realpath)


def linked_inputs(map_path):
    """The objects and archive members of one link: ([object], [(archive, member)]).

    Relative paths start at the map's folder, where the link ran."""
    folder = os.path.dirname(os.path.abspath(map_path))
    try:
        with open(map_path, encoding="utf-8", errors="replace") as lines:
            text = lines.read().splitlines()
    except OSError as error:
        raise CheckError("cannot read the link map %s: %s" % (map_path, error.strerror))

    def resolve(path):
        return os.path.normpath(os.path.join(folder, path))

    # Read by its structure, not by its headings, which the linker writes in
    # the language of the locale it ran in: the archive members it took come
    # first, each "archive.a(member)" at the start of a line, before the
    # first LOAD line of the memory map.
    members, loaded = [], []
    for line in text:
        if line.startswith("LOAD "):
            if line[len("LOAD "):].strip() not in LINKER_MADE:
                loaded.append(resolve(line[len("LOAD "):].strip()))
            continue
        if not loaded and line and not line[0].isspace():
            found = re.match(r"(\S.*?\.a)\(([^()]+)\)(\s|$)", line)
            if found:
                members.append((resolve(found.group(1)), found.group(2)))
    if not members and not loaded:
        raise CheckError("the link map %s names no object" % map_path)
    objects = []
    for path in dict.fromkeys(loaded):
        try:
            with open(path, "rb") as file:
                archive = file.read(len(ARCHIVE_MAGIC)) == ARCHIVE_MAGIC
        except OSError:
            raise CheckError("%s names %s, which is missing" % (map_path, path))
        # The linker reads a .def file as the module's exports, not as code.
        if not archive and not path.lower().endswith(".def"):
            objects.append(path)
    return objects, list(dict.fromkeys(members))


def archive_members(path, wanted):
    """The bytes of each member of a GNU or BSD archive whose name is wanted,
    each member of that name (an archive may hold two)."""
    with open(path, "rb") as file:
        data = file.read()
    if not data.startswith(ARCHIVE_MAGIC):
        raise CheckError("%s is no archive" % path)
    found, long_names, at = {}, b"", len(ARCHIVE_MAGIC)
    while at + 60 <= len(data):
        header = data[at:at + 60]
        name, size = header[:16].decode("latin-1").rstrip(), int(header[48:58])
        body = data[at + 60:at + 60 + size]
        at += 60 + size + (size & 1)
        if name == "//":
            long_names = body
            continue
        if name in ("/", "/SYM64/", "__.SYMDEF", "__.SYMDEF SORTED"):
            continue
        if name.startswith("#1/"):
            length = int(name[3:])
            name, body = body[:length].rstrip(b"\0").decode("latin-1"), body[length:]
        elif name.startswith("/") and name[1:].isdigit():
            start = int(name[1:])
            name = long_names[start:long_names.index(b"/\n", start)].decode("latin-1")
        else:
            name = name.rstrip("/")
        if name in wanted:
            found.setdefault(name, []).append(body)
    return found


class Sources:
    """Which source file each object of the build was compiled from."""

    def __init__(self, compile_commands):
        try:
            with open(compile_commands, encoding="utf-8") as file:
                entries = json.load(file)
        except (OSError, ValueError) as error:
            raise CheckError("cannot read %s: %s" % (compile_commands, error))
        self.by_object, self.by_target = {}, {}
        for entry in entries:
            output = entry.get("output") or self.output_of(entry)
            if not output:
                continue
            output = os.path.normpath(os.path.join(entry["directory"], output))
            source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
            self.by_object[output] = source
            target = re.search(r"/CMakeFiles/([^/]+)\.dir/", output)
            if target:
                key = (target.group(1), os.path.basename(output))
                self.by_target.setdefault(key, []).append(source)

    @staticmethod
    def output_of(entry):
        """The object a compile writes (older CMake names it only in the command)."""
        if "arguments" in entry:
            words = entry["arguments"]
            return next((words[at + 1] for at, word in enumerate(words[:-1]) if word == "-o"), None)
        found = re.search(r'(?:^|\s)-o\s+("[^"]*"|\S+)', entry.get("command", ""))
        return found.group(1).strip('"') if found else None

    def of_object(self, path):
        return [self.by_object[path]] if path in self.by_object else []

    def of_member(self, archive, member):
        """CMake puts target T's objects in libT.a, and a program's own in
        CMakeFiles/T.dir/objects.a; target names are unique in a build."""
        folder, name = os.path.split(archive)
        if name == "objects.a" and folder.endswith(".dir"):
            target = os.path.basename(folder)[: -len(".dir")]
        elif name.startswith("lib") and name.endswith(".a"):
            target = name[len("lib"): -len(".a")]
        else:
            return []
        return self.by_target.get((target, member), [])


# The toolchain's readers (nm, objdump, c++filt) print their headings in the
# language of the locale they run in: they run in the plain one, whatever
# locale the check was started in.
PLAIN_LOCALE = dict(os.environ, LC_ALL="C", LANGUAGE="")


def run(command, **options):
    done = subprocess.run(command, capture_output=True, text=True, env=PLAIN_LOCALE, **options)
    if done.returncode != 0:
        raise CheckError("%s failed: %s" % (command[0], done.stderr.strip()))
    return done.stdout


def undefined_symbols(nm, files):
    """Each file's undefined symbols, from one nm call per batch."""
    symbols = {path: set() for path in files}
    batch = 400
    for at in range(0, len(files), batch):
        for line in run([nm, "-u", "-A", *files[at:at + batch]]).splitlines():
            path, _, rest = line.partition(":")
            fields = rest.split()
            if path in symbols and fields:
                name = fields[-1]
                # Imports through a DLL's import library carry the __imp_ prefix.
                symbols[path].add(name[len("__imp_"):] if name.startswith("__imp_") else name)
    return symbols


def demangled(cxxfilt, names):
    mangled = sorted(name for name in names if name.startswith("_Z"))
    if not mangled:
        return {}
    out = run([cxxfilt], input="\n".join(mangled) + "\n").splitlines()
    if len(out) != len(mangled):
        raise CheckError("%s gave %d names for %d" % (cxxfilt, len(out), len(mangled)))
    return dict(zip(mangled, out))


def data_sections(objdump, files):
    """The bytes of each file's data sections (.data, .rdata and their
    COMDAT parts), from one objdump call per batch: {file: [bytes]}."""
    contents = {path: {} for path in files}
    batch = 200
    for at in range(0, len(files), batch):
        path = section = None
        for line in run([objdump, "-s", *files[at:at + batch]]).splitlines():
            head = re.match(r"(\S.*):\s+file format ", line)
            if head:
                path, section = head.group(1), None
                continue
            head = re.match(r"Contents of section (\S+):", line)
            if head:
                section = head.group(1)
                continue
            row = re.match(r" [0-9a-f]+ ((?:[0-9a-f]{2,8} ){1,4})", line)
            if row and section and path in contents and re.match(r"\.r?data", section):
                contents[path].setdefault(section, bytearray()).extend(bytes.fromhex(row.group(1).replace(" ", "")))
    return {path: [bytes(chunk) for chunk in sections.values()] for path, sections in contents.items()}


def whole_strings(chunks):
    """The NUL-ended texts that stand alone in the data, as GetProcAddress
    takes them: a name inside a longer text is no name looked up."""
    texts = set()
    for chunk in chunks:
        texts.update(text.decode("latin-1") for text in re.findall(rb"(?:^|(?<=\0))[\x21-\x7e]+(?=\0)", chunk))
    return texts


def guarded_identifiers(objdump, platform, guarded):
    """The 16 bytes of each class and interface identifier that a guarded
    name (CLSID_... or IID_...) stands for, as the toolchain's libuuid.a and
    libbits.a hold them (a section .rdata$NAME each, one per member), and as
    gate_routes lists those that no library of the toolchain holds: {bytes: name}."""
    def library(name):
        return next((os.path.join(folder, name) for folder in platform if os.path.isfile(os.path.join(folder, name))),
                    None)

    if not library("libuuid.a") or not library("libbits.a"):
        raise CheckError("the platform has no libuuid.a and libbits.a to read the guarded identifiers from")
    identifiers = {}
    for path in (library("libuuid.a"), library("libbits.a")):
        found, section = [], None
        for line in run([objdump, "-s", path]).splitlines():
            head = re.match(r"Contents of section \.rdata\$((?:CLSID|IID)_\w+):", line)
            if head or line.startswith("Contents of section"):
                section = head.group(1) if head and guarded.fullmatch(head.group(1)) else None
                if section:
                    found.append((section, bytearray()))
                continue
            row = re.match(r" [0-9a-f]+ ((?:[0-9a-f]{2,8} ){1,4})", line)
            if row and section:
                found[-1][1].extend(bytes.fromhex(row.group(1).replace(" ", "")))
        identifiers.update({bytes(value[:16]): name for name, value in found if len(value) >= 16})
    identifiers.update({uuid.UUID(value).bytes_le: name for name, value in gate_routes.IDENTIFIERS
                        if guarded.fullmatch(name)})
    return identifiers


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0], fromfile_prefix_chars="@")
    parser.add_argument("--nm", required=True, help="the nm of the objects' toolchain")
    parser.add_argument("--objdump", required=True, help="the objdump of the objects' toolchain")
    parser.add_argument("--cxxfilt", default="c++filt", help="the demangler of C++ names")
    parser.add_argument("--routes", action="append", required=True, choices=sorted(gate_routes.FAMILIES),
                        help="a family of guarded functions (gate_routes.py)")
    parser.add_argument("--allow", action="append", default=[], help="a source folder of the gate")
    parser.add_argument("--allow-call", action="append", default=[], metavar="SOURCE=FUNCTION[=WRAPPER]",
                        help="regular expressions: a source outside the gate that may call a function, "
                             "only from the one wrapper of that source that calls it in its read-only form "
                             "when one is named, elsewhere only in code the link never reaches (gate_wrappers.py)")
    parser.add_argument("--map", action="append", required=True, help="a linker map of a program")
    parser.add_argument("--platform", action="append", default=[], help="a folder of the toolchain's libraries")
    parser.add_argument("--source", required=True, help="the source folder")
    parser.add_argument("--compile-commands", required=True, help="the build's compile_commands.json")
    args = parser.parse_args()
    try:
        return check(args)
    except CheckError as error:
        print("check_import_gate: %s" % error)
        return 2


def read_links(maps, platform, sources, scratch):
    """Every object of the links outside the platform, each once, as a file
    of its own in scratch: [(file, link name, sources)], and how many of
    the platform's were passed by."""
    def in_platform(path):
        return any(realpath(path).startswith(folder) for folder in platform)

    read, seen, skipped = [], set(), 0

    def keep(body, link_name, srcs):
        copy = os.path.join(scratch, "%d.obj" % len(read))
        with open(copy, "wb") as file:
            file.write(body)
        read.append((copy, link_name, srcs))

    for map_path in maps:
        objects, members = linked_inputs(map_path)
        for path in objects:
            if in_platform(path):
                skipped += 1
            elif realpath(path) not in seen:
                seen.add(realpath(path))
                with open(path, "rb") as file:
                    keep(file.read(), path, sources.of_object(path))
        by_archive = {}
        for archive, member in members:
            if in_platform(archive):
                skipped += 1
            elif (realpath(archive), member) not in seen:
                seen.add((realpath(archive), member))
                by_archive.setdefault(archive, []).append(member)
        for archive, wanted in by_archive.items():
            try:
                found = archive_members(archive, set(wanted))
            except OSError:
                raise CheckError("%s names %s, which is missing" % (map_path, archive))
            for member in wanted:
                if member not in found:
                    raise CheckError("%s names %s(%s), which the archive does not hold" % (map_path, archive, member))
                for body in found[member]:
                    keep(body, "%s(%s)" % (archive, member), sources.of_member(archive, member))
    if not read:
        raise CheckError("the maps name no object outside the platform: %s" % " ".join(maps))
    return read, skipped


def wrapped_calls(args, path, rule, wrapper, linked_elsewhere):
    """What keeps an allowed object from calling what the rule allows only
    in its one read-only form from its one wrapper, its other calls lying
    in code the link never reaches: [(function, why)]."""
    disassembly = run([args.objdump, "-dr", "--no-show-raw-insn", path])
    if "file format pe-x86-64" not in disassembly:
        raise CheckError("%s is no x86-64 object: its wrapper's calls cannot be read" % path)
    relocations = run([args.objdump, "-r", path])
    symbols = (set(re.findall(r"<(_Z[^>+]*)", disassembly))
               | set(re.findall(r"\s(_Z\S+)$", disassembly + relocations, re.M)))
    names = demangled(args.cxxfilt, {name[len("__imp_"):] if name.startswith("__imp_") else name for name in symbols})
    allowed = re.compile(rule.split("=", 2)[1])
    contents = gate_wrappers.section_bytes(run([args.objdump, "-s", path]))
    return gate_wrappers.problems(disassembly, relocations, contents, allowed, wrapper, names, linked_elsewhere)


def check(args):
    guarded = re.compile("|".join("(?:%s)" % route for family in args.routes
                                  for route in gate_routes.FAMILIES[family]))
    lookups = re.compile(gate_routes.LOOKUPS)
    allowed_calls, wrappers = [], {}
    for rule in args.allow_call:
        source, function, *wrapper = rule.split("=", 2)
        allowed_calls.append((rule, re.compile(source), re.compile(function)))
        if wrapper:
            wrappers[rule] = re.compile(wrapper[0])
    source_root = realpath(args.source)
    gate = [os.path.join(source_root, folder.strip("/")) + os.sep for folder in args.allow]
    platform = [realpath(folder) + os.sep for folder in args.platform]
    sources = Sources(args.compile_commands)

    def named(src):
        real = realpath(src)
        return os.path.relpath(real, source_root) if real.startswith(source_root + os.sep) else src

    def in_folder(src, folder):
        return realpath(src).startswith(folder)

    scratch = tempfile.mkdtemp(prefix="gate-")
    try:
        read, skipped = read_links(args.map, platform, sources, scratch)
        # What the check expects in the link: an object of each gate folder
        # and the object of each allowed call.
        for folder, allow in zip(gate, args.allow):
            if not any(in_folder(s, folder) for _, _, srcs in read for s in srcs):
                raise CheckError("no object of the gate's folder %s is linked: is the gate where it was?" % allow)
        who_of = {path: " or ".join(sorted(named(s) for s in srcs)) if srcs else link_name
                  for path, link_name, srcs in read}
        for rule, source, _ in allowed_calls:
            if not any(source.search(who) for who in who_of.values()):
                raise CheckError("no object linked is the one --allow-call %s names" % rule)

        outside = [path for path, _, srcs in read
                   if not (srcs and all(any(in_folder(s, f) for f in gate) for s in srcs))]
        symbols = undefined_symbols(args.nm, [path for path, _, _ in read])
        names = demangled(args.cxxfilt, set().union(*symbols.values()) if symbols else set())
        called_by = {path: {names.get(symbol, symbol) for symbol in symbols[path]} for path, _, _ in read}
        # A name looked up anywhere in the links counts in whichever object
        # holds it: the lookup may sit in a helper of another object.
        looks_up = any(lookups.fullmatch(function) for called in called_by.values() for function in called)
        identifiers = guarded_identifiers(args.objdump, platform, guarded)
        data = data_sections(args.objdump, outside)
        calls, used, wrapped = set(), set(), {}
        for path in outside:
            who = who_of[path]
            found = {(function, "") for function in called_by[path] if guarded.fullmatch(function)}
            if looks_up:
                found |= {(text, " (looked up by name)") for text in whole_strings(data[path])
                          if guarded.fullmatch(text)}
            found |= {(name, " (its identifier in the object's data)") for value, name in identifiers.items()
                      if any(value in chunk for chunk in data[path])}
            for function, how in found:
                allowing = [rule for rule, source, allowed in allowed_calls
                            if source.search(who) and allowed.fullmatch(function)
                            and not (rule in wrappers and how)]
                used.update(allowing)
                if not allowing:
                    calls.add((who, function, how))
                for rule in allowing:
                    if rule in wrappers:
                        if (path, rule) not in wrapped:
                            elsewhere = set().union(*(undefined for other, undefined in symbols.items()
                                                      if other != path))
                            wrapped[path, rule] = wrapped_calls(args, path, rule, wrappers[rule], elsewhere)
                        calls |= {(who, called, why) for called, why in wrapped[path, rule] if called == function}
        unused = [rule for rule, _, _ in allowed_calls if rule not in used]
        if unused and not calls:
            raise CheckError("--allow-call %s allows a call that no object linked makes" % unused[0])
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    for who, function, how in sorted(calls):
        print("outside the gate: %s calls %s%s" % (who, function, how))
    print("check_import_gate: %d objects read from %d programs (%d of the platform not read), "
          "%d calls outside the gate" % (len(read), len(args.map), skipped, len(calls)))
    return 1 if calls else 0


if __name__ == "__main__":
    sys.exit(main())
